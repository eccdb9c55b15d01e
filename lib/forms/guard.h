#pragma once
// The guard: runs one event handler; an exception escaping it ends the handler and its message is
// shown in a modal error box. The program goes on. The suite's own errors carry their message for
// the user; a standard library failure (out of memory, a broken invariant) is told in plain words
// instead of the library's text (textfile/error_text.h).
//
// Handlers that run while a control paints (a grid's draw-cell, a list's item colours, a board drawn in
// a paint) or while focus leaves a control must not open a modal box there. Their errors are queued and
// shown once the paint is over, from the event loop. A message equal to the last one shown this way is
// not shown again until a user's handler has run through forms::guard, so a paint that fails every
// time shows one box, not one per repaint.
#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

namespace forms {

// True when the handler completed.
bool guard(const std::function<void()> &handler);

// Runs handler; an exception escaping it is queued as an error message. True when it completed.
bool deferred_guard(const std::function<void()> &handler);
// Queues an error message to show after the current event.
void queue_error(const QString &message);
// Shows the queued messages now, each once (the event loop does this after the paint).
void show_queued_errors();
bool errors_queued();
// A user's handler runs (forms::guard calls this): a message shown before may be shown again.
void user_event();
// forms::guard for handlers that are not the user's doing (timer ticks): it leaves the memory of the
// message last shown as it is, so a paint that keeps failing during a timed run shows one box.
bool guard_not_user(const std::function<void()> &handler);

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

} // namespace forms
