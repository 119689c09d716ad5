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
// empty program (one blank page) until the tools write a real one.
#if defined(KIT_BLOCK_FILLED_AT_START)
std::uint8_t KitBlock[BlockBytes(MaxPages)];
#else
__attribute__((used)) std::uint8_t KitBlock[BlockBytes(MaxPages)] = {
    'S', 'T', 'R', 'I', 'P', ' ', 'V', 'I', 'E', 'W', 'E', 'R', ' ', 'K', 'I', 'T',
    LayoutVersion, 0,
    MaxPages & 0xFF, MaxPages >> 8,
    MaxStripWidth & 0xFF, MaxStripWidth >> 8,
    1, 0,    // one page
    80, 0,   // StripWidth
    1, 0,    // PanStep
    0, 0,    // MaxViewOffset
    0,       // flags
    0,       // no credit line
    // credit text
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    3, 'K', 'I', 'T', 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0,
    80,  // the one page's columns
};
#endif

extern const KitStorage Storage = {
    .block = KitBlock,
    .maxPages = MaxPages,
    .maxStripWidth = MaxStripWidth,
    .pageColumns = PageColumns,
    .workingPages = WorkingPages,
    .strip = Strip,
};

}  // namespace kit
