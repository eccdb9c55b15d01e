#pragma once
// The guard: runs one event handler; an exception escaping it ends the handler and its message is
// shown in a modal error box. The program goes on. The suite's own errors carry their message for
// the user; a standard library failure (out of memory, a broken invariant) is told in plain words
// instead of the library's text (textfile/error_text.h).
#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace forms {

// True when the handler completed.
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

} // namespace forms
