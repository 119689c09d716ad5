// libFuzzer entry for the page source reader.
#include <cstddef>
#include <cstdint>

#include "art_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    art_fuzz::FuzzPageSource({reinterpret_cast<const char*>(data), size});
    return 0;
}
