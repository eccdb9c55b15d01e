// The records reader on arbitrary bytes, as "state.dta" would hand them over: no crash, no loop,
// one record per line, fields that stay valid UTF-8, symbols without commas, and records that come
// back the same after being written and read again, also in the encoding they were read in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "textfile/textfile.h"
#include "wistrel/state_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const wistrel::States states = wistrel::parse_states(bytes);
    const std::size_t lines = textfile::split_lines(textfile::decode_text(bytes)).size();
    if (states.symbolList.size() != lines || states.stateList.size() != lines)
        __builtin_trap();
    for (std::size_t k = 0; k < states.size(); ++k) {
        const std::string &symbol = states.symbolList[k], &state = states.stateList[k];
        if (!textfile::is_valid_utf8(symbol) || !textfile::is_valid_utf8(state))
            __builtin_trap();
        if (symbol.find(',') != std::string::npos || symbol.find('\n') != std::string::npos ||
            state.find('\n') != std::string::npos)
            __builtin_trap();
        wistrel::state_color(state);
    }

    const std::string saved = wistrel::states_bytes(states);
    const wistrel::States again = wistrel::parse_states(saved);
    if (!(again == states) || wistrel::states_bytes(again) != saved)
        __builtin_trap();
    // Saved in the encoding it was read in (Windows-1252 stays so), the records come back the same.
    if (!(wistrel::parse_states(wistrel::states_bytes(states, textfile::line_encoding(bytes))) == states))
        __builtin_trap();

    // The first match of the first symbol, updated and removed as the window would.
    if (states.size() > 0) {
        wistrel::States copy = states;
        copy.add_or_update(copy.symbolList.front(), "x");
        if (copy.size() != states.size() || copy.stateList[*copy.find(copy.symbolList.front())] != "x")
            __builtin_trap();
        if (!copy.remove(states.symbolList.front()) || copy.size() + 1 != states.size())
            __builtin_trap();
    }
    return 0;
}
