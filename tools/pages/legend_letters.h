// Chooses the colour letters of a legend: the ones a person already gave,
// else for a colour on black the letter of its foreground, else the next
// free letter that names no colour, so that a "b" always reads "blue".
#pragma once

#include "tools/pages/page_source.h"

namespace art {

// A legend for the cells: the letters of `preferred` for the attributes it
// knows, in its order, then new letters for the rest; letters no cell uses
// are left out.
Legend LegendForCells(const CellGrid& cells, const Legend& preferred);

}  // namespace art
