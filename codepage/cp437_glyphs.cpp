/*
 * Turns code page 437 bytes into UTF-8 through a table built on the first glyph request, and maps
 * typed code points back to bytes; both directions rest on the conversions of codepage/cp437.h.
 */
#include "codepage/cp437_glyphs.h"

#include <array>

#include "codepage/cp437.h"

namespace codepage {

namespace {

struct Utf8 {
    char bytes[4];
    std::uint8_t length;
};

Utf8 EncodeUtf8(char32_t codePoint) {
    Utf8 out{};
    if (codePoint < 0x80) {
        out.bytes[0] = static_cast<char>(codePoint);
        out.length = 1;
    } else if (codePoint < 0x800) {
        out.bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out.bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        out.length = 2;
    } else {
        // Three bytes reach only to U+FFFF, so callers must stay below that. U+2588 gives E2 96
        // 88.
        out.bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out.bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out.bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        out.length = 3;
    }
    return out;
}

// The UTF-8 of every byte's glyph, encoded once.
struct GlyphTable {
    std::array<Utf8, 256> glyphs;
    GlyphTable() {
        for (int byte = 0; byte < 256; ++byte)
            glyphs[byte] = EncodeUtf8(Cp437CodePoint(static_cast<std::uint8_t>(byte)));
    }
};

}  // namespace

char32_t Cp437CodePoint(std::uint8_t byte) { return byte == 0 ? U' ' : codepage::Cp437ToUnicode(byte); }

std::string_view Cp437Glyph(std::uint8_t byte) {
    // Static, so the returned views stay valid after the call; their length, not a terminator,
    // marks the end.
    static const GlyphTable table;
    const Utf8& glyph = table.glyphs[byte];
    return {glyph.bytes, glyph.length};
}

int Cp437FromCodePoint(char32_t codePoint) {
    // ASCII skips the lookup, so control codes such as 0Dh come back unchanged.
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    const std::optional<std::uint8_t> byte = codepage::UnicodeToCp437(codePoint);
    return byte ? *byte : -1;
}

}  // namespace codepage
