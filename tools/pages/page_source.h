// One page of art as its source file holds it: the SAUCE facts, the cells,
// and the colour letters of its legend in the order they are listed.
//
// The file, line by line (see programs/ART-FORMAT.md):
//   title: <text>    author: <text>    group: <text>    date: CCYYMMDD
//   glyphs:   then 25 rows of exactly 80 characters
//   legend:   then lines "<letter> = <colour> on <colour>"
//   colours:  then 25 rows of exactly 80 colour letters
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/cell_grid.h"

namespace art {

// The glyph layer writes character 00h as this symbol: a text file cannot
// carry U+0000 well, and the symbol is no code page 437 character.
constexpr char32_t NullCellSymbol = U'\u2400';

using Legend = std::vector<std::pair<char32_t, std::uint8_t>>;  // letter, attribute

struct PageSource {
    ArtInfo info;
    CellGrid cells{PageWidth, PageDepth};
    Legend legend;
};

}  // namespace art
