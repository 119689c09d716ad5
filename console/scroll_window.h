#pragma once

#include <cstdint>

// Scrolls the console window up by lines (0 blanks all of it) through the
// BIOS; the rows that come in are blanks in CurrentAttribute.
void ScrollWindowUp(std::uint8_t lines);
