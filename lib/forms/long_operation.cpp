/*
 * Steps report nothing until a deadline fixed at construction; the first one past it sets shown_,
 * which makes the destructor end the progress.
 */
#include "forms/long_operation.h"

#include "forms/dialogs.h"

namespace forms {

LongOperation::LongOperation(QString text, std::int64_t total, std::chrono::milliseconds delay)
    : text_(std::move(text)), total_(total), showAt_(std::chrono::steady_clock::now() + delay) {}

LongOperation::~LongOperation() {
    if (shown_)
        seam().progress_end();
}

bool LongOperation::step(std::int64_t done) {
    if (!shown_ && std::chrono::steady_clock::now() < showAt_)
        return true;
    // Set before the call, so the destructor still runs progress_end if progress throws.
    shown_ = true;
    return seam().progress(text_, done, total_);
}

} // namespace forms
