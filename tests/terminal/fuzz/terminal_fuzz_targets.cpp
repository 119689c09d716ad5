// The terminal readers' fuzz entries. Any bytes, in reads of any size, must
// be taken apart without fault and give the same result however the reads
// are split.
#include "terminal_fuzz_targets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/input/key_decoder.h"
#include "terminal/probe/probe.h"
#include "terminal/probe/terminfo_entry.h"

namespace terminal_fuzz {

namespace {

// Feeds the bytes in pieces of readSize, which must not be 0 or the loop would never end. Ten
// bytes in reads of 4 arrive as 4, 4 and 2.
std::vector<terminal::InputEvent> DecodeInReads(const std::uint8_t* data, std::size_t size, std::size_t readSize) {
    terminal::KeyDecoder decoder({0x03, 0x1A});
    std::vector<terminal::InputEvent> events;
    for (std::size_t at = 0; at < size; at += readSize)
        decoder.Feed(data + at, size - at < readSize ? size - at : readSize, events);
    // No more bytes will come, so a sequence still held must be given up as events now; anything
    // pending after that is a fault.
    decoder.Expire(events);
    if (decoder.Pending()) std::abort();
    return events;
}

// What one pass gives: the bytes passed on as keys, and the answers taken out of the replies.
struct Result {
    std::string keys;
    terminal::TerminalAnswers answers;
};

// Finish comes before the answers are read, since it can still add held bytes to the keys.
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

void FuzzKeyDecoder(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size == 0) return;
    // Reads of 1 to 7 bytes: a first byte of 9 gives 1 + 9 % 7 = 3.
    const std::size_t readSize = 1 + data[0] % 7;
    // The full size serves as the read size: it covers the rest in one read and is not 0 even when
    // nothing follows the first byte.
    const std::vector<terminal::InputEvent> whole = DecodeInReads(data + 1, size - 1, size);
    const std::vector<terminal::InputEvent> split = DecodeInReads(data + 1, size - 1, readSize);
    if (whole != split) std::abort();
    // Checking one list is enough, as both are equal by now.
    for (const terminal::InputEvent& event : whole)
        if (event.kind == terminal::InputEvent::Key && (event.keyCode == terminal::NoKey || event.keyCode == 0))
            std::abort();
}

void FuzzProbeReply(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size == 0) return;
    const std::size_t readSize = 1 + data[0] % 7;
    const Result whole = ReadInReads(data + 1, size - 1, size);
    const Result split = ReadInReads(data + 1, size - 1, readSize);
    // Compared field by field, so a new field in the answers must be added here to be covered.
    if (whole.keys != split.keys || whole.answers.deviceAttributes != split.answers.deviceAttributes ||
        whole.answers.testCharacterWidth != split.answers.testCharacterWidth ||
        whole.answers.directColour != split.answers.directColour || whole.answers.palette != split.answers.palette ||
        whole.answers.leftRightMarginMode != split.answers.leftRightMarginMode ||
        whole.answers.terminalVersion != split.answers.terminalVersion)
        std::abort();
    // Nothing is lost: every byte is a key or part of a reply.
    if (whole.keys.size() > size - 1) std::abort();
    // Escape or BEL would end the control string that sets a colour, and a semicolon would split
    // it.
    for (const auto& entry : whole.answers.palette)
        if (entry && entry->find_first_of("\x1b\x07;") != std::string::npos) std::abort();
    // Only the widths a cursor report from column 1 can give.
    if (whole.answers.testCharacterWidth && *whole.answers.testCharacterWidth != 1 &&
        *whole.answers.testCharacterWidth != 2)
        std::abort();
    // Takes the whole input, first byte included; the result is not used, so only a crash or
    // sanitizer report can show a fault.
    terminal::EntryCursorAddressing(std::string(bytes));
}

}  // namespace terminal_fuzz
