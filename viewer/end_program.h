#pragma once

#include <cstdint>

// Keeps the Ctrl-Break vector (INT 1Bh) that EndProgram puts back.
void SaveBreakVector();
// The one orderly end: closes the console streams, puts the saved Ctrl-Break
// vector back and ends the process with code.
[[noreturn]] void EndProgram(std::uint8_t code);
