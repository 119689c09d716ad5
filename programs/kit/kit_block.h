// The data block of a kit program: one reserved array in the program's data
// that holds everything a made program's ViewerConfig is built from. The
// art tools write it into a copy of the prebuilt kit program; the program
// reads it at start. Little-endian 16-bit fields; freestanding, so the tools
// share the layout with the engine.
//
//   offset  size  field
//   0       16    marker "STRIP VIEWER KIT", how the tools find the block
//   16      2     layout version (1)
//   18      2     capacity: the most pages the block holds
//   20      2     capacity: the widest strip the program holds, in columns
//   22      2     page count
//   24      2     StripWidth
//   26      2     PanStep
//   28      2     MaxViewOffset (signed)
//   30      1     flags: bit 0, iCE colours (blink off for the run)
//   31      1     credit line length, 0 to 79
//   32      80    credit line, code page 437, zero-padded
//   112     1     program name length, 1 to 8
//   113     8     program name, ASCII, zero-padded
//   121     7     zero
//   128     cap   PageColumns, one byte a page (capacity bytes)
//   then    4006 a page: the page records, capacity of them
#pragma once

#include <cstdint>

#include "viewer/page_format.h"

namespace kit {

constexpr int MarkerBytes = 16;
constexpr char Marker[MarkerBytes + 1] = "STRIP VIEWER KIT";
constexpr int LayoutVersion = 1;

constexpr int VersionAt = 16;
constexpr int MaxPagesAt = 18;
constexpr int MaxStripWidthAt = 20;
constexpr int PageCountAt = 22;
constexpr int StripWidthAt = 24;
constexpr int PanStepAt = 26;
constexpr int MaxViewOffsetAt = 28;
constexpr int FlagsAt = 30;
constexpr int CreditAt = 31;  // a counted text: the length byte, then the characters
constexpr int CreditCapacity = 79;
constexpr int NameAt = 112;  // a counted text as well
constexpr int NameCapacity = 8;
constexpr int HeaderBytes = 128;
constexpr int PageColumnsAt = HeaderBytes;

constexpr std::uint8_t IceColoursFlag = 0x01;

constexpr long RecordsAt(long maxPages) { return PageColumnsAt + maxPages; }
constexpr long BlockBytes(long maxPages) { return RecordsAt(maxPages) + maxPages * viewer::PageRecordBytes; }

// The highest number of pages any kit program holds (a strip list's limit).
constexpr int MostPages = 99;

}  // namespace kit
