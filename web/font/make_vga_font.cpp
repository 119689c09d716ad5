// Build step of the browser build: takes the VGA 8 x 16 glyphs of code page
// 437 from PC console fonts (PSF 1 or 2, gzip-compressed or not) through
// their Unicode tables, as the picture tool does, and writes them as a C++
// array for the page's screen.
//
//   make_vga_font <out.cpp> <font.psf[.gz]>...
//
// Each character takes its glyph from the first font that has one for its
// Unicode form (or a near form: U+25B6 for U+25BA, U+25C0 for U+25C4);
// 00h, 20h and FFh stay blank. Runs under Node.js, whose zlib opens the
// compressed fonts.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "codepage/cp437.h"

namespace {

constexpr int GlyphHeight = 16;
using Glyph = std::vector<std::uint8_t>;

// Reads the file, inflated when it is gzip data, into memory from malloc
// that *bytes then points to; gives its size, or -1 when it cannot be read.
EM_JS(int, ReadFontFile, (const char* path, std::uint8_t** bytes), {
    const fs = require('fs');
    const zlib = require('zlib');
    let data;
    try {
        data = fs.readFileSync(UTF8ToString(path));
        if (data.length >= 2 && data[0] === 0x1f && data[1] === 0x8b) data = zlib.gunzipSync(data);
    } catch (e) {
        return -1;
    }
    const at = _malloc(data.length + 1);
    HEAPU8.set(data, at);
    HEAPU32[bytes >> 2] = at;
    return data.length;
});

struct ConsoleFont {
    std::vector<Glyph> glyphs;
    std::map<char32_t, std::size_t> glyphOf;  // the first glyph named for each code point
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

std::string ReadBytes(const std::string& path) {
    std::uint8_t* bytes = nullptr;
    const int size = ReadFontFile(path.c_str(), &bytes);
    if (size < 0) Fail(path, "cannot read the font");
    std::string result(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    std::free(bytes);
    return result;
}

std::uint32_t Word32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

void ReadGlyphs(ConsoleFont& font, const std::string& bytes, std::size_t at, std::size_t count, const std::string& path) {
    if (at > bytes.size() || count > (bytes.size() - at) / GlyphHeight) Fail(path, "the font is cut short");
    for (std::size_t g = 0; g < count; ++g) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data() + at + g * GlyphHeight);
        font.glyphs.emplace_back(first, first + GlyphHeight);
    }
}

// One UTF-8 sequence at bytes[i]; nullopt when it is not valid UTF-8.
std::optional<char32_t> DecodeOne(const std::string& bytes, std::size_t& i) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= bytes.size()) return std::nullopt;
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<std::uint8_t>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return value;
}

// PSF 1: 16-bit code points per glyph, FFFFh ends a glyph's list, FFFEh
// starts sequences (which are skipped).
void ReadPsf1Table(ConsoleFont& font, const std::string& bytes, std::size_t at) {
    std::size_t glyph = 0;
    bool inSequence = false;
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

// PSF 2: UTF-8 per glyph, FFh ends a glyph's list, FEh starts sequences
// (which are skipped). A list whose single code points are not valid UTF-8
// names nothing.
void ReadPsf2Table(ConsoleFont& font, const std::string& bytes, std::size_t at) {
    std::size_t glyph = 0;
    std::size_t i = at;
    while (i < bytes.size() && glyph < font.glyphs.size()) {
        std::size_t end = bytes.find('\xFF', i);
        if (end == std::string::npos) end = bytes.size();
        const std::string entry = bytes.substr(i, end - i);
        const std::string singles = entry.substr(0, entry.find('\xFE'));
        std::vector<char32_t> codePoints;
        bool valid = true;
        for (std::size_t k = 0; k < singles.size() && valid;) {
            const auto codePoint = DecodeOne(singles, k);
            if (codePoint) codePoints.push_back(*codePoint);
            valid = codePoint.has_value();
        }
        if (valid) {
            for (char32_t c : codePoints) font.glyphOf.emplace(c, glyph);
        }
        i = end + 1;
        ++glyph;
    }
}

ConsoleFont LoadConsoleFont(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    ConsoleFont font;
    if (bytes.size() >= 4 && static_cast<std::uint8_t>(bytes[0]) == 0x36 && static_cast<std::uint8_t>(bytes[1]) == 0x04) {
        const auto mode = static_cast<std::uint8_t>(bytes[2]);
        if (static_cast<std::uint8_t>(bytes[3]) != GlyphHeight) Fail(path, "the font is not 8 x 16");
        const std::size_t count = (mode & 0x01) ? 512 : 256;
        ReadGlyphs(font, bytes, 4, count, path);
        if (mode & 0x06) ReadPsf1Table(font, bytes, 4 + count * GlyphHeight);
    } else if (bytes.size() >= 32 && Word32(bytes, 0) == 0x864AB572u) {
        const std::uint32_t headerSize = Word32(bytes, 8), flags = Word32(bytes, 12), count = Word32(bytes, 16);
        const std::uint32_t glyphBytes = Word32(bytes, 20), height = Word32(bytes, 24), width = Word32(bytes, 28);
        if (width != 8 || height != GlyphHeight || glyphBytes != GlyphHeight) Fail(path, "the font is not 8 x 16");
        ReadGlyphs(font, bytes, headerSize, count, path);
        if (flags & 0x01) ReadPsf2Table(font, bytes, headerSize + static_cast<std::size_t>(count) * glyphBytes);
    } else {
        Fail(path, "not a PSF console font");
    }
    if (font.glyphOf.empty()) Fail(path, "the font has no Unicode table");
    return font;
}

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

std::string FontSource(const std::vector<Glyph>& glyphs, const std::vector<std::string>& fontFiles) {
    std::ostringstream out;
    out << "// Made by make_vga_font from";
    for (const std::string& file : fontFiles) out << ' ' << file;
    out << ".\n#include \"web/host/vga_font.h\"\n\nconst std::uint8_t VgaFont[256 * 16] = {\n";
    char hex[8];
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
        out << "   ";
        for (std::uint8_t line : glyphs[c]) {
            std::snprintf(hex, sizeof hex, " 0x%02X,", line);
            out << hex;
        }
        out << "  // " << c << '\n';
    }
    out << "};\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_vga_font <out.cpp> <font.psf[.gz]>...\n");
        return 2;
    }
    try {
        const std::vector<std::string> fontFiles(argv + 2, argv + argc);
        std::vector<ConsoleFont> fonts;
        for (const std::string& path : fontFiles) fonts.push_back(LoadConsoleFont(path));
        std::vector<Glyph> glyphs(256, Glyph(GlyphHeight, 0));
        std::string missing;
        for (int byte = 1; byte < 255; ++byte) {
            if (byte == 0x20) continue;
            const char32_t codePoint = codepage::Cp437ToUnicode(static_cast<std::uint8_t>(byte));
            auto glyph = FindGlyph(fonts, codePoint);
            if (!glyph) glyph = FindGlyph(fonts, NearForm(codePoint));
            if (glyph) {
                glyphs[byte] = *glyph;
            } else {
                missing += " " + std::to_string(byte);
            }
        }
        if (!missing.empty()) Fail(fontFiles.front(), "no glyph for characters" + missing);
        const std::string out = argv[1];
        std::ofstream file(out + ".tmp", std::ios::binary);
        file << FontSource(glyphs, fontFiles);
        file.close();
        if (!file || std::rename((out + ".tmp").c_str(), out.c_str()) != 0) Fail(out, "cannot write");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_vga_font: %s\n", error.what());
        return 1;
    }
    return 0;
}
