// libFuzzer entry for the ans reader.
#include <cstddef>
#include <cstdint>

#include "art_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    art_fuzz::FuzzAns({reinterpret_cast<const char*>(data), size});
    return 0;
}
