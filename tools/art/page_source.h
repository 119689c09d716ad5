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
#include <string_view>
#include <utility>
#include <vector>

#include "tools/art/cell_grid.h"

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

// Throws ArtError "file:line:column: what is wrong" for a bad source.
PageSource ParsePageSource(std::string_view text, const std::string& fileName);

// The source text of a page; the legend is used as it stands and must hold a
// letter for every attribute of the cells.
std::string WritePageSource(const PageSource& page);

// A legend for the cells: the letters of `preferred` for the attributes it
// knows, in its order, then new letters for the rest; letters no cell uses
// are left out.
Legend LegendForCells(const CellGrid& cells, const Legend& preferred);

}  // namespace art
