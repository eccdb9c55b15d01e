#pragma once
// Message boxes, questions, file dialogs and the progress box of a long operation, all through one
// seam that tests replace (forms/testing.h), and the screenful every box cuts its text to.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace forms {

enum class MessageKind { Plain, Error };
// The answer to a question box: its Yes, No or Cancel button (closing the box is Cancel).
enum class Answer { Yes, No, Cancel };

class DialogSeam {
  public:
    virtual ~DialogSeam() = default;
    // A modal box with one OK button, captioned with the application title.
    virtual void message(MessageKind kind, const QString &text) = 0;
    // The chosen file name, or nothing when the user cancels.
    virtual std::optional<QString> open_file(QWidget *parent) = 0;
    // `types` are the file types offered, in Qt's filter form ("PNG image (*.png);;PDF document
    // (*.pdf)"), none for any file; a name chosen without an extension takes the chosen type's.
    virtual std::optional<QString> save_file(QWidget *parent, const QString &types) = 0;
    // A modal question with the buttons Yes, No and Cancel, captioned with the application title.
    virtual Answer question(const QString &text) = 0;
    // The modal progress box of a long operation, opened by its first call and brought up to
    // `done` of `total` by each one: false once the user has pressed Cancel. progress_end closes it.
    virtual bool progress(const QString &text, std::int64_t done, std::int64_t total);
    virtual void progress_end();
};

// The seam in force (the real Qt dialogs unless a test has put in its own); returns the old one.
DialogSeam &seam();
DialogSeam *set_seam(DialogSeam *replacement);

// At most a screenful of text: 40 lines of 200 characters. A line with a run of more than 200
// characters without a space cannot wrap and is cut; a longer line of words wraps in the box and
// counts as the lines it fills. A longer text ends where the 40 lines are full. Each cut is
// marked "…". Every box shows its text through this.
QString screenful(const QString &text, int maxLines = 40, int maxColumns = 200);

void show_message(const QString &text);
void show_error(const QString &text);
inline void show_message(const std::string &text) {
    show_message(QString::fromStdString(text));
}
inline void show_error(const std::string &text) {
    show_error(QString::fromStdString(text));
}
std::optional<QString> open_file_dialog(QWidget *parent);
// Asks the user; Yes, No or Cancel.
Answer ask(const QString &text);
// The question before a save replaces a file that exists ("\"<path>\" already exists. Replace it?"):
// Yes replaces it.
Answer ask_to_replace(const QString &path);
std::optional<QString> save_file_dialog(QWidget *parent, const QString &types = QString());

} // namespace forms
