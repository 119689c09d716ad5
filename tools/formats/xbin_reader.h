// XBin (.XB): an 11-byte header ("XBIN", 1Ah, width and height as 16-bit
// words, font height, flags), an optional palette and font, then the cells,
// raw or run-length compressed. The tools draw with the VGA palette and the
// standard font: a file that carries a palette other than the VGA's, or any
// font, is refused with a message saying so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/common/cell_grid.h"

namespace art {

// The file's layout, which the writer shares.
namespace xbin {

constexpr std::string_view Signature = "XBIN\x1A";
constexpr std::size_t HeaderBytes = 11;
constexpr std::uint8_t HasPalette = 0x01, HasFont = 0x02, Compressed = 0x04, NonBlink = 0x08, FiveTwelve = 0x10;
constexpr int RunLength = 64;  // the longest run one count byte gives

// A run's count byte: the kind in bits 6-7, the length less one below.
enum RunKind : std::uint8_t { Literal = 0x00, SameCharacter = 0x40, SameAttribute = 0x80, SameCell = 0xC0 };

}  // namespace xbin

ImportedArt ImportXBin(std::string_view file, const std::string& fileName,
                       const ImportOptions& options = {});  // throws ArtError

}  // namespace art
