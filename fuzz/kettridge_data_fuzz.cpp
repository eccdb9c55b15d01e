// The rate board's data-file reader on arbitrary bytes: it either reads or fails with a message,
// never leaves a state outside 0..6, and a file it read whole is written back to the same data; the
// diagram is laid out with whatever was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kettridge/draw_board.h"
#include "kettridge/rates.h"
#include "textfile/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    kettridge::RateData d;
    bool whole = true;
    try {
        kettridge::read_data(bytes, d);
    } catch (const textfile::Error &) {
        whole = false;
    }
    for (auto s : d.states)
        if (s < kettridge::kLowestState || s > kettridge::kHighestState)
            __builtin_trap();
    if (whole) {
        kettridge::RateData again;
        kettridge::read_data(kettridge::write_data(d), again);
        if (!(again == d))
            __builtin_trap();
    }
    const int W = size > 0 ? data[0] * 8 : 700, H = size > 1 ? data[1] * 8 : 400;
    canvas::Canvas c;
    kettridge::draw_board(c, W, H, d.states);
    return 0;
}
