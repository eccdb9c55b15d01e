#pragma once
// Handlers that run while a control paints (a grid's draw-cell, a list's item colours, a board drawn in
// a paint) or while focus leaves a control must not open a modal box there. Their errors are queued and
// shown once the paint is over, from the event loop. A message equal to the last one shown this way is
// not shown again until a user's handler has run through forms::guard, so a paint that fails every
// time shows one box, not one per repaint.
#include <QString>
#include <functional>

namespace forms {

// Runs handler; an exception escaping it is queued as an error message. True when it completed.
bool deferred_guard(const std::function<void()> &handler);
// Queues an error message to show after the current event.
void queue_error(const QString &message);
// Shows the queued messages now, each once (the event loop does this after the paint).
void show_queued_errors();
bool errors_queued();
// Called by forms::guard when a user's handler runs: a message shown before may be shown again.
void deferred_user_event();

} // namespace forms
