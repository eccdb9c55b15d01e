#include "forms/frame_extents.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QVariant>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace forms {

#if QT_CONFIG(xcb)
namespace {

struct FreeReply {
    void operator()(void *p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_window_t root_of(xcb_connection_t *c, xcb_window_t window) {
    Reply<xcb_get_geometry_reply_t> r(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return r ? r->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The atoms asked for at once (one round trip), once per connection.
struct Atoms {
    xcb_atom_t frameExtents = XCB_ATOM_NONE, request = XCB_ATOM_NONE, supported = XCB_ATOM_NONE;
};
const Atoms &atoms(xcb_connection_t *c) {
    static xcb_connection_t *of = nullptr;
    static Atoms a;
    if (of != c) {
        const char *names[] = {"_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED"};
        xcb_intern_atom_cookie_t cookies[3];
        for (int i = 0; i < 3; ++i)
            cookies[i] = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t *to[] = {&a.frameExtents, &a.request, &a.supported};
        for (int i = 0; i < 3; ++i) {
            Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookies[i], nullptr));
            *to[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        of = c;
    }
    return a;
}

// Whether the running window manager lists the request among those it supports.
bool supported(xcb_connection_t *c, xcb_window_t root, xcb_atom_t request) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atoms(c).supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!r || r->type != XCB_ATOM_ATOM || r->format != 32)
        return false;
    const auto *list = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.get()));
    const int count = xcb_get_property_value_length(r.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (list[i] == request)
            return true;
    return false;
}

std::optional<QMargins> extents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t frameExtents) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!r || r->type != XCB_ATOM_CARDINAL || r->format != 32 || xcb_get_property_value_length(r.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(r.get()));
    // The property lists left, right, top, bottom.
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

xcb_connection_t *x11_connection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Hears of every change of a window's frame extents among the events Qt reads from the X server.
class FrameWatch : public QAbstractNativeEventFilter {
  public:
    FrameWatch(xcb_atom_t frameExtents, std::function<void(QWidget *)> changed)
        : frameExtents_(frameExtents), changed_(std::move(changed)) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        if (notify->atom != frameExtents_)
            return false;
        if (QWidget *window = QWidget::find(WId(notify->window)); window && window->isWindow())
            // Once Qt has dealt with the event; dropped when the window goes first.
            QMetaObject::invokeMethod(
                window, [this, window] { changed_(window); }, Qt::QueuedConnection);
        return false;
    }

  private:
    xcb_atom_t frameExtents_;
    std::function<void(QWidget *)> changed_;
};

} // namespace
#endif

std::optional<QMargins> frame_extents(QWidget *window) {
#if QT_CONFIG(xcb)
    xcb_connection_t *c = x11_connection();
    if (!c || !window || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    return extents(c, xcb_window_t(window->winId()), atoms(c).frameExtents);
#else
    (void)window;
    return std::nullopt;
#endif
}

void watch_frame_extents(std::function<void(QWidget *window)> changed) {
#if QT_CONFIG(xcb)
    static bool watching = false;
    xcb_connection_t *c = x11_connection();
    if (watching || !c)
        return;
    watching = true;
    static FrameWatch watch(atoms(c).frameExtents, std::move(changed));
    QCoreApplication::instance()->installNativeEventFilter(&watch);
#else
    (void)changed;
#endif
}

#if QT_CONFIG(xcb)
namespace {

// The X window a widget's frame was asked for ahead of its showing, kept on the widget (a window
// that Qt makes anew is asked for anew).
const char *const kAskedFor = "forms_frameAskedFor";

// Sends the request when the window manager answers it; false when it does not.
bool send_request(xcb_connection_t *c, xcb_window_t win) {
    const Atoms &a = atoms(c);
    if (a.frameExtents == XCB_ATOM_NONE || a.request == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = root_of(c, win);
    if (root == XCB_WINDOW_NONE || !supported(c, root, a.request))
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = win;
    message.type = a.request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    return true;
}

} // namespace
#endif

void ask_frame_extents(QWidget *window) {
#if QT_CONFIG(xcb)
    xcb_connection_t *c = x11_connection();
    if (!c || !window || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto win = xcb_window_t(window->winId());
    if (window->property(kAskedFor) != QVariant(uint(win)) && send_request(c, win))
        window->setProperty(kAskedFor, uint(win));
#else
    (void)window;
#endif
}

std::optional<QMargins> request_frame_extents(QWidget *window, std::chrono::milliseconds timeout) {
#if QT_CONFIG(xcb)
    xcb_connection_t *c = x11_connection();
    if (!c || !window || !window->isWindow())
        return std::nullopt;
    const auto win = xcb_window_t(window->winId());
    const xcb_atom_t frameExtents = atoms(c).frameExtents;
    if (frameExtents == XCB_ATOM_NONE)
        return std::nullopt;
    if (auto known = extents(c, win, frameExtents))
        return known; // set by an earlier request, or while the window was mapped before
    if (window->property(kAskedFor) == QVariant(uint(win)))
        window->setProperty(kAskedFor, QVariant()); // asked as it was made: only the answer is waited for
    else if (!send_request(c, win))
        return std::nullopt;
    // Qt reads the connection's events on a thread of its own, so the answer is looked for in the
    // property itself: the window manager sets it within a millisecond or so.
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto answered = extents(c, win, frameExtents))
            return answered;
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
#else
    (void)window;
    (void)timeout;
    return std::nullopt;
#endif
}

} // namespace forms
