/*
 * Turns a grid of character cells into a palette-indexed picture. The size is worked out and
 * checked first; then each picture line is traced back to a screen line, and that to a cell row
 * and a scan line of the font. A screen line is drawn once into a buffer, which is copied for each
 * picture line that shows it.
 */
#include "tools/pictures/text_picture.h"

#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"

namespace art {

namespace {

// Picture lines for `lines` screen lines, and the screen line behind each
// picture line, with aspect correction: 400 lines become 540 (nine dots,
// 720 wide) or 480 (eight dots, 640 wide), the 4:3 of the monitor.
long PictureLines(long lines, const PictureOptions& options) {
    if (!options.aspect) return lines;
    // Rounded to the nearest line: 400 gives 10810 / 20 = 540 or 2402 / 5 = 480.
    return options.nineDots ? (lines * 27 + 10) / 20 : (lines * 6 + 2) / 5;
}
long ScreenLine(long pictureLine, const PictureOptions& options) {
    if (!options.aspect) return pictureLine;
    return options.nineDots ? pictureLine * 20 / 27 : pictureLine * 5 / 6;
}

}  // namespace

IndexedImage DrawCells(const CellGrid& cells, const Cp437Font& font, const PictureOptions& options,
                       const std::string& name) {
    if (cells.width <= 0 || cells.height <= 0) {
        throw ArtError(name, "the art is " + std::to_string(cells.width) + " x " + std::to_string(cells.height) +
                                 " cells: there is nothing to draw");
    }
    const int dots = options.nineDots ? 9 : GlyphWidth;
    const long width = static_cast<long>(cells.width) * dots;
    const long screenLines = static_cast<long>(cells.height) * GlyphHeight;
    const long height = PictureLines(screenLines, options);
    if (width * height > MaxPicturePixels) {
        throw ArtError(name, "the picture would be " + WithThousands(width) + " x " + WithThousands(height) +
                                 " pixels; the limit is " + WithThousands(MaxPicturePixels) + " pixels");
    }
    IndexedImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.palette = VgaPalette;
    image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(width));
    // Matches no screen line, so the first pass always draws.
    long drawnLine = -1;
    for (long y = 0; y < height; ++y) {
        const long screenLine = ScreenLine(y, options);
        if (screenLine != drawnLine) {
            const int row = static_cast<int>(screenLine / GlyphHeight);
            const int scan = static_cast<int>(screenLine % GlyphHeight);
            for (int column = 0; column < cells.width; ++column) {
                const Cell cell = cells.At(row, column);
                const std::uint8_t foreground = cell.attribute & 15;
                // Attribute 9Fh has background 9 with iceColours and 1 without, where bit 7 means
                // blink instead.
                const std::uint8_t background = (cell.attribute >> 4) & (options.iceColours ? 15 : 7);
                const bool hidden = options.blinkHidden && !options.iceColours && (cell.attribute & 0x80) != 0;
                const unsigned bits = hidden             ? 0u
                                      : options.nineDots ? font.nineDotGlyphs[cell.character][scan]
                                                         : font.glyphs[cell.character][scan];
                std::uint8_t* out = &line[static_cast<std::size_t>(column) * dots];
                // The highest bit is the leftmost dot: bit 8 of a nine-dot glyph, bit 7 otherwise.
                for (int bit = 0; bit < dots; ++bit)
                    out[bit] = (bits >> (dots - 1 - bit)) & 1 ? foreground : background;
            }
            drawnLine = screenLine;
        }
        std::copy(line.begin(), line.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
    }
    return image;
}

}  // namespace art
