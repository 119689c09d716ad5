/*
 * Writes the cells as byte pairs in grid order, the order ImportBin reads, then a SAUCE record
 * with the width. The height is not stored, since the reader derives it from the byte count.
 */
#include "tools/formats/bin_writer.h"

#include "tools/common/art_error.h"
#include "tools/formats/sauce.h"

namespace art {

std::string ExportBin(const CellGrid& cells, const ArtInfo& info) {
    // fileType is one byte counting column pairs: 510 / 2 = 255 just fits, and 81 would read back
    // as 80.
    if (cells.width % 2 != 0 || cells.width > 510) {
        throw ArtError(
            "the art is " + std::to_string(cells.width) + " columns wide",
            "a .BIN file's width is even and at most 510 (its SAUCE record holds half of it); export as .ANS or .XB");
    }
    std::string out;
    for (const Cell& cell : cells.cells) {
        out.push_back(static_cast<char>(cell.character));
        out.push_back(static_cast<char>(cell.attribute));
    }
    SauceRecord sauce;
    sauce.info = info;
    sauce.dataType = SauceBinaryText;
    sauce.fileType = static_cast<std::uint8_t>(cells.width / 2);  // BinaryText widths are even
    sauce.flags = SauceLetterSpacing8;
    sauce.font = std::string(SauceFont);
    AppendSauce(out, sauce);
    return out;
}

}  // namespace art
