// libFuzzer entry for the probe's reply reader and the terminfo entry reader.
#include <cstddef>
#include <cstdint>

#include "terminal_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    terminal_fuzz::FuzzProbeReply({reinterpret_cast<const char*>(data), size});
    return 0;
}
