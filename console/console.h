// The text console: screen services, buffered text output, the keyboard as a
// byte stream, and Ctrl-Break handling.
#pragma once

#include <cstdint>

// Screen services.
void ConsoleInit();
void ClearScreen();
void SetForeground(std::uint8_t colour);
void SetCursorShape(std::uint16_t shape);

// Standard output (ConsoleOutput): buffered, put straight into video memory.
void WriteText(const std::uint8_t* countedText);  // length byte, then the characters
void WriteLineEnd();
void FlushOutput();
// Closes standard input (nothing to do) and then ConsoleOutput, which flushes
// it once more.
void CloseConsoleStreams();

// The BIOS character path, used for the Ctrl-Break echo.
void PutCharViaBios(std::uint8_t ch);
void PutLineEndViaBios();

// Keyboard.
bool KeyAvailable();
std::uint8_t NextKeyByte();

// Ctrl-Break: the INT 1Bh service, and the check that acts on it.
void BreakHook();
void BreakCheck();
