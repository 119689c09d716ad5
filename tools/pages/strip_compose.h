// The strip as the programs build it, and a view of it.
#pragma once

#include "tools/common/cell_grid.h"
#include "tools/pages/strip_list.h"

namespace art {

// The pages side by side, each giving its left `columns` columns.
CellGrid ComposeStrip(const Strip& strip);

// The 80 x 25 window of a strip whose leftmost column is `offset`.
CellGrid ViewOfStrip(const CellGrid& strip, int offset);

}  // namespace art
