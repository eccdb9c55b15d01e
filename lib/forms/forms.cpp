#include "forms/forms.h"

#include "forms/accessible.h"
#include "forms/deferred.h"
#include "forms/error_text.h"
#include "forms/first_paint.h"
#include "forms/label.h"
#include "forms/style.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QRegularExpression>
#include <algorithm>
#include <QProgressDialog>
#include <QScreen>
#include <map>
#include <memory>
#include <fontconfig/fontconfig.h>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace forms {

namespace {

QString g_title;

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
        box_->setValue(total > 0 ? int(double(std::clamp<std::int64_t>(done, 0, total)) / double(total) * kSteps) : 0);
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

void init_application(const QString &title) {
    set_application_title(title);
    // The window class is the title (StartupWMClass in the entries); Wayland matches the entry's name.
    QGuiApplication::setDesktopFileName(title.toLower());
    register_fonts();
    install_style();
    install_accessibility();
    FirstPaintProbe::install_if_asked();
}

QString application_title() { return g_title.isEmpty() ? QApplication::applicationName() : g_title; }

void set_application_title(const QString &title) {
    g_title = title;
    QApplication::setApplicationName(title);
    QApplication::setApplicationDisplayName(QString());
}

namespace {
const char *const kWineFonts = "/usr/share/wine/fonts";

// Qt's fontconfig database leaves bitmap faces out; its own loader takes this one. Registered when
// first asked for, since loading it populates Qt's whole font database, a cost at every start of
// the programs that never use it.
void register_ms_sans_serif() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString msSans = QString::fromLatin1(kWineFonts) + "/ms_sans_serif.ttf";
    if (QFile::exists(msSans))
        QFontDatabase::addApplicationFont(msSans);
}
} // namespace

namespace {
// Through fontconfig rather than QFontDatabase::addApplicationFont: with the latter, Qt 6.4 matches
// "Tahoma" bold to the regular face. Only the regular face is registered: the bold one in fonts-wine
// has strokes hardly heavier than regular, while Qt's emboldening of the regular face reads as bold
// the way the classic one does. Fontconfig reads its whole configuration first. No Qt here: it may
// run before the application is made.
void add_tahoma() {
    const std::string tahoma = std::string(kWineFonts) + "/tahoma.ttf";
    if (::access(tahoma.c_str(), R_OK) == 0)
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(tahoma.c_str()));
}

std::thread g_fontSetup;
} // namespace

void start_font_setup() {
    if (!g_fontSetup.joinable())
        g_fontSetup = std::thread(add_tahoma);
}

void finish_font_setup() {
    if (g_fontSetup.joinable())
        g_fontSetup.join();
}

void register_fonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    if (g_fontSetup.joinable())
        finish_font_setup(); // it did the work
    else
        add_tahoma();
}

namespace {
QFont make_font(const QString &family, int pixelSize, int style) {
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(style & Bold);
    f.setItalic(style & Italic);
    f.setUnderline(style & Underline);
    return f;
}

QFont make_font_or_substitute(const QString &family, int pixelHeight, int style) {
    if (family == QLatin1String("MS Sans Serif")) {
        // A bitmap face: Qt offers only its 8 point strike (a 13 pixel cell for an 11 pixel
        // character height), in the regular style. Other heights and styles take Tahoma, the
        // face that succeeded it.
        if (pixelHeight == 11 && style == Regular) {
            register_ms_sans_serif();
            QFont f = make_font(family, 13, style);
            QFontInfo info(f);
            if (info.family() == family && info.pixelSize() == 13)
                return f;
        }
        return make_font("Tahoma", pixelHeight, style);
    }
    return make_font(family, pixelHeight, style);
}
} // namespace

// Each distinct font is made once: its copies share one font, so Qt matches it (fontconfig) and
// opens its face for the first widget that shows it only.
QFont font(const QString &family, int pixelHeight, int style) {
    static std::map<std::tuple<QString, int, int>, QFont> made;
    const auto key = std::make_tuple(family, pixelHeight, style);
    const auto it = made.find(key);
    if (it != made.end())
        return it->second;
    return made.emplace(key, make_font_or_substitute(family, pixelHeight, style)).first->second;
}

char decimal_separator() {
    QString dec = QLocale().decimalPoint();
    return (dec.size() == 1 && dec[0].unicode() < 0x80) ? char(dec[0].unicode()) : '.';
}

