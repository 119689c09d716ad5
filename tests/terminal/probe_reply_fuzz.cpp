// Fuzz target for the readers of what a terminal sends and what terminfo
// holds: any bytes, in reads of any size, must be taken apart without
// fault, give the same keys and answers however the reads are split, and
// keep only palette values that are safe to send back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/probe/probe.h"
#include "terminal/probe/terminfo_entry.h"

namespace {

struct Result {
    std::string keys;
    terminal::TerminalAnswers answers;
};

Result ReadInReads(const std::uint8_t* data, std::size_t size, std::size_t readSize) {
    terminal::ProbeReplyReader reader;
    Result result;
    for (std::size_t at = 0; at < size; at += readSize)
        reader.Feed(data + at, size - at < readSize ? size - at : readSize, result.keys);
    reader.Finish(result.keys);
    result.answers = reader.Answers();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t readSize = 1 + data[0] % 7;
    const Result whole = ReadInReads(data + 1, size - 1, size);
    const Result split = ReadInReads(data + 1, size - 1, readSize);
    if (whole.keys != split.keys || whole.answers.deviceAttributes != split.answers.deviceAttributes ||
        whole.answers.testCharacterWidth != split.answers.testCharacterWidth ||
        whole.answers.directColour != split.answers.directColour || whole.answers.palette != split.answers.palette ||
        whole.answers.leftRightMarginMode != split.answers.leftRightMarginMode ||
        whole.answers.terminalVersion != split.answers.terminalVersion)
        std::abort();
    // Nothing is lost: every byte is a key or part of a reply.
    if (whole.keys.size() > size - 1) std::abort();
    for (const auto& entry : whole.answers.palette)
        if (entry && entry->find_first_of("\x1b\x07;") != std::string::npos) std::abort();
    // Only the widths a cursor report from column 1 can give.
    if (whole.answers.testCharacterWidth && *whole.answers.testCharacterWidth != 1 &&
        *whole.answers.testCharacterWidth != 2)
        std::abort();
    terminal::EntryCursorAddressing(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
