// What one output byte does at the cursor, shared by the direct path
// (FlushOutput) and the BIOS path (PutCharViaBios). Only BEL, BS, LF and CR
// are control characters; every other byte is stored as a glyph.
#pragma once

#include <cstdint>

#include "console/console_state.h"

struct CursorPosition {
    std::uint8_t row;
    std::uint8_t column;
};

// Row + 1, or a scroll of the window when the cursor is on its bottom row.
void LineFeed(CursorPosition& cursor);

// Sounds the BIOS beep.
void Beep();

// Applies the rule for ch; store(cursor, ch) puts a glyph in the cursor's
// cell before the cursor moves past it.
template <typename Store>
void ApplyCharacterRule(std::uint8_t ch, CursorPosition& cursor, Store store) {
    switch (ch) {
        case 0x07:
            Beep();
            break;
        case 0x08:
            if (cursor.column != ConsoleWindow.left) --cursor.column;
            break;
        case 0x0A:
            LineFeed(cursor);
            break;
        case 0x0D:
            cursor.column = ConsoleWindow.left;
            break;
        default:
            store(cursor, ch);
            if (cursor.column >= ConsoleWindow.right) {
                cursor.column = ConsoleWindow.left;
                LineFeed(cursor);
            } else {
                ++cursor.column;
            }
            break;
    }
}
