#include "programs/kit/kit_program.h"

#include "viewer/art_view.h"

namespace kit {

namespace {

using viewer::PageDepth;
using viewer::PageWidth;

int ReadWord(const volatile std::uint8_t* block, int at) { return block[at] | (block[at + 1] << 8); }

int Clamp(int value, int lowest, int highest) {
    if (value < lowest) return lowest;
    if (value > highest) return highest;
    return value;
}

}  // namespace

viewer::ViewerConfig ConfigFromBlock(const KitStorage& storage) {
    const volatile std::uint8_t* block = storage.block;

    // A .COM file ends after the records its art uses; what lies past them
    // in memory is cleared, as .bss is.
    // The bounds are read once: a byte stored through the block may alias
    // the storage's fields, so a bound in the loop's test is read again and
    // recomputed at every byte.
    int pageCount = Clamp(ReadWord(block, PageCountAt), 0, storage.maxPages);
    std::uint8_t* const bytes = storage.block;
    const long end = BlockBytes(storage.maxPages);
    for (long at = UsedBlockBytes(storage.maxPages, pageCount); at < end; ++at) bytes[at] = 0;

    // The grid: pages across times pages down. Columns past the widest art
    // the storage holds at 25 rows are left out; a page gives at most its
    // 80 columns.
    const int pagesDown = Clamp(ReadWord(block, PagesDownAt), 1, pageCount > 1 ? pageCount : 1);
    int across = pageCount / pagesDown;
    const long widest = storage.maxCells / PageDepth;
    int stripWidth = 0;
    for (int column = 0; column < across; ++column) {
        const int columns = Clamp(block[PageColumnsAt + column], 0, PageWidth);
        if (stripWidth + columns > widest) {
            across = column;
            break;
        }
        storage.pageColumns[column] = static_cast<std::uint8_t>(columns);
        stripWidth += columns;
    }
    pageCount = across * pagesDown;
    // Art narrower than the screen is shown with blank columns after it.
    if (stripWidth < PageWidth) stripWidth = PageWidth;
    // 25 rows at least, at most what the rows of pages give and the storage holds.
    int rows = Clamp(ReadWord(block, RowsAt), PageDepth, PageDepth * pagesDown);
    if (static_cast<long>(rows) * stripWidth > storage.maxCells) rows = static_cast<int>(storage.maxCells / stripWidth);

    const int maxViewOffset =
        Clamp(static_cast<std::int16_t>(ReadWord(block, MaxViewOffsetAt)), 0, stripWidth - PageWidth);
    const int panStep = Clamp(ReadWord(block, PanStepAt), 1, PageWidth);
    if (block[CreditAt] > CreditCapacity) storage.block[CreditAt] = CreditCapacity;

    return viewer::ViewerConfig{
        .pageRecords = storage.block + RecordsAt(storage.maxPages),
        .pageCount = static_cast<std::uint8_t>(pageCount),
        .pageRows = static_cast<std::uint8_t>(pagesDown),
        .pageColumns = storage.pageColumns,
        .stripWidth = static_cast<std::uint16_t>(stripWidth),
        .panStep = static_cast<std::int16_t>(panStep),
        .maxViewOffset = static_cast<std::int16_t>(maxViewOffset),
        .rows = static_cast<std::uint16_t>(rows),
        .creditLine = storage.block + CreditAt,
        .iceColours = (block[FlagsAt] & IceColoursFlag) != 0,
        .workingPages = storage.workingPages,
        .strip = storage.strip,
    };
}

const std::uint8_t* ProgramName(const KitStorage& storage) {
    if (storage.block[NameAt] > NameCapacity) storage.block[NameAt] = NameCapacity;
    return storage.block + NameAt;
}

[[noreturn]] void KitMain() {
    const viewer::ViewerConfig config = ConfigFromBlock(Storage);
    viewer::RunArtViewer(config);
}

}  // namespace kit
