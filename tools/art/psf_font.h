// An 8 x 16 code page 437 font taken from PC console fonts (PSF 1 or 2,
// gzip-compressed or not) through their Unicode tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

constexpr int GlyphWidth = 8;
constexpr int GlyphHeight = 16;

using Glyph = std::array<std::uint8_t, GlyphHeight>;  // one byte a scan line, bit 7 leftmost

struct Cp437Font {
    std::array<Glyph, 256> glyphs{};
};

// Each code page 437 character takes its glyph from the first font that has
// one for its Unicode form (or a near form: U+25B6 for U+25BA, U+25C0 for
// U+25C4). Throws ArtError when a font cannot be read, is not 8 x 16, or no
// font has some character.
Cp437Font LoadCp437Font(const std::vector<std::string>& fontFiles);

}  // namespace art
