// .BIN: the cells as they lie in video memory, character then attribute.
#include "tools/art/art_error.h"
#include "tools/art/art_files.h"
#include "tools/art/sauce.h"

namespace art {

// Writes the cells in grid order, then the end-of-file byte and the SAUCE record, the form
// ImportBin reads back.
std::string ExportBin(const CellGrid& cells, const ArtInfo& info) {
    std::string out;
    for (const Cell& cell : cells.cells) {
        out.push_back(static_cast<char>(cell.character));
        out.push_back(static_cast<char>(cell.attribute));
    }
    SauceRecord sauce;
    sauce.info = info;
    // Taken before the end-of-file byte is added, so it counts cell bytes alone; ImportBin cuts
    // the file at this size.
    sauce.fileSize = static_cast<std::uint32_t>(out.size());
    sauce.dataType = SauceBinaryText;
    // One byte holds half the width: 80 is stored as 40, and 510 is the largest width that fits.
    sauce.fileType = static_cast<std::uint8_t>(cells.width / 2);  // BinaryText widths are even
    sauce.flags = SauceLetterSpacing8;
    sauce.font = std::string(SauceFont);
    out.push_back(EndOfFileByte);
    out += EncodeSauce(sauce);
    return out;
}

ImportedArt ImportBin(std::string_view file, const std::string& fileName) {
    ImportedArt art;
    // Without a SAUCE record the width stays 80 and the whole file is taken as cells.
    int width = 80;
    std::string_view data = file;
    if (const auto sauce = DecodeSauce(file)) {
        if (sauce->dataType != SauceBinaryText) throw ArtError(fileName, "the SAUCE record does not describe a .BIN file");
        if (sauce->fileType == 0) throw ArtError(fileName, "the SAUCE record gives a width of 0");
        width = 2 * sauce->fileType;
        art.info = sauce->info;
        // The cells end where SAUCE says, before the end-of-file byte (and
        // any comment block).
        const std::size_t before = file.size() - SauceBytes;
        if (sauce->fileSize > before) throw ArtError(fileName, "the SAUCE record gives a size larger than the file");
        data = file.substr(0, sauce->fileSize);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 2;
    // At width 80 a row takes 160 bytes, so 4000 bytes make 25 rows; an empty file or a cut-off
    // row is refused rather than padded.
    if (data.empty() || data.size() % rowBytes != 0) {
        throw ArtError(fileName, std::to_string(data.size()) + " bytes of cells are no whole number of rows of " +
                                     std::to_string(width) + " cells");
    }
    art.cells = CellGrid(width, static_cast<int>(data.size() / rowBytes));
    for (std::size_t i = 0; i < art.cells.cells.size(); ++i) {
        art.cells.cells[i] = Cell{static_cast<std::uint8_t>(data[2 * i]), static_cast<std::uint8_t>(data[2 * i + 1])};
    }
    return art;
}

}  // namespace art
