// Screen services: start-up, clearing, the colour and the cursor shape, and
// the screen state that ConsoleInit settles.
#pragma once

#include <cstdint>

namespace console {

struct WindowBounds {
    std::uint8_t left, top, right, bottom;  // inclusive
};

// Set once by ConsoleInit, except CurrentAttribute, which SetForeground changes.
struct ScreenState {
    std::uint8_t CurrentAttribute;
    WindowBounds ConsoleWindow;
    std::uint8_t ScreenRows;
    std::uint8_t AvoidSnow;  // 1: every store into video memory waits for a retrace
    std::uint8_t EgaOrVga;   // 1: the BIOS answered the font information (an EGA or VGA)
    std::uint8_t BlinkOff;   // 1: SetBlinking(false) is in force, for EndProgram to undo
};
extern ScreenState Screen;

// Settles the video mode, the screen size and the write method, takes
// CurrentAttribute from the cell under the cursor, sets up the keyboard and
// Ctrl-Break, and binds the standard streams to the screen.
void ConsoleInit();
// Blanks the console window in CurrentAttribute and homes the cursor.
void ClearScreen();
// Replaces the foreground of CurrentAttribute; the background stays. A
// colour of 16 or more means its low four bits with blink.
void SetForeground(std::uint8_t colour);
// Sets the cursor's scan lines; bit 5 of the high byte hides it.
void SetCursorShape(std::uint16_t shape);
// Whether attribute bit 7 blinks the character (on, as the adapter starts)
// or brightens the background (off: 16 background colours). An EGA or VGA
// is told through its BIOS; a CGA or MDA through its mode control port,
// whose BIOS copy is kept in step.
void SetBlinking(bool on);

// Scrolls the console window up by lines (0 blanks all of it) through the
// BIOS; the rows that come in are blanks in CurrentAttribute.
void ScrollWindowUp(std::uint8_t lines);

}  // namespace console
