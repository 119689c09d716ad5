// Text output: standard output (ConsoleOutput), buffered and put straight
// into video memory, and the BIOS character path used for the Ctrl-Break
// echo. Both follow the same character rules: only BEL, BS, LF and CR are
// control characters; every other byte is stored as a glyph.
#pragma once

#include <cstdint>

namespace console {

struct OutputStream {
    static constexpr std::uint16_t Capacity = 128;
    std::uint8_t buffer[Capacity];
    std::uint16_t count;
    bool open;
};
extern OutputStream ConsoleOutput;

// Opens ConsoleOutput on the screen with an empty buffer.
void BindStandardStreams();
// Buffers the characters of a counted text (length byte, then the
// characters); a full buffer goes to the screen.
void WriteText(const std::uint8_t* countedText);
// Buffers CR LF and flushes.
void WriteLineEnd();
// Puts the buffered text on the screen, places the BIOS and hardware cursors
// once, then runs the break check.
void FlushOutput();
// Closes standard input (nothing to do) and then ConsoleOutput, which
// flushes it once more.
void CloseConsoleStreams();

// One character at the cursor through the BIOS video services, with the same
// effect on the screen and the cursor as the direct path.
void PutCharViaBios(std::uint8_t ch);
void PutLineEndViaBios();

}  // namespace console
