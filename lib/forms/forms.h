#pragma once
// The window-toolkit layer over Qt Widgets: application start (title, fonts), the guard that turns an
// exception escaping an event handler into a modal error box, message boxes and file dialogs through
// one seam that tests replace, absolute placement and the user's number separators.
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "textfile/textfile.h"

namespace forms {

// ---- Application -----------------------------------------------------------------------------
// Sets the application title (the caption of every message box), registers the classic fonts
// (Tahoma, MS Sans Serif) from Debian's fonts-wine when they are installed and puts the suite's style
// in place (forms/style.h).
void init_application(const QString &title);
QString application_title();
void set_application_title(const QString &title);
void register_fonts();
// Fontconfig reads its configuration (tens of files, much of an empty window's start) and the
// classic fonts are registered on a thread of their own while Qt connects to the display:
// application_main starts it just before the application is made, register_fonts waits for it, and
// finish_font_setup where a start ends before that.
void start_font_setup();
void finish_font_setup();

// A font by family and character height in pixels (Tahoma 8 pt at 96 dpi is 11 px). MS Sans Serif
// is a bitmap face of which only the regular 8 point strike is at hand: other heights and styles
// are drawn in Tahoma.
enum FontStyle { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };
QFont font(const QString &family, int pixelHeight, int style = Regular);

// The user's decimal and thousands separators, from the default locale.
textfile::Separators user_separators();
char decimal_separator();

// ---- Messages and dialogs (the seam) ---------------------------------------------------------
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
inline void show_message(const std::string &text) { show_message(QString::fromStdString(text)); }
inline void show_error(const std::string &text) { show_error(QString::fromStdString(text)); }
std::optional<QString> open_file_dialog(QWidget *parent);
// Asks the user; Yes, No or Cancel.
Answer ask(const QString &text);
std::optional<QString> save_file_dialog(QWidget *parent, const QString &types = QString());

// ---- Long operations ---------------------------------------------------------------------------
// An operation that runs inside one handler and may take long: nothing shows for its first
// `delay`; after that a modal progress box shows the share done with a Cancel button, and the
// message loop runs at each step so that the box paints and Cancel works. The box closes with
// the object.
class LongOperation {
  public:
    LongOperation(QString text, std::int64_t total, std::chrono::milliseconds delay = std::chrono::seconds(1));
    ~LongOperation();
    LongOperation(const LongOperation &) = delete;
    LongOperation &operator=(const LongOperation &) = delete;
    // False once the user has cancelled.
    bool step(std::int64_t done);
    bool shown() const { return shown_; }

  private:
    QString text_;
    std::int64_t total_;
    std::chrono::steady_clock::time_point showAt_;
    bool shown_ = false;
};

// ---- The guard -------------------------------------------------------------------------------
// Runs one event handler; an exception escaping it ends the handler and its message is shown in
// a modal error box. The program goes on. True when the handler completed. The suite's own errors
// carry their message for the user; a standard library failure (out of memory, a broken invariant) is
// told in plain words instead of the library's text.
bool guard(const std::function<void()> &handler);

// Wraps a handler so that every call goes through the guard (for signal connections). A handler
// that takes no arguments may be connected to a signal that passes some (clicked(bool)).
template <class F> auto guarded(F handler) {
    return [handler = std::move(handler)](auto &&...args) mutable {
        guard([&] {
            if constexpr (std::is_invocable_v<F &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    };
}

// Connects a signal to a guarded handler that lives as long as `context`.
template <class Sender, class Signal, class F>
QMetaObject::Connection on(Sender *sender, Signal signal, QObject *context, F handler) {
    return QObject::connect(sender, signal, context, guarded(std::move(handler)));
}

// ---- Placement -------------------------------------------------------------------------------
// Absolute placement in the parent's client area.
inline void place(QWidget *w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }
// Controls made at their place, as a window's design lists them. A font is given where the design
// gives one; otherwise the control takes its window's.
QFrame *panel(QWidget *parent, int left, int top, int width, int height);
QPushButton *button(QWidget *parent, const QString &caption, int left, int top, int width, int height,
                    std::optional<QFont> font = std::nullopt);
QCheckBox *check_box(QWidget *parent, const QString &caption, int left, int top, int width, int height = 17);
// A check box's handler goes on its state change (QCheckBox::toggled), so that it runs however the
// box changes: a click, a key, a screen reader's Toggle action or code. A box that shows a setting as
// it is (a window that opens, a file just read) is set through this, which runs no handler.
void show_checked(QCheckBox *box, bool checked);
// Return or Enter in any of the fields presses the button (unless it is disabled or hidden), as a
// dialog's default button does; default_button also shows it as the window's default button, and
// press_on_return leaves it as it looks (the action of a second group of fields).
void default_button(QPushButton *button, std::initializer_list<QLineEdit *> fields);
void press_on_return(QPushButton *button, std::initializer_list<QLineEdit *> fields);
QLineEdit *edit(QWidget *parent, const QString &text, int left, int top, int width, int height = 21,
                std::optional<QFont> font = std::nullopt);
// A label that sizes itself to its caption, as classic auto-size labels do.
QLabel *auto_label(QWidget *parent, const QString &caption, int left, int top, const QFont &font);
// Captions follow the classic rule: "&&" shows one ampersand, a single "&" marks an accelerator.
QString caption_text(const QString &caption);
void set_caption(QLabel *label, const QString &caption);
// The text colour of a label (or any control that draws its text in the window-text colour).
void set_font_colour(QWidget *w, const QColor &colour);
// The classic desktop's light colours, whatever the system palette: button-face windows (240, 240,
// 240), white lists and edits, black text. A window or control whose design fixes the colours of its
// texts or of what they stand on (a white chart, a painted board) takes them, with everything on it,
// so that those texts stay readable under a dark palette too. Called before w sets colours of its own.
QPalette classic_palette();
void use_classic_colours(QWidget *w);
// A window whose client area is fixed at width x height (single border, not resizable).
void fix_client_size(QWidget *window, int width, int height);
// Outer size: the client area plus frame, caption bar (and menu bar where the window has one). A window
// with handlers of forms/window.h counts the frame its window manager tells (X11), known from before the
// window is first mapped on; otherwise Qt's frame, known once the window manager has placed the window.
QSize outer_size(const QWidget *window);

} // namespace forms
