/*
 * Turns a grid of text cells into a palette-indexed image by copying glyph bits, so a pixel holds
 * a colour number from 0 to 15 and the palette goes along with it.
 */
#include "tools/art/text_picture.h"

namespace art {

IndexedImage DrawCells(const CellGrid& cells, const Cp437Font& font) {
    IndexedImage image;
    image.width = cells.width * GlyphWidth;
    image.height = cells.height * GlyphHeight;
    image.palette = VgaPalette;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int row = 0; row < cells.height; ++row) {
        for (int column = 0; column < cells.width; ++column) {
            const Cell cell = cells.At(row, column);
            const std::uint8_t foreground = cell.attribute & 15;
            // Masking with 7 keeps the blink bit out of the colour: attribute 9Eh gives background
            // 1 and foreground 14.
            const std::uint8_t background = (cell.attribute >> 4) & 7;
            const Glyph& glyph = font.glyphs[cell.character];
            for (int line = 0; line < GlyphHeight; ++line) {
                const std::size_t y = static_cast<std::size_t>(row) * GlyphHeight + line;
                for (int bit = 0; bit < GlyphWidth; ++bit) {
                    // The highest bit of a glyph byte is the leftmost dot.
                    const bool on = (glyph[line] >> (7 - bit)) & 1;
                    image.pixels[y * image.width + static_cast<std::size_t>(column) * GlyphWidth + bit] = on ? foreground : background;
                }
            }
        }
    }
    return image;
}

}  // namespace art
