#include "forms/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "forms/application.h"

namespace forms {

namespace {

// Runs a box on the screen. Its text has been cut to a screenful of 200-character lines, but a box
// is narrower than that and wraps a long line into several: while the box is taller than the screen
// (its OK button out of reach) the text is cut to fewer lines. Hidden again before it runs, so the
// box is placed for the size it has now.
int exec_on_screen(QMessageBox &box) {
    box.setWindowModality(Qt::ApplicationModal); // as exec() would, here before the box shows
    box.show();                                  // the box has its size once shown
    const int room = box.screen()->availableGeometry().height();
    if (box.frameGeometry().height() > room) {
        const QString text = box.text();
        for (int lines = 40; lines > 1 && box.frameGeometry().height() > room;) {
            lines = lines * 3 / 4;
            box.setText(screenful(text, lines));
        }
        box.hide();
    }
    return box.exec();
}

class QtDialogs final : public DialogSeam {
  public:
    void message(MessageKind kind, const QString &text) override {
        QWidget *parent = QApplication::activeWindow();
        QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                        application_title(), text, QMessageBox::Ok, parent);
        exec_on_screen(box);
    }
    std::optional<QString> open_file(QWidget *parent) override {
        QString name = QFileDialog::getOpenFileName(parent, QString(), QDir::currentPath());
        if (name.isEmpty())
            return std::nullopt;
        return name;
    }
    Answer question(const QString &text) override {
        QWidget *parent = QApplication::activeWindow();
        QMessageBox box(QMessageBox::Question, application_title(), screenful(text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (exec_on_screen(box)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    std::optional<QString> save_file(QWidget *parent, const QString &types) override {
        // The dialog does not ask before overwriting: the caller's file name rules decide.
        QString chosenType;
        QString name = QFileDialog::getSaveFileName(parent, QString(), QDir::currentPath(), types,
                                                    &chosenType, QFileDialog::DontConfirmOverwrite);
        if (name.isEmpty())
            return std::nullopt;
        static const QRegularExpression extension(QStringLiteral("\\*(\\.\\w+)"));
        const QRegularExpressionMatch m = extension.match(chosenType);
        if (m.hasMatch() && QFileInfo(name).suffix().isEmpty())
            name += m.captured(1);
        return name;
    }
    bool progress(const QString &text, std::int64_t done, std::int64_t total) override {
        if (!box_) {
            box_ = std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, kSteps,
                                                     QApplication::activeWindow());
            box_->setWindowTitle(application_title());
            box_->setWindowModality(Qt::ApplicationModal);
            box_->setMinimumDuration(0);
            box_->setAutoClose(false);
            box_->setAutoReset(false);
        }
        box_->setLabelText(text);
        box_->setValue(
            total > 0 ? int(double(std::clamp<std::int64_t>(done, 0, total)) / double(total) * kSteps) : 0);
        QCoreApplication::processEvents();
        return !box_->wasCanceled();
    }
    void progress_end() override { box_.reset(); }

  private:
    static constexpr int kSteps = 1000;
    std::unique_ptr<QProgressDialog> box_;
};

QtDialogs g_qtDialogs;
DialogSeam *g_seam = &g_qtDialogs;

} // namespace

DialogSeam &seam() {
    return *g_seam;
}

DialogSeam *set_seam(DialogSeam *replacement) {
    DialogSeam *old = g_seam;
    g_seam = replacement ? replacement : &g_qtDialogs;
    return old;
}

namespace {
// True when the line has more than maxColumns characters in a row without a space.
bool has_unbreakable_run(const QString &line, int maxColumns) {
    int run = 0;
    for (QChar c : line) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > maxColumns)
            return true;
    }
    return false;
}
} // namespace

QString screenful(const QString &text, int maxLines, int maxColumns) {
    const QChar ellipsis(0x2026);
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QChar('\r'), QChar('\n'));
    const QStringList lines = normal.split(QChar('\n'));
    // Each line as it can be shown, and the screen lines it fills.
    QStringList shown;
    std::vector<qsizetype> fills;
    qsizetype total = 0;
    bool cut = false;
    for (const QString &line : lines) {
        if (line.size() > maxColumns && has_unbreakable_run(line, maxColumns)) {
            shown.push_back(line.left(maxColumns) + ellipsis);
            fills.push_back(1);
            cut = true;
        } else {
            shown.push_back(line);
            fills.push_back(std::max<qsizetype>(1, (line.size() + maxColumns - 1) / maxColumns));
        }
        total += fills.back();
    }
    if (!cut && total <= maxLines)
        return text; // as it stands, CR LF line ends included
    QStringList out;
    qsizetype room = maxLines;
    qsizetype i = 0;
    for (; i < shown.size() && room > 0; ++i) {
        if (fills[std::size_t(i)] <= room) {
            out.push_back(shown[i]);
            room -= fills[std::size_t(i)];
        } else {
            out.push_back(shown[i].left(room * maxColumns) + ellipsis);
            room = 0;
        }
    }
    if (i < shown.size())
        out.push_back(QString(ellipsis));
    return out.join(text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n"));
}

void show_message(const QString &text) {
    seam().message(MessageKind::Plain, screenful(text));
}
void show_error(const QString &text) {
    seam().message(MessageKind::Error, screenful(text));
}
std::optional<QString> open_file_dialog(QWidget *parent) {
    return seam().open_file(parent);
}
Answer ask(const QString &text) {
    return seam().question(text);
}
Answer ask_to_replace(const QString &path) {
    return ask(QLatin1Char('"') + path + QStringLiteral("\" already exists. Replace it?"));
}
std::optional<QString> save_file_dialog(QWidget *parent, const QString &types) {
    return seam().save_file(parent, types);
}

bool DialogSeam::progress(const QString &, std::int64_t, std::int64_t) {
    return true;
}
void DialogSeam::progress_end() {}

} // namespace forms
