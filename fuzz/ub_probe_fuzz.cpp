// Not a reader's fuzzer: a check of the fuzz smoke itself. The input "overflow" makes a signed integer
// overflow; the smoke runs this target on that input first and must see it fail, so a build or an
// option that lets undefined behaviour pass unreported fails the smoke instead of hiding it.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
volatile int g_base = INT_MAX;
volatile int g_sink = 0;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 8 && std::memcmp(data, "overflow", 8) == 0) {
        int base = g_base;
        g_sink = base + static_cast<int>(size);
    }
    return 0;
}
