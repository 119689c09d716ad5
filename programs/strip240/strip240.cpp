/*
 * Binds the shared viewer to a strip of three 80-column pages. Constants are checked against each
 * other at compile time, the buffers have static storage, and Strip240Config gathers them all for
 * the one call to RunViewer.
 */
#include "programs/strip240/strip240.h"

#include "programs/strip240/page_records.h"
#include "viewer/viewer.h"

namespace {

using namespace viewer;

constexpr std::uint8_t PageColumns[Strip240PageCount] = {80, 80, 80};
constexpr std::uint16_t StripWidth = 240;
constexpr std::int16_t PanStep = 2;
// At offset 159 an 80-column view covers columns 159 to 238 of 0 to 239.
constexpr std::int16_t MaxViewOffset = StripWidth - 81;  // 159: the strip's last column never shows
constexpr auto CreditLine = MakeCountedText("THiZ VaNTiLORE WUZ CoDED BY QuiNDAX - ANSi BY QuiNDAX");

static_assert(StripWidthOf(PageColumns) == StripWidth, "the strip is as wide as its pages' columns");
static_assert(MaxViewOffset == 159, "highest view offset");

std::uint8_t WorkingPages[Strip240PageCount][PageBytes];
// Two bytes a cell make 480 bytes for each strip row.
std::uint8_t Strip[ViewRows * 2 * StripWidth];

}  // namespace

const viewer::ViewerConfig Strip240Config = {
    .pageRecords = Strip240PageRecords,
    .pageCount = Strip240PageCount,
    .pageRows = 0,  // a strip: one row of pages, 25 rows
    .pageColumns = PageColumns,
    .stripWidth = StripWidth,
    .panStep = PanStep,
    .maxViewOffset = MaxViewOffset,
    .rows = 0,
    .creditLine = CreditLine.bytes,
    .iceColours = false,
    .workingPages = WorkingPages,
    .strip = Strip,
};

void Strip240Main() { viewer::RunViewer(Strip240Config); }
