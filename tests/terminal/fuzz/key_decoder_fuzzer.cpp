// libFuzzer entry for the key decoder.
#include <cstddef>
#include <cstdint>

#include "terminal_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    terminal_fuzz::FuzzKeyDecoder({reinterpret_cast<const char*>(data), size});
    return 0;
}
