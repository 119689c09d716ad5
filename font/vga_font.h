// The IBM VGA's ROM font in code page 437 order, rasterised at build time
// from Debian's fonts-pc (Px_IBM_VGA8.ttf and Px_IBM_VGA9.ttf): one glyph
// table for the picture tool, the page's screen and the tests.
#pragma once

#include <cstdint>

namespace font {

inline constexpr int GlyphLines = 16;

// The 8 x 16 characters: one byte a scan line, bit 7 the leftmost dot.
extern const std::uint8_t Vga8x16[256][GlyphLines];

// The 9 x 16 characters, as the VGA shows them with nine-dot letters: bit 8
// the leftmost dot. The ninth dot repeats the eighth for C0h-DFh and is
// blank for the rest; a few characters (M, W, 0 among them) are drawn
// otherwise than their 8 x 16 forms, as the VGA's ROM has them.
extern const std::uint16_t Vga9x16[256][GlyphLines];

}  // namespace font
