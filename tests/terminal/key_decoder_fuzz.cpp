// Fuzz target for the key decoder: any bytes, in reads of any size, must
// decode without fault, give only real key codes, hold at most one short
// sequence, and give the same keys however the reads are split.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "terminal/input/key_decoder.h"

namespace {

std::vector<terminal::InputEvent> DecodeInReads(const std::uint8_t* data, std::size_t size, std::size_t readSize) {
    terminal::KeyDecoder decoder({0x03, 0x1A});
    std::vector<terminal::InputEvent> events;
    for (std::size_t at = 0; at < size; at += readSize)
        decoder.Feed(data + at, size - at < readSize ? size - at : readSize, events);
    decoder.Expire(events);
    if (decoder.Pending()) std::abort();
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t readSize = 1 + data[0] % 7;
    const std::vector<terminal::InputEvent> whole = DecodeInReads(data + 1, size - 1, size);
    const std::vector<terminal::InputEvent> split = DecodeInReads(data + 1, size - 1, readSize);
    if (whole != split) std::abort();
    for (const terminal::InputEvent& event : whole)
        if (event.kind == terminal::InputEvent::Key && (event.keyCode == terminal::NoKey || event.keyCode == 0))
            std::abort();
    return 0;
}
