// The strip as the programs build it, and a view of it or of art of any
// shape.
#pragma once

#include "tools/common/cell_grid.h"
#include "tools/pages/strip_list.h"

namespace art {

// The pages side by side, each giving its left `columns` columns.
CellGrid ComposeStrip(const Strip& strip);

// The 80 x 25 window of a strip whose leftmost column is `offset`.
CellGrid ViewOfStrip(const CellGrid& strip, int offset);
// The 80 x 25 window of art of any shape at a row and a column offset;
// blanks past the art.
CellGrid ViewOfArt(const CellGrid& art, int rowOffset, int columnOffset);

}  // namespace art