textfile::Separators user_separators() {
    return {decimal_separator(), QLocale().groupSeparator().toStdString()};
}

DialogSeam &seam() { return *g_seam; }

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

void show_message(const QString &text) { seam().message(MessageKind::Plain, screenful(text)); }
void show_error(const QString &text) { seam().message(MessageKind::Error, screenful(text)); }
std::optional<QString> open_file_dialog(QWidget *parent) { return seam().open_file(parent); }
Answer ask(const QString &text) { return seam().question(text); }
std::optional<QString> save_file_dialog(QWidget *parent, const QString &types) {
    return seam().save_file(parent, types);
}

bool DialogSeam::progress(const QString &, std::int64_t, std::int64_t) { return true; }
void DialogSeam::progress_end() {}

LongOperation::LongOperation(QString text, std::int64_t total, std::chrono::milliseconds delay)
    : text_(std::move(text)), total_(total), showAt_(std::chrono::steady_clock::now() + delay) {}

LongOperation::~LongOperation() {
    if (shown_)
        seam().progress_end();
}

bool LongOperation::step(std::int64_t done) {
    if (!shown_ && std::chrono::steady_clock::now() < showAt_)
        return true;
    shown_ = true;
    return seam().progress(text_, done, total_);
}

bool guard(const std::function<void()> &handler) {
    deferred_user_event();
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        show_error(QString::fromStdString(error_text(e)));
    } catch (...) {
        show_error(QString::fromLatin1(kInternalErrorText));
    }
    return false;
}

QFrame *panel(QWidget *parent, int left, int top, int width, int height) {
    auto *p = new QFrame(parent);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    place(p, left, top, width, height);
    return p;
}

QPushButton *button(QWidget *parent, const QString &caption, int left, int top, int width, int height,
                    std::optional<QFont> f) {
    auto *b = new QPushButton(caption, parent);
    if (f)
        b->setFont(*f);
    place(b, left, top, width, height);
    return b;
}

QCheckBox *check_box(QWidget *parent, const QString &caption, int left, int top, int width, int height) {
    auto *b = new QCheckBox(caption, parent);
    place(b, left, top, width, height);
    return b;
}

void show_checked(QCheckBox *box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

void press_on_return(QPushButton *button, std::initializer_list<QLineEdit *> fields) {
    for (QLineEdit *field : fields)
        QObject::connect(field, &QLineEdit::returnPressed, button, [button] {
            if (!button->isHidden())
                button->click(); // a disabled button takes no click
        });
}

void default_button(QPushButton *button, std::initializer_list<QLineEdit *> fields) {
    button->setDefault(true);
    press_on_return(button, fields);
}

QLineEdit *edit(QWidget *parent, const QString &text, int left, int top, int width, int height,
                std::optional<QFont> f) {
    auto *e = new QLineEdit(text, parent);
    if (f)
        e->setFont(*f);
    place(e, left, top, width, height);
    return e;
}

QLabel *auto_label(QWidget *parent, const QString &caption, int left, int top, const QFont &f) {
    auto *label = new QLabel(parent);
    label->setFont(f);
    label->move(left, top);
    set_caption(label, caption);
    return label;
}

QString caption_text(const QString &caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i; // "&&" shows one ampersand; "&x" marks an accelerator and shows x
        out += caption[i];
    }
    return out;
}

void set_caption(QLabel *label, const QString &caption) {
    label->setText(caption_text(caption));
    size_to_caption(label);
}

void set_font_colour(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

QPalette classic_palette() {
    const QColor face(240, 240, 240), black(0, 0, 0), white(255, 255, 255), grey(109, 109, 109);
    QPalette p(black, face, white, QColor(160, 160, 160), QColor(160, 160, 160), black, white, white, face);
    p.setColor(QPalette::ButtonText, black);
    p.setColor(QPalette::Midlight, QColor(227, 227, 227));
    p.setColor(QPalette::Shadow, QColor(105, 105, 105));
    p.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    p.setColor(QPalette::Highlight, QColor(0, 120, 215));
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, black);
    p.setColor(QPalette::PlaceholderText, grey);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    p.setColor(QPalette::Disabled, QPalette::Base, face);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    return p;
}

void use_classic_colours(QWidget *w) {
    w->setPalette(classic_palette());
}

void fix_client_size(QWidget *window, int width, int height) { window->setFixedSize(width, height); }

} // namespace forms
