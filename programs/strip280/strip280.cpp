/*
 * Binds the shared viewer to a strip whose fourth page is only half as wide as the others. Widths
 * and scroll limit are checked at compile time, and Strip280Config passes them with the static
 * buffers to RunViewer.
 */
#include "programs/strip280/strip280.h"

#include "programs/strip280/page_records.h"
#include "viewer/viewer.h"

namespace {

using namespace viewer;

// These must add up to StripWidth: 3 * 80 + 40 = 280.
constexpr std::uint8_t PageColumns[Strip280PageCount] = {80, 80, 80, 40};
constexpr std::uint16_t StripWidth = 280;
constexpr std::int16_t PanStep = 1;
// At offset 199 an 80-column view covers columns 199 to 278 of 0 to 279.
constexpr std::int16_t MaxViewOffset = StripWidth - 81;  // 199: the strip's last column never shows
constexpr auto CreditLine = MakeCountedText("THiZ VaNTiLORE WUZ CoDED BY QuiNDAX - ANSi BY QuiNDAX");

static_assert(StripWidthOf(PageColumns) == StripWidth, "the strip is as wide as its pages' columns");
static_assert(MaxViewOffset == 199, "highest view offset");

std::uint8_t WorkingPages[Strip280PageCount][PageBytes];
std::uint8_t Strip[ViewRows * 2 * StripWidth];

}  // namespace

const viewer::ViewerConfig Strip280Config = {
    .pageRecords = Strip280PageRecords,
    .pageCount = Strip280PageCount,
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

void Strip280Main() { viewer::RunViewer(Strip280Config); }
