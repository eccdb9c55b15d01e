#pragma once
// An operation that runs inside one handler and may take long: nothing shows for its first
// `delay`; after that a modal progress box shows the share done with a Cancel button, and the
// message loop runs at each step so that the box paints and Cancel works. The box (the dialog
// seam's progress, forms/dialogs.h) closes with the object.
#include <QString>
#include <chrono>
#include <cstdint>

namespace forms {

class LongOperation {
  public:
    LongOperation(QString text, std::int64_t total,
                  std::chrono::milliseconds delay = std::chrono::seconds(1));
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

} // namespace forms
