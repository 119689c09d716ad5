/*
 * Streams the grid as glyph bytes, putting a colour sequence before a cell only when its attribute
 * differs from the last one sent. The SAUCE record follows the cells and carries the size, which
 * the stream does not show.
 */
#include "tools/formats/ans_writer.h"

#include "palette/vga_palette.h"
#include "tools/common/art_error.h"
#include "tools/formats/sauce.h"

namespace art {

namespace {

// ImportAns acts on these four bytes instead of drawing them; it draws the other low bytes as
// glyphs.
bool IsControlInAnsiFiles(std::uint8_t character) {
    return character == 0x0A || character == 0x0D || character == 0x1A || character == 0x1B;
}

// The leading 0 clears bold and blink, which would otherwise stay on when going from 0Fh to 07h.
// Attribute 1Eh gives ESC[0;1;33;44m.
std::string Sgr(std::uint8_t attribute) {
    std::string sgr = "\x1B[0;";
    if (attribute & 0x08) sgr += "1;";
    sgr += "3" + std::to_string(palette::AnsiOfPc[attribute & 7]) + ";";
    sgr += "4" + std::to_string(palette::AnsiOfPc[(attribute >> 4) & 7]);
    if (attribute & 0x80) sgr += ";5";
    return sgr + "m";
}

}  // namespace

std::string ExportAns(const CellGrid& cells, const ArtInfo& info) {
    std::string out = "\x1B[0m";
    // The attribute the opening reset leaves, so leading cells of 07h need no sequence.
    std::uint8_t current = 0x07;
    for (int row = 0; row < cells.height; ++row) {
        for (int column = 0; column < cells.width; ++column) {
            const Cell cell = cells.At(row, column);
            if (IsControlInAnsiFiles(cell.character)) {
                throw ArtError("row " + std::to_string(row) + ", column " + std::to_string(column),
                               "character " + std::to_string(cell.character) +
                                   " is a control code in .ANS files and cannot be carried there; export as .BIN");
            }
            if (cell.attribute != current) {
                out += Sgr(cell.attribute);
                current = cell.attribute;
            }
            out.push_back(static_cast<char>(cell.character));
        }
    }
    out += "\x1B[0m";
    SauceRecord sauce;
    sauce.info = info;
    sauce.dataType = SauceCharacterData;
    sauce.fileType = SauceAnsiFile;
    // Width and height must each fit in 16 bits.
    sauce.tinfo1 = static_cast<std::uint16_t>(cells.width);
    sauce.tinfo2 = static_cast<std::uint16_t>(cells.height);
    sauce.flags = SauceLetterSpacing8;
    sauce.font = std::string(SauceFont);
    AppendSauce(out, sauce);
    return out;
}

}  // namespace art
