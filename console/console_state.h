// The console's static state, set up by ConsoleInit.
#pragma once

#include <cstdint>

struct ConsoleWindowBounds {
    std::uint8_t left, top, right, bottom;  // inclusive
};

struct ConsoleOutputStream {
    static constexpr std::uint16_t Capacity = 128;
    std::uint8_t buffer[Capacity];
    // Bytes waiting in buffer; a flush at Capacity resets it to 0, so the next store stays in
    // bounds.
    std::uint16_t count;
    bool open;
};

extern std::uint8_t CurrentAttribute;
extern ConsoleWindowBounds ConsoleWindow;
extern std::uint8_t AvoidSnow;
extern std::uint8_t ScreenRows;
extern ConsoleOutputStream ConsoleOutput;

extern std::uint8_t HeldScanByte;
// Volatile because BreakHook sets it from an interrupt, between any two instructions.
extern volatile std::uint8_t BreakPending;
extern volatile std::uint8_t BreakEnabled;
