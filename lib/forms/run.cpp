#include "forms/run.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <optional>

#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/session_end.h"
#include "forms/single_instance.h"

namespace forms {

namespace {

// Ends the message loop once the main window has been closed (and not kept open by its handler).
class MainClosed : public QObject {
  public:
    explicit MainClosed(QWidget *main) : QObject(main), main_(main) { main->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == main_ && event->type() == QEvent::Close) {
            session_end::main_window_closing(main_);
            QTimer::singleShot(0, main_, [w = main_] {
                if (!w->isVisible())
                    QApplication::quit();
            });
        }
        return false;
    }

  private:
    QWidget *main_;
};

} // namespace

Program::Program(const QString &title) : title_(title) {
    init_application(title);
    session_end::install(title);
}

Program::~Program() {
    session_end::windows_gone();
    for (auto it = secondary_.rbegin(); it != secondary_.rend(); ++it)
        delete it->data(); // null when it went with its owner already
    secondary_.clear();
    main_.reset();
}

void Program::setFont(const QFont &font) {
    QApplication::setFont(font);
}

void Program::adopt_main(QWidget *w) {
    main_.reset(w);
    new MainClosed(w);
    // The window is made on the window system now rather than when shown: its frame is asked for
    // as it is made (forms/window.cpp), and the window manager answers while the secondary windows
    // are made and the window is readied to be shown, instead of while the start waits for it.
    w->winId();
}

void Program::adopt_secondary(QWidget *w) {
    w->hide();
    secondary_.emplace_back(w);
}

int Program::exec() {
    if (!main_)
        return 1;
    main_->show();
    // What the last run had to tell when it ended another way than its close box.
    if (const std::string notes = session_end::take_notes_left(title_); !notes.empty())
        QTimer::singleShot(0, main_.get(), [notes] { show_message(notes); });
    const int code = QApplication::exec();
    session_end::loop_ended(); // ended without the main window's close (a session manager's quit)
    return code;
}

int run(const QString &title, const std::function<void(Program &)> &create, Copies copies) {
    std::optional<SingleInstance> instance; // held until the windows are gone
    if (copies == Copies::OnePerFolder)
        instance.emplace(title);
    Program program(title);
    if (instance && instance->taken())
        return instance->hand_over();
    create(program);
    if (instance)
        instance->set_window(program.mainWindow());
    return program.exec();
}

} // namespace forms
