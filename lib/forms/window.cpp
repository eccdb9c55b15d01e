#include "forms/window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <utility>

#include "forms/controls.h"
#include "forms/frame_extents.h"
#include "forms/guard.h"

namespace forms {

namespace {

// Holds one window's handlers and turns its events into calls through the guard.
class WindowEvents : public QObject {
  public:
    explicit WindowEvents(QWidget *window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        watch_frame_extents([](QWidget *w) {
            if (WindowEvents *events = find(w))
                events->frame_changed();
        });
    }

    static WindowEvents &of(QWidget *window) {
        if (WindowEvents *events = find(window))
            return *events;
        return *new WindowEvents(window);
    }
    static WindowEvents *find(const QWidget *window) {
        for (QObject *child : window->children())
            if (auto *events = dynamic_cast<WindowEvents *>(child))
                return events;
        return nullptr;
    }

    // The frame as the window manager tells it, where it does: a window manager adds its frame only
    // once the window is mapped, so Qt knows it only after the first layout, and does not hear of a
    // frame that changes while the window stays where it is.
    std::optional<QMargins> frame;

    std::vector<std::function<void()>> show, resize, close;
    // Where place_window put the window, until it is first shown and fitted to the screen.
    std::optional<QPoint> design;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::WinIdChange:
            // The window now exists on the X server: its frame is asked for at once, and the window
            // manager answers while Qt readies the window to be shown.
            if (window_->isWindow() && !window_->isVisible())
                ask_frame_extents(window_);
            break;
        case QEvent::Show:
            // Restoring a minimized window shows it again spontaneously; that is no new show.
            if (!event->spontaneous()) {
                // The window is not mapped yet: its frame is asked for now, so that the first layout
                // has the outer size the window will have on the screen.
                if (window_->isWindow())
                    frame = request_frame_extents(window_);
                if (design)
                    fit_to_screen(*std::exchange(design, std::nullopt));
                for (auto &h : show)
                    guard(h);
            }
            relayout();
            break;
        case QEvent::Resize:
            if (window_->isVisible())
                relayout();
            break;
        case QEvent::Move:
            // Where Qt learns the frame as the window moves by it, the outer size changes without a
            // resize.
            if (window_->isVisible() && outer_size(window_) != laidOut_)
                relayout();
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
    // Moved (and where it is resizable, shrunk) to fit the work area of the screen it was placed on,
    // before the window is mapped, with the frame it will have.
    void fit_to_screen(QPoint placed) {
        const QMargins margins =
            frame ? *frame
                  : QMargins(window_->geometry().left() - window_->frameGeometry().left(),
                             window_->geometry().top() - window_->frameGeometry().top(),
                             window_->frameGeometry().right() - window_->geometry().right(),
                             window_->frameGeometry().bottom() - window_->geometry().bottom());
        QScreen *screen = QGuiApplication::screenAt(placed);
        if (!screen)
            screen = window_->screen();
        if (!screen)
            return;
        const QRect outer(placed, window_->size().grownBy(margins));
        const bool resizable = window_->minimumSize() != window_->maximumSize();
        const QRect fitted = fit_on_screen(outer, screen->availableGeometry(), resizable);
        if (fitted.size() != outer.size())
            window_->resize(fitted.size().shrunkBy(margins));
        if (fitted.topLeft() != placed)
            window_->move(fitted.topLeft());
    }

    void frame_changed() {
        frame = frame_extents(window_);
        if (window_->isVisible() && outer_size(window_) != laidOut_)
            relayout();
    }

    void relayout() {
        laidOut_ = outer_size(window_);
        for (auto &h : resize)
            guard(h);
    }

    QWidget *window_;
    QSize laidOut_; // the outer size of the last layout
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

QSize outer_size(const QWidget *window) {
    if (window->isWindow())
        if (const WindowEvents *events = WindowEvents::find(window); events && events->frame)
            return window->size().grownBy(*events->frame);
    return window->frameGeometry().size();
}

bool close_query(QCloseEvent *event, const std::function<bool()> &formClose, bool closeWhenItFails) {
    bool close = closeWhenItFails;
    guard([&] { close = formClose(); });
    event->setAccepted(close);
    return close;
}

void make_secondary(QWidget *window, QWidget *owner) {
    window->setParent(owner, Qt::Window); // above its owner, no task-bar button of its own
    on_plain_key(window, {Qt::Key_Escape}, [window] { window->close(); });
    window->hide();
}

void show_in_front(QWidget *window) {
    window->show();
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void place_window(QWidget *window, int left, int top, int clientWidth, int clientHeight) {
    window->resize(clientWidth, clientHeight);
    window->move(left, top);
    WindowEvents::of(window).design = QPoint(left, top);
}

QRect fit_on_screen(QRect outer, const QRect &area, bool resizable) {
    if (resizable)
        outer.setSize(outer.size().boundedTo(area.size()));
    // The far edges first, so that a window larger than the area keeps its top-left corner in it.
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    return outer;
}

} // namespace forms
