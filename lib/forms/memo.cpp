#include "forms/memo.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <system_error>

#include "forms/controls.h"

namespace forms {

QPlainTextEdit *memo(QWidget *parent, int left, int top, int width, int height, const MemoOptions &options,
                     std::optional<QFont> f) {
    auto *m = new QPlainTextEdit(parent);
    if (f)
        m->setFont(*f);
    m->setLineWrapMode(options.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const bool vertical =
        options.scrollBars == ScrollBars::Vertical || options.scrollBars == ScrollBars::Both;
    const bool horizontal =
        options.scrollBars == ScrollBars::Horizontal || options.scrollBars == ScrollBars::Both;
    const bool asNeeded = options.scrollBars == ScrollBars::AsNeeded;
    m->setVerticalScrollBarPolicy(asNeeded   ? Qt::ScrollBarAsNeeded
                                  : vertical ? Qt::ScrollBarAlwaysOn
                                             : Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(asNeeded     ? Qt::ScrollBarAsNeeded
                                    : horizontal ? Qt::ScrollBarAlwaysOn
                                                 : Qt::ScrollBarAlwaysOff);
    m->setReadOnly(options.readOnly);
    m->setTabChangesFocus(options.tabChangesFocus);
    set_tab_stops(m);
    place(m, left, top, width, height);
    return m;
}

void set_tab_stops(QPlainTextEdit *memo) {
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const qreal average = QFontMetricsF(memo->font()).horizontalAdvance(letters) / letters.size();
    memo->setTabStopDistance(8 * average);
}

std::vector<std::string> memo_lines(const QPlainTextEdit *memo) {
    std::vector<std::string> lines;
    const QTextDocument *doc = memo->document();
    lines.reserve(static_cast<std::size_t>(doc->blockCount()));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // A soft line break inside a paragraph shows as a line of its own.
        const QStringList parts = block.text().split(QChar::LineSeparator);
        for (const QString &part : parts)
            lines.push_back(part.toStdString());
    }
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

namespace {

// Qt breaks a wrapped line at a blank first and tries that again for every row a word wider than the
// memo fills, so a long run without a blank costs time growing with the square of its length (a
// 10 MB run would hang the window for hours). A text holding such a run is broken anywhere instead.
constexpr std::size_t kLongRun = 4096;

bool has_long_run(const std::string &text) {
    std::size_t run = 0;
    for (char c : text) {
        run = (c == ' ' || c == '\t' || c == '\n' || c == '\r') ? 0 : run + 1;
        if (run > kLongRun)
            return true;
    }
    return false;
}

} // namespace

void set_memo_lines(QPlainTextEdit *memo, const std::vector<std::string> &lines) {
    std::string text;
    std::size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 1;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    // An empty last line shows as a row of its own, with one more after it: the memo's last empty
    // row is not a line, so without it the line would be lost on the way back.
    if (!lines.empty() && lines.back().empty())
        text += '\n';
    set_memo_text(memo, text);
}

void set_memo_text(QPlainTextEdit *memo, const std::string &text) {
    if (memo->lineWrapMode() != QPlainTextEdit::NoWrap)
        memo->setWordWrapMode(has_long_run(text) ? QTextOption::WrapAnywhere
                                                 : QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setPlainText(QString::fromStdString(text));
}

std::string memo_file_text(const QPlainTextEdit *memo) {
    return textfile::join_lines(memo_lines(memo));
}

void set_memo_file_text(QPlainTextEdit *memo, const std::string &text) {
    set_memo_lines(memo, textfile::split_lines(text));
}

void MemoFile::load(QPlainTextEdit *memo, const std::string &path) {
    memo->clear();
    encoding_ = textfile::Encoding::Utf8;
    textfile::WholeText whole;
    try {
        whole = textfile::read_whole_text(path);
    } catch (...) {
        unread_.read_failed(path);
        memo->document()->setModified(false);
        throw;
    }
    unread_.forget(path);
    encoding_ = whole.encoding;
    set_memo_file_text(memo, whole.text);
    memo->document()->setModified(false);
}

MemoFile::Saved MemoFile::save(QPlainTextEdit *memo, const std::string &path) {
    Saved saved;
    if (unread_.unread(path)) {
        if (!memo->document()->isModified()) {
            saved.note = "The file \"" + path +
                         "\" could not be read, so it has been left as it is (the notes shown are not its "
                         "contents).";
            return saved;
        }
        unread_.before_save(path); // throws when the old bytes cannot be kept
    }
    textfile::WholeText whole{memo_file_text(memo), encoding_};
    // Text that the code page cannot hold is written as UTF-8 rather than lost.
    if (whole.encoding == textfile::Encoding::Windows1252 && !textfile::fits_windows1252(whole.text))
        whole.encoding = textfile::Encoding::Utf8;
    textfile::write_whole_text(path, whole);
    encoding_ = whole.encoding;
    saved.written = true;
    saved.note = unread_.saved(path); // also when an earlier save kept the old bytes, then failed
    memo->document()->setModified(false);
    return saved;
}

} // namespace forms
