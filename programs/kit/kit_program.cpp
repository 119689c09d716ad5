#include "programs/kit/kit_program.h"

#include "viewer/art_view.h"

namespace kit {

namespace {

using viewer::PageWidth;

int ReadWord(const volatile std::uint8_t* block, int at) {
    return block[at] | (block[at + 1] << 8);
}

int Clamp(int value, int lowest, int highest) {
    if (value < lowest) return lowest;
    if (value > highest) return highest;
    return value;
}

}  // namespace

viewer::ViewerConfig ConfigFromBlock(const KitStorage& storage) {
    const volatile std::uint8_t* block = storage.block;

    // Pages past the capacity, or past the widest strip the storage holds,
    // are left out; a page gives at most its 80 columns.
    int pageCount = Clamp(ReadWord(block, PageCountAt), 0, storage.maxPages);
    int stripWidth = 0;
    for (int page = 0; page < pageCount; ++page) {
        const int columns = Clamp(block[PageColumnsAt + page], 0, PageWidth);
        if (stripWidth + columns > storage.maxStripWidth) {
            pageCount = page;
            break;
        }
        storage.pageColumns[page] = static_cast<std::uint8_t>(columns);
        stripWidth += columns;
    }
    // A strip narrower than the screen is shown with blank columns after it.
    if (stripWidth < PageWidth) stripWidth = PageWidth;

    const int maxViewOffset =
        Clamp(static_cast<std::int16_t>(ReadWord(block, MaxViewOffsetAt)), 0, stripWidth - PageWidth);
    const int panStep = Clamp(ReadWord(block, PanStepAt), 1, PageWidth);
    if (block[CreditAt] > CreditCapacity) storage.block[CreditAt] = CreditCapacity;

    return viewer::ViewerConfig{
        .pageRecords = storage.block + RecordsAt(storage.maxPages),
        .pageCount = static_cast<std::uint8_t>(pageCount),
        .pageRows = 0,
        .pageColumns = storage.pageColumns,
        .stripWidth = static_cast<std::uint16_t>(stripWidth),
        .panStep = static_cast<std::int16_t>(panStep),
        .maxViewOffset = static_cast<std::int16_t>(maxViewOffset),
        .rows = 0,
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
