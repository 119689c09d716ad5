// A kit executable's storage: its data block, as large as the most pages it
// takes, and the working pages and strip of that size. Compiled once per
// kit executable with its capacity:
//   KIT_MAX_PAGES, KIT_MAX_STRIP_WIDTH  the capacity
//   KIT_BLOCK_FILLED_AT_START           the block is reserved storage that the
//                                       host fills before the program starts
//                                       (the browser page), not file data
#include "programs/kit/kit_program.h"

#ifndef KIT_MAX_PAGES
#error "KIT_MAX_PAGES must name the kit program's capacity"
#endif
#ifndef KIT_MAX_STRIP_WIDTH
#define KIT_MAX_STRIP_WIDTH (KIT_MAX_PAGES * 80)
#endif

namespace kit {

namespace {

constexpr int MaxPages = KIT_MAX_PAGES;
constexpr int MaxStripWidth = KIT_MAX_STRIP_WIDTH;
static_assert(MaxPages >= 1 && MaxPages <= MostPages, "a kit program holds 1 to 99 pages");
static_assert(MaxStripWidth >= viewer::PageWidth && MaxStripWidth <= MaxPages * viewer::PageWidth,
              "the widest strip fits the pages");

std::uint8_t PageColumns[MaxPages];
std::uint8_t WorkingPages[MaxPages][viewer::PageBytes];
std::uint8_t Strip[viewer::ViewRows * 2 * MaxStripWidth];

}  // namespace

// The block as built: the marker and capacity the tools look for, and an
// empty program (one blank page of 80 columns, named KIT) until the tools
// write a real one. Only the header and the first page's columns are set;
// the rest of the block is zeros.
#if defined(KIT_BLOCK_FILLED_AT_START)
std::uint8_t KitBlock[BlockBytes(MaxPages)];
std::uint8_t* const Block = KitBlock;
#else
struct InitialBlock {
    std::uint8_t bytes[BlockBytes(MaxPages)];
};

constexpr void PutWord(InitialBlock& block, int at, int value) {
    block.bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    block.bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr InitialBlock MakeInitialBlock() {
    InitialBlock block{};
    for (int i = 0; i < MarkerBytes; ++i) block.bytes[i] = static_cast<std::uint8_t>(Marker[i]);
    PutWord(block, VersionAt, LayoutVersion);
    PutWord(block, MaxPagesAt, MaxPages);
    PutWord(block, MaxStripWidthAt, MaxStripWidth);
    PutWord(block, PageCountAt, 1);
    PutWord(block, StripWidthAt, viewer::PageWidth);
    PutWord(block, PanStepAt, 1);
    PutWord(block, MaxViewOffsetAt, 0);
    constexpr char Name[] = "KIT";
    block.bytes[NameAt] = sizeof Name - 1;
    for (int i = 0; i < static_cast<int>(sizeof Name) - 1; ++i)
        block.bytes[NameAt + 1 + i] = static_cast<std::uint8_t>(Name[i]);
    block.bytes[PageColumnsAt] = viewer::PageWidth;  // the one page's columns
    return block;
}

__attribute__((used)) constinit InitialBlock KitBlock = MakeInitialBlock();
std::uint8_t* const Block = KitBlock.bytes;
#endif

extern const KitStorage Storage = {
    .block = Block,
    .maxPages = MaxPages,
    .maxStripWidth = MaxStripWidth,
    .pageColumns = PageColumns,
    .workingPages = WorkingPages,
    .strip = Strip,
};

}  // namespace kit
