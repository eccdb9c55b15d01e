#pragma once
// The frame a window manager puts round a top-level window (caption bar and borders), as it tells
// it on X11 (_NET_FRAME_EXTENTS): asked for before the window is mapped, and heard of each time the
// window manager sets it anew. Elsewhere (another platform, a window manager that does not tell it)
// none is known, and Qt's frame geometry is all there is.
#include <QMargins>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

namespace forms {

// The frame the window manager has set for the window (left, top, right, bottom); nothing when it has
// set none.
std::optional<QMargins> frame_extents(QWidget *window);

// Asks the window manager for the frame it will put round the window, and waits for its answer at
// most `timeout`: for a window not mapped yet, under a window manager that answers
// _NET_REQUEST_FRAME_EXTENTS. The frame, or nothing when none came; the frame set already, if any.
std::optional<QMargins>
request_frame_extents(QWidget *window, std::chrono::milliseconds timeout = std::chrono::milliseconds(200));
// Sends that request without waiting, as soon as the window exists on the X server (the window
// manager takes a millisecond or two to answer, while Qt readies the window to be shown); a later
// request_frame_extents then only waits for the answer.
void ask_frame_extents(QWidget *window);

// Calls `changed` with the top-level window whose frame the window manager has set anew, after the
// event that told it (for every window of the program; one watcher a program, set once).
void watch_frame_extents(std::function<void(QWidget *window)> changed);

} // namespace forms
