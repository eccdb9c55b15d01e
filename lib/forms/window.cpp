#include "forms/window.h"

#include <QCloseEvent>
#include <QEvent>

#include "forms/guard.h"

namespace forms {

namespace {

// Holds one window's handlers and turns its events into calls through the guard.
class WindowEvents : public QObject {
  public:
    explicit WindowEvents(QWidget *window) : QObject(window), window_(window) { window->installEventFilter(this); }

    static WindowEvents &of(QWidget *window) {
        for (QObject *child : window->children())
            if (auto *events = dynamic_cast<WindowEvents *>(child))
                return *events;
        return *new WindowEvents(window);
    }

    std::vector<std::function<void()>> show, resize, close;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // Restoring a minimized window shows it again spontaneously; that is no new show.
            if (!event->spontaneous())
                for (auto &h : show)
                    guard(h);
            for (auto &h : resize)
                guard(h); // the outer size is known now
            break;
        case QEvent::Resize:
            if (window_->isVisible())
                for (auto &h : resize)
                    guard(h);
            break;
        case QEvent::Close: {
            bool ok = true;
            for (auto &h : close)
                ok = guard(h) && ok;
            if (!ok) {
                event->ignore();
                return true; // a failed close handler keeps the window open
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

  private:
    QWidget *window_;
};

} // namespace

void on_show(QWidget *window, std::function<void()> handler) {
    WindowEvents::of(window).show.push_back(std::move(handler));
}

void on_resize(QWidget *window, std::function<void()> handler) {
    WindowEvents::of(window).resize.push_back(std::move(handler));
}

void on_close(QWidget *window, std::function<void()> handler) {
    WindowEvents::of(window).close.push_back(std::move(handler));
}

bool close_query(QCloseEvent *event, const std::function<bool()> &formClose, bool closeWhenItFails) {
    bool close = closeWhenItFails;
    guard([&] { close = formClose(); });
    event->setAccepted(close);
    return close;
}

void make_secondary(QWidget *window, QWidget *owner) {
    window->setParent(owner, Qt::Window); // above its owner, no task-bar button of its own
    window->hide();
}

void place_window(QWidget *window, int left, int top, int clientWidth, int clientHeight) {
    window->resize(clientWidth, clientHeight);
    window->move(left, top);
}

} // namespace forms
