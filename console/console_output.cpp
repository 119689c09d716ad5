// The 128-byte buffer of ConsoleOutput: text collects there and goes to the
// screen when the buffer fills and at every line end.
#include "console/console.h"
#include "console/console_state.h"

namespace {

void Buffer(std::uint8_t ch) {
    ConsoleOutput.buffer[ConsoleOutput.count++] = ch;
    if (ConsoleOutput.count == ConsoleOutputStream::Capacity) FlushOutput();
}

}  // namespace

void WriteText(const std::uint8_t* countedText) {
    const std::uint8_t length = countedText[0];
    for (std::uint8_t i = 0; i < length; ++i) Buffer(countedText[1 + i]);
}

void WriteLineEnd() {
    Buffer(0x0D);
    Buffer(0x0A);
    FlushOutput();
}

void CloseConsoleStreams() {
    // Standard input has nothing buffered to drop. Closing ConsoleOutput
    // flushes it once more, which also runs the break check.
    if (!ConsoleOutput.open) return;
    FlushOutput();
    ConsoleOutput.open = false;
}
