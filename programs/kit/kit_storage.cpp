// A kit executable's storage: its data block, as large as the most pages it
// takes, and the working pages and art of that size. Compiled once per kit
// executable with its capacity:
//   KIT_MAX_PAGES, KIT_MAX_CELLS        the capacity: page records, and the
//                                       art's columns times its rows
//   KIT_BLOCK_FILLED_AT_START           the block is reserved storage that the
//                                       host fills before the program starts
//                                       (the browser page), not file data
//   KIT_BLOCK_ENDS_THE_FILE             the block goes last into the
//                                       program's file (section .kitblock of a
//                                       .COM), so that a made program's file
//                                       can end after the records it uses
#include "programs/kit/kit_program.h"

#ifndef KIT_MAX_PAGES
#error "KIT_MAX_PAGES must name the kit program's capacity"
#endif
#ifndef KIT_MAX_CELLS
#define KIT_MAX_CELLS (KIT_MAX_PAGES * 2000L)
#endif

namespace kit {

namespace {

constexpr int MaxPages = KIT_MAX_PAGES;
constexpr long MaxCells = KIT_MAX_CELLS;
static_assert(MaxPages >= 1 && MaxPages <= MostPages, "a kit program holds 1 to 255 pages");
static_assert(MaxCells >= PageCells && MaxCells <= MaxPages * PageCells, "the art fits the pages");
static_assert(MaxCells / viewer::PageWidth <= 32767, "the row offsets fit 16 bits");

std::uint8_t PageColumns[MaxPages];
std::uint8_t WorkingPages[MaxPages][viewer::PageBytes];
std::uint8_t Strip[2 * MaxCells];

}  // namespace

// The block as built: the marker and capacity the tools look for, and an
// empty program (one blank page of 80 x 25, named KIT) until the tools
// write a real one. Only the header and the first page's columns are set;
// the rest of the block is zeros.
#if defined(KIT_BLOCK_FILLED_AT_START)
std::uint8_t KitBlock[BlockBytes(MaxPages)];
std::uint8_t* const Block = KitBlock;
#else
struct InitialBlock {
    std::uint8_t bytes[BlockBytes(MaxPages)];
};

constexpr void PutBytes(InitialBlock& block, int at, long value, int count) {
    for (int i = 0; i < count; ++i) block.bytes[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

constexpr InitialBlock MakeInitialBlock() {
    InitialBlock block{};
    for (int i = 0; i < MarkerBytes; ++i) block.bytes[i] = static_cast<std::uint8_t>(Marker[i]);
    PutBytes(block, VersionAt, LayoutVersion, 2);
    PutBytes(block, MaxPagesAt, MaxPages, 2);
    PutBytes(block, MaxCellsAt, MaxCells, 4);
    PutBytes(block, PageCountAt, 1, 2);
    PutBytes(block, PagesDownAt, 1, 2);
    PutBytes(block, StripWidthAt, viewer::PageWidth, 2);
    PutBytes(block, RowsAt, viewer::PageDepth, 2);
    PutBytes(block, PanStepAt, 1, 2);
    PutBytes(block, MaxViewOffsetAt, 0, 2);
    constexpr char Name[] = "KIT";
    block.bytes[NameAt] = sizeof Name - 1;
    for (int i = 0; i < static_cast<int>(sizeof Name) - 1; ++i)
        block.bytes[NameAt + 1 + i] = static_cast<std::uint8_t>(Name[i]);
    block.bytes[PageColumnsAt] = viewer::PageWidth;  // the one page's columns
    return block;
}

#if defined(KIT_BLOCK_ENDS_THE_FILE)
__attribute__((section(".kitblock")))
#endif
__attribute__((used)) constinit InitialBlock KitBlock = MakeInitialBlock();
std::uint8_t* const Block = KitBlock.bytes;
#endif

extern const KitStorage Storage = {
    .block = Block,
    .maxPages = MaxPages,
    .maxCells = MaxCells,
    .pageColumns = PageColumns,
    .workingPages = WorkingPages,
    .strip = Strip,
};

}  // namespace kit
