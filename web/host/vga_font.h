// The VGA 8 x 16 glyphs of code page 437, one byte a scan line (bit 7 the
// leftmost pixel), made at build time from the installed console fonts.
#pragma once

#include <cstdint>

extern const std::uint8_t VgaFont[256 * 16];
