// sorvane's readers on arbitrary bytes: the active-stage file, the settings line, the symbol list
// and the check of a currency text, which must hold for any text a user can type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sorvane/draw_board.h"
#include "sorvane/state_files.h"
#include "textfile/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    try {
        std::int32_t stage = sorvane::read_active_stage(bytes);
        if (sorvane::active_stage_text(stage).back() != '\n')
            __builtin_trap();
    } catch (const textfile::Error &) {
    }
    try {
        sorvane::read_check_updates(bytes);
    } catch (const textfile::Error &) {
    }
    const auto symbols = textfile::split_lines(textfile::decode_whole(bytes).text);
    for (const auto &s : symbols) {
        if (sorvane::currency_fault(s))
            continue;
        // A text that passes names a file inside the data folder, and a short enough one.
        const std::string path = sorvane::notes_path(s, "12");
        if (path.find('/', 5) != std::string::npos || s.find("..") != std::string::npos ||
            path.size() - 5 > 255)
            __builtin_trap();
    }
    return 0;
}
