#pragma once
// Writes many short pieces to the end of a string through a pointer, in room made beforehand: a long
// paste's record form and listing are hundreds of thousands of fields a few bytes long, and a length
// check and a library copy for each cost more than the bytes. A field of `source` with 16 bytes of
// it readable from its start is copied as one block of 16 bytes (the room has 16 spare).
// The caller makes enough room; a piece that would go past it is cut. The string is cut to what was
// written when the writer ends.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace pellamy {

class TextWriter {
  public:
    TextWriter(std::string &text, std::size_t room, std::string_view source = {})
        : text_(text), source_(source.data()), sourceEnd_(source.data() + source.size()) {
        const std::size_t at = text.size();
        text.resize(at + room + kBlock);
        at_ = text.data() + at;
        end_ = at_ + room;
    }
    ~TextWriter() { text_.resize(static_cast<std::size_t>(at_ - text_.data())); }
    TextWriter(const TextWriter &) = delete;
    TextWriter &operator=(const TextWriter &) = delete;

    // A stretch of the source text.
    void put_field(std::string_view field) {
        const std::size_t n = std::min(field.size(), std::size_t(end_ - at_));
        if (n == 0)
            return; // an empty view may have no data at all
        const auto from = reinterpret_cast<std::uintptr_t>(field.data());
        if (n <= kBlock && from >= reinterpret_cast<std::uintptr_t>(source_) &&
            from + kBlock <= reinterpret_cast<std::uintptr_t>(sourceEnd_))
            std::memcpy(at_, field.data(), kBlock);
        else
            std::memcpy(at_, field.data(), n);
        at_ += n;
    }
    // Any other text.
    void put(std::string_view piece) {
        const std::size_t n = std::min(piece.size(), std::size_t(end_ - at_));
        if (n == 0)
            return;
        std::memcpy(at_, piece.data(), n);
        at_ += n;
    }
    void put(char c) {
        if (at_ < end_)
            *at_++ = c;
    }

  private:
    static constexpr std::size_t kBlock = 16;
    std::string &text_;
    const char *source_, *sourceEnd_;
    char *at_, *end_;
};

} // namespace pellamy
