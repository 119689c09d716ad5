// The data block of a kit program: one reserved array in the program's data
// that holds everything a made program's ViewerConfig is built from. The
// art tools write it into a copy of the prebuilt kit program; the program
// reads it at start. Little-endian fields; freestanding, so the tools share
// the layout with the engine. Layout version 2:
//
//   offset  size  field
//   0       16    marker "STRIP VIEWER KIT", how the tools find the block
//   16      2     layout version (2)
//   18      2     capacity: the most pages the block holds, 1 to 255
//   20      4     capacity: the most cells of art the program holds
//   24      2     page count: pages across times pages down
//   26      2     pages down: the rows of the grid of pages
//   28      2     StripWidth: the art's columns, the pages across' columns
//   30      2     the art's rows, 25 or more: each row of pages gives 25
//                 rows but the last, which gives the rest
//   32      2     PanStep
//   34      2     MaxViewOffset (signed)
//   36      1     flags: bit 0, iCE colours (blink off for the run)
//   37      1     credit line length, 0 to 79
//   38      79    credit line, code page 437, zero-padded
//   117     1     program name length, 1 to 64
//   118     64    program name, ASCII, zero-padded
//   182     10    zero
//   192     cap   PageColumns, one byte a page across (capacity bytes)
//   then    4006  a page: the page records, row after row of the grid of
//                 pages, capacity of them
//
// The records past the page count need not be in a program's file: a .COM
// file ends after the records its art uses, and the program clears the rest
// of the block at start, as it clears .bss.
#pragma once

#include <cstdint>

#include "viewer/page_format.h"

namespace kit {

constexpr int MarkerBytes = 16;
constexpr char Marker[MarkerBytes + 1] = "STRIP VIEWER KIT";
constexpr int LayoutVersion = 2;

constexpr int VersionAt = 16;
constexpr int MaxPagesAt = 18;
constexpr int MaxCellsAt = 20;  // four bytes
constexpr int PageCountAt = 24;
constexpr int PagesDownAt = 26;
constexpr int StripWidthAt = 28;
constexpr int RowsAt = 30;
constexpr int PanStepAt = 32;
constexpr int MaxViewOffsetAt = 34;
constexpr int FlagsAt = 36;
constexpr int CreditAt = 37;  // a counted text: the length byte, then the characters
constexpr int CreditCapacity = 79;
constexpr int NameAt = 117;  // a counted text as well
constexpr int NameCapacity = 64;
constexpr int HeaderBytes = 192;
constexpr int PageColumnsAt = HeaderBytes;
static_assert(CreditAt + 1 + CreditCapacity == NameAt && NameAt + 1 + NameCapacity <= HeaderBytes,
              "the header's fields follow one another");

constexpr std::uint8_t IceColoursFlag = 0x01;

constexpr long RecordsAt(long maxPages) { return PageColumnsAt + maxPages; }
constexpr long BlockBytes(long maxPages) { return RecordsAt(maxPages) + maxPages * viewer::PageRecordBytes; }
// The bytes of a block up to the end of its used records.
constexpr long UsedBlockBytes(long maxPages, long pageCount) {
    return RecordsAt(maxPages) + pageCount * viewer::PageRecordBytes;
}

// The most pages any kit program holds: a ViewerConfig counts its pages in
// a byte.
constexpr int MostPages = 255;
// The cells of one page.
constexpr long PageCells = viewer::PageWidth * viewer::PageDepth;

}  // namespace kit
