/*
 * Builds a code page 437 font from the glyphs of PC console fonts. Each font's bytes become a list
 * of glyphs and a map from code points into that list; the glyphs come first, since the table
 * readers stop at the number already read. Characters are then looked up by their Unicode form
 * through the fonts in the order given, and the nine-dot forms are made last, from the finished
 * 8-dot glyphs.
 */
#include "tools/pictures/psf_reader.h"

#include <map>
#include <optional>

#include "codepage/cp437.h"
#include "tools/common/art_error.h"
#include "tools/common/utf8.h"

namespace art {

namespace {

struct ConsoleFont {
    std::vector<Glyph> glyphs;
    std::map<char32_t, std::size_t> glyphOf;  // the first glyph named for each code point
};

// Least significant byte first: 72h B5h 4Ah 86h reads as 864AB572h. The caller makes sure that
// four bytes are there.
std::uint32_t Word32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

void ReadGlyphs(ConsoleFont& font, const std::string& bytes, std::size_t at, std::size_t count,
                const std::string& path) {
    // Checked before any glyph is read: 256 glyphs after a 4-byte header need 4 + 256 * 16 = 4100
    // bytes.
    if (at + count * GlyphHeight > bytes.size()) throw ArtError(path, "the font is cut short");
    for (std::size_t g = 0; g < count; ++g) {
        Glyph glyph{};
        for (int line = 0; line < GlyphHeight; ++line)
            glyph[line] = static_cast<std::uint8_t>(bytes[at + g * GlyphHeight + line]);
        font.glyphs.push_back(glyph);
    }
}

// PSF 1: 16-bit code points per glyph, FFFFh ends a glyph's list, FFFEh
// starts sequences (which are skipped).
void ReadPsf1Table(ConsoleFont& font, const std::string& bytes, std::size_t at) {
    std::size_t glyph = 0;
    bool inSequence = false;
    // Ends after the last glyph's list or at a lone trailing byte. A table that stops early is no
    // error here; the remaining glyphs just get no code points.
    for (std::size_t i = at; i + 1 < bytes.size() && glyph < font.glyphs.size(); i += 2) {
        const char32_t value = static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        if (value == 0xFFFF) {
            ++glyph;
            inSequence = false;
        } else if (value == 0xFFFE) {
            inSequence = true;
        } else if (!inSequence) {
            font.glyphOf.emplace(value, glyph);
        }
    }
}

// PSF 2: UTF-8 per glyph, FFh ends a glyph's list, FEh starts sequences.
void ReadPsf2Table(ConsoleFont& font, const std::string& bytes, std::size_t at) {
    std::size_t glyph = 0;
    std::size_t i = at;
    while (i < bytes.size() && glyph < font.glyphs.size()) {
        // Neither FFh nor FEh occurs in UTF-8, so a search for the raw byte cannot split a
        // character.
        const std::size_t end = bytes.find('\xFF', i);
        const std::string entry = bytes.substr(i, end == std::string::npos ? std::string::npos : end - i);
        const std::string singles = entry.substr(0, entry.find('\xFE'));
        // An entry that does not decode names nothing, yet the glyph number still advances, so
        // later entries stay with their own glyphs.
        if (const auto codePoints = DecodeUtf8(singles)) {
            for (char32_t c : *codePoints) font.glyphOf.emplace(c, glyph);
        }
        if (end == std::string::npos) break;
        i = end + 1;
        ++glyph;
    }
}

ConsoleFont ParseConsoleFont(const std::string& path, const std::string& bytes) {
    ConsoleFont font;
    if (bytes.size() >= 4 && static_cast<std::uint8_t>(bytes[0]) == 0x36 &&
        static_cast<std::uint8_t>(bytes[1]) == 0x04) {
        const auto mode = static_cast<std::uint8_t>(bytes[2]);
        if (static_cast<std::uint8_t>(bytes[3]) != GlyphHeight) throw ArtError(path, "the font is not 8 x 16");
        const std::size_t count = (mode & 0x01) ? 512 : 256;
        ReadGlyphs(font, bytes, 4, count, path);
        if (mode & 0x06) ReadPsf1Table(font, bytes, 4 + count * GlyphHeight);
    } else if (bytes.size() >= 32 && Word32(bytes, 0) == 0x864AB572u) {
        const std::uint32_t headerSize = Word32(bytes, 8), flags = Word32(bytes, 12), count = Word32(bytes, 16);
        const std::uint32_t glyphBytes = Word32(bytes, 20), height = Word32(bytes, 24), width = Word32(bytes, 28);
        if (width != GlyphWidth || height != GlyphHeight || glyphBytes != GlyphHeight)
            throw ArtError(path, "the font is not 8 x 16");
        ReadGlyphs(font, bytes, headerSize, count, path);
        if (flags & 0x01) ReadPsf2Table(font, bytes, headerSize + static_cast<std::size_t>(count) * glyphBytes);
    } else {
        throw ArtError(path, "not a PSF console font");
    }
    // Also catches a table that is there but names no single code point, such as one of sequences
    // only.
    if (font.glyphOf.empty()) throw ArtError(path, "the font has no Unicode table");
    return font;
}

// The stored index is in range, as the table readers number only glyphs already read.
std::optional<Glyph> FindGlyph(const std::vector<ConsoleFont>& fonts, char32_t codePoint) {
    for (const ConsoleFont& font : fonts) {
        const auto found = font.glyphOf.find(codePoint);
        if (found != font.glyphOf.end()) return font.glyphs[found->second];
    }
    return std::nullopt;
}

char32_t NearForm(char32_t codePoint) {
    if (codePoint == U'\u25BA') return U'\u25B6';
    if (codePoint == U'\u25C4') return U'\u25C0';
    return codePoint;
}

}  // namespace

// The shift leaves bit 0 for the ninth dot: a line of FFh becomes 1FFh for character C4h, but 1FEh
// for 41h.
NineDotGlyph VgaNineDotForm(std::uint8_t character, const Glyph& glyph) {
    const bool repeated = character >= 0xC0 && character <= 0xDF;
    NineDotGlyph nine{};
    for (int line = 0; line < GlyphHeight; ++line)
        nine[line] = static_cast<std::uint16_t>(glyph[line] << 1 | (repeated ? glyph[line] & 1 : 0));
    return nine;
}

void SetVgaNineDotForms(Cp437Font& font) {
    for (int byte = 0; byte < 256; ++byte)
        font.nineDotGlyphs[byte] = VgaNineDotForm(static_cast<std::uint8_t>(byte), font.glyphs[byte]);
}

Cp437Font Cp437FontFromPsf(const std::vector<PsfBytes>& fontFiles) {
    std::vector<ConsoleFont> fonts;
    for (const PsfBytes& file : fontFiles) fonts.push_back(ParseConsoleFont(file.name, file.bytes));
    Cp437Font result;
    std::string missing;
    for (int byte = 1; byte < 255; ++byte) {
        if (byte == 0x20) continue;
        const char32_t codePoint = codepage::Cp437ToUnicode(static_cast<std::uint8_t>(byte));
        auto glyph = FindGlyph(fonts, codePoint);
        // Tried only when no font has the exact form, so an exact glyph in the last font wins over
        // a near one in the first.
        if (!glyph) glyph = FindGlyph(fonts, NearForm(codePoint));
        if (glyph) {
            result.glyphs[byte] = *glyph;
        } else {
            // Gathered rather than thrown at once, so that one message lists all the characters
            // without a glyph, in decimal.
            missing += " " + std::to_string(byte);
        }
    }
    // 00h, 20h and FFh stay blank.
    if (!missing.empty())
        throw ArtError(fontFiles.empty() ? "font" : fontFiles.front().name, "no glyph for characters" + missing);
    SetVgaNineDotForms(result);
    return result;
}

}  // namespace art
