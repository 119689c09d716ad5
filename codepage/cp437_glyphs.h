// Code page 437 as the terminal shows it: each byte's glyph (the host's one
// code page table, in codepage/) as UTF-8, and the way back for typed text.
#pragma once

#include <cstdint>
#include <string_view>

namespace codepage {

// The code point shown for a byte; 00h gives a blank (U+0020), since a
// terminal cannot show U+0000.
char32_t Cp437CodePoint(std::uint8_t byte);

// The UTF-8 bytes of the glyph shown for a byte (1 to 3 bytes).
std::string_view Cp437Glyph(std::uint8_t byte);

// The byte whose glyph is code point, or -1 when code page 437 has none.
// Code points below 80h map to themselves.
int Cp437FromCodePoint(char32_t codePoint);

}  // namespace codepage
