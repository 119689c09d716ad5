/*
 * Reads character and attribute pairs into a grid. The bytes have no row marks, so the width is
 * settled first: from the SAUCE record, else from the options, else the default. The row count
 * then follows by division. Choices worth telling the user go into notes, while input that cannot
 * be laid out throws.
 */
#include "tools/formats/bin_reader.h"

#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"
#include "tools/formats/sauce.h"

namespace art {

ImportedArt ImportBin(std::string_view file, const std::string& fileName, const ImportOptions& options) {
    ImportedArt art;
    int width = options.width > 0 ? options.width : BinWidthWithoutSauce;
    const SauceParts parts = SplitSauce(file);
    if (parts.record) {
        // Another data type is refused, not ignored, because fileType holds half the width only
        // for this one.
        if (parts.record->dataType != SauceBinaryText)
            throw ArtError(fileName, "the SAUCE record does not describe a .BIN file");
        if (parts.record->fileType == 0) throw ArtError(fileName, "the SAUCE record gives a width of 0");
        // A fileType of 80 means 160 columns, so a record can give even widths from 2 to 510.
        width = 2 * parts.record->fileType;
        if (options.width > 0 && options.width != width)
            art.notes.push_back("the SAUCE record gives the width, " + std::to_string(width) + " columns; --width " +
                                std::to_string(options.width) + " is not taken");
        art.info = parts.record->info;
        TakeDisplayFlags(*parts.record, art);
        art.comments = parts.comments;
    } else if (options.width <= 0) {
        art.notes.push_back("no SAUCE record gives the width; taken as " + std::to_string(width) +
                            " columns wide (--width chooses another)");
    }
    const std::string_view data = parts.art;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 2;
    // Empty data needs its own test, as 0 divides evenly. At 160 columns a row is 320 bytes: 4,000
    // bytes leave 160 over and are refused, yet make 25 rows at 80 columns.
    if (data.empty() || data.size() % rowBytes != 0) {
        throw ArtError(fileName, WithThousands(static_cast<long long>(data.size())) +
                                     " bytes of cells are no whole number of rows of " + std::to_string(width) +
                                     " cells" +
                                     (parts.record ? "" : " (no SAUCE record gives the width; --width chooses it)"));
    }
    const long rows = static_cast<long>(data.size() / rowBytes);
    // Comes before the grid is allocated, so an oversized file is refused first.
    CheckArtSize(width, rows, fileName, "the cells make");
    art.cells = CellGrid(width, static_cast<int>(rows));
    for (std::size_t i = 0; i < art.cells.cells.size(); ++i) {
        art.cells.cells[i] = Cell{static_cast<std::uint8_t>(data[2 * i]), static_cast<std::uint8_t>(data[2 * i + 1])};
    }
    return art;
}

}  // namespace art
