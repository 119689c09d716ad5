// Build step: rasterises the IBM VGA ROM font as Debian's fonts-pc ships it
// (its pixels as TrueType outlines) with FreeType, at the size at which a
// character cell is 16 whole pixels tall, and writes the glyphs of code page
// 437, in byte order, as the tables of font/vga_font.h.
//
//   make_vga_font <out.cpp> <Px_IBM_VGA8.ttf> <Px_IBM_VGA9.ttf>
//
// A font whose cells are not 8 (9) x 16 pixels, whose outlines cover part of
// a pixel, or that has no glyph for a character is refused: the table would
// not be the ROM's.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "codepage/cp437.h"

namespace {

constexpr int Lines = 16;
using Glyphs = std::array<std::array<std::uint16_t, Lines>, 256>;  // bit width-1 the leftmost dot

class FontError : public std::runtime_error {
public:
    FontError(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

struct Library {
    FT_Library library = nullptr;
    Library() {
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
    }
    ~Library() { FT_Done_FreeType(library); }
};

struct Face {
    FT_Face face = nullptr;
    Face(FT_Library library, const std::string& path) {
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) throw FontError(path, "cannot read the font");
    }
    ~Face() { FT_Done_Face(face); }
};

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", value);
    return text;
}

// The glyphs of the font at `path`, each `width` dots wide.
Glyphs Rasterise(FT_Library library, const std::string& path, int width) {
    const Face face(library, path);
    if (!FT_IS_SCALABLE(face.face)) throw FontError(path, "is not an outline font");
    // The cell's height, ascender less descender, as 16 pixels.
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, Lines * 64, 0, 0};
    if (FT_Request_Size(face.face, &request) != 0) throw FontError(path, "cannot be set to 16 pixels a cell");
    const FT_Size_Metrics& metrics = face.face->size->metrics;
    if (metrics.ascender % 64 != 0 || metrics.ascender - metrics.descender != Lines * 64)
        throw FontError(path, "has no cell of 16 whole pixels");
    const long top = metrics.ascender / 64;

    Glyphs glyphs{};
    for (int byte = 1; byte < 256; ++byte) {  // 00h stays blank
        const char32_t codePoint = codepage::Cp437ToUnicode(static_cast<std::uint8_t>(byte));
        const std::string character = "character " + Hex(static_cast<unsigned>(byte));
        const FT_UInt index = FT_Get_Char_Index(face.face, codePoint);
        if (index == 0) throw FontError(path, "has no glyph for " + character);
        if (FT_Load_Glyph(face.face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            throw FontError(path, "cannot draw " + character);
        const FT_GlyphSlot slot = face.face->glyph;
        if (slot->advance.x != width * 64)
            throw FontError(path, character + " is not " + std::to_string(width) + " dots wide");
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const std::uint8_t coverage = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column];
                if (coverage == 0) continue;
                if (coverage != 255) throw FontError(path, character + " covers part of a pixel at 16 pixels a cell");
                const long line = top - slot->bitmap_top + row;
                const long dot = slot->bitmap_left + static_cast<long>(column);
                if (line < 0 || line >= Lines || dot < 0 || dot >= width)
                    throw FontError(path, character + " reaches outside its cell");
                glyphs[byte][line] |= static_cast<std::uint16_t>(1u << (width - 1 - dot));
            }
        }
    }
    return glyphs;
}

void PutTable(std::ostream& out, const char* declaration, const Glyphs& glyphs, int digits) {
    out << declaration << " = {\n";
    for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
        out << "    {";
        for (int line = 0; line < Lines; ++line) {
            char hex[12];
            std::snprintf(hex, sizeof hex, "%s0x%0*X", line ? ", " : "", digits, glyphs[byte][line]);
            out << hex;
        }
        out << "},  // " << Hex(static_cast<unsigned>(byte)) << '\n';
    }
    out << "};\n";
}

std::string TableSource(const Glyphs& eight, const Glyphs& nine, const std::string& eightName,
                        const std::string& nineName) {
    std::ostringstream out;
    out << "// Made at build time by make_vga_font from " << eightName << " and " << nineName
        << ":\n// the IBM VGA ROM font, code page 437 in byte order.\n"
        << "#include \"font/vga_font.h\"\n\nnamespace font {\n\n";
    PutTable(out, "const std::uint8_t Vga8x16[256][GlyphLines]", eight, 2);
    out << '\n';
    PutTable(out, "const std::uint16_t Vga9x16[256][GlyphLines]", nine, 3);
    out << "\n}  // namespace font\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_vga_font <out.cpp> <Px_IBM_VGA8.ttf> <Px_IBM_VGA9.ttf>\n");
        return 2;
    }
    try {
        const std::string out = argv[1];
        std::string source;
        {
            const Library library;
            const Glyphs eight = Rasterise(library.library, argv[2], 8);
            const Glyphs nine = Rasterise(library.library, argv[3], 9);
            source = TableSource(eight, nine, std::filesystem::path(argv[2]).filename().string(),
                                 std::filesystem::path(argv[3]).filename().string());
        }
        // Written whole or not at all, so that a stopped build leaves no half table.
        const std::string temporary = out + ".tmp";
        std::ofstream file(temporary, std::ios::binary);
        file << source;
        file.close();
        if (!file || std::rename(temporary.c_str(), out.c_str()) != 0) {
            std::remove(temporary.c_str());
            throw FontError(out, "cannot write");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_vga_font: %s\n", error.what());
        return 1;
    }
    return 0;
}
