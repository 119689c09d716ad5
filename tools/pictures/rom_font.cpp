// The IBM VGA ROM font as the pictures' Cp437Font, from the glyph table made
// at build time; apart from the font files, so that a build without zlib
// (the browser build's maker page) draws with it too.
#include "font/vga_font.h"
#include "tools/pictures/font_files.h"

namespace art {

const Cp437Font& VgaRomFont() {
    static const Cp437Font rom = [] {
        Cp437Font font;
        for (int byte = 0; byte < 256; ++byte) {
            for (int line = 0; line < GlyphHeight; ++line) {
                font.glyphs[byte][line] = font::Vga8x16[byte][line];
                font.nineDotGlyphs[byte][line] = font::Vga9x16[byte][line];
            }
        }
        return font;
    }();
    return rom;
}

}  // namespace art
