// An 8 x 16 code page 437 font, with the VGA's nine-dot forms, and how one
// is taken from PC console fonts (PSF 1 or 2) through their Unicode tables.
// Reading the font files (gzip-compressed or not) is font_files.h's; this
// part works on their bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

constexpr int GlyphWidth = 8;
constexpr int GlyphHeight = 16;

using Glyph = std::array<std::uint8_t, GlyphHeight>;          // one byte a scan line, bit 7 leftmost
using NineDotGlyph = std::array<std::uint16_t, GlyphHeight>;  // nine dots a scan line, bit 8 leftmost

struct Cp437Font {
    std::array<Glyph, 256> glyphs{};
    // The VGA's nine-dot letters (letter spacing 9).
    std::array<NineDotGlyph, 256> nineDotGlyphs{};
};

// The nine-dot form the VGA gives an 8-dot glyph: the ninth dot repeats the
// eighth for the line-drawing characters C0h-DFh and is blank for the rest.
NineDotGlyph VgaNineDotForm(std::uint8_t character, const Glyph& glyph);

// Fills each nine-dot glyph of `font` with VgaNineDotForm of its 8-dot glyph.
void SetVgaNineDotForms(Cp437Font& font);

// A console font's bytes, inflated, and the name its messages give.
struct PsfBytes {
    std::string name;
    std::string bytes;
};

// Each code page 437 character takes its glyph from the first font that has
// one for its Unicode form (or a near form: U+25B6 for U+25BA, U+25C0 for
// U+25C4); 00h, 20h and FFh stay blank; the nine-dot glyphs are their
// VgaNineDotForm. Throws ArtError when a font is not
// PSF, is not 8 x 16, has no Unicode table, or no font has some character.
Cp437Font Cp437FontFromPsf(const std::vector<PsfBytes>& fonts);

}  // namespace art
