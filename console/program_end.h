// The program's one orderly end, and the Ctrl-Break vector that it puts back.
#pragma once

#include <cstdint>

namespace console {

// Keeps the Ctrl-Break vector (INT 1Bh) that EndProgram puts back; called
// before ConsoleInit replaces it.
void SaveBreakVector();
// Closes the console streams, turns blink back on if the program turned it
// off, puts the saved Ctrl-Break vector back and ends the process with code.
[[noreturn]] void EndProgram(std::uint8_t code);

}  // namespace console
