/*
 * Defines the console's shared state, zero at load, so ConsoleOutput starts closed and empty.
 */
#include "console/console_state.h"

std::uint8_t CurrentAttribute;
ConsoleWindowBounds ConsoleWindow;
std::uint8_t AvoidSnow;
std::uint8_t ScreenRows;
ConsoleOutputStream ConsoleOutput;

std::uint8_t HeldScanByte;
volatile std::uint8_t BreakPending;
volatile std::uint8_t BreakEnabled;
