// Art of any shape brought to what a program shows: 25 rows and at least 80
// columns. Narrower or shorter art is padded with blank cells (a space,
// light grey on black); taller art gives the 25 rows from a first row the
// user chooses. What is padded is said; what cannot be kept (rows left out,
// display settings of the SAUCE record or the XBin file that the programs
// do not follow, and what the reader could not keep) is a loss, said one
// line each; the reader's notes are said as padding is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/common/cell_grid.h"

namespace art {

struct ShapedArt {
    CellGrid cells;                    // 25 rows, at least 80 columns
    std::vector<std::string> padding;  // said, no loss
    std::vector<std::string> losses;   // what is left out or not followed
};

// The highest first row (1-based) art of this many rows can start from.
int HighestFirstRow(int rows);

// The art as 25 rows from `firstRow` (1-based; nothing: 1), padded to at
// least 80 columns. Throws UsageError when firstRow is outside 1 to
// HighestFirstRow. `fileBytes` is the art file as read (empty for art that
// came from no file), whose SAUCE record's font is checked.
ShapedArt ShapeArt(const ImportedArt& art, std::optional<int> firstRow, const std::string& fileBytes);

// Each line said on standard error, "<where>: <line>" (SaidLine: the line as said).
std::string SaidLine(const std::string& where, const std::string& line);
void SayLines(const std::string& where, const std::vector<std::string>& lines);

}  // namespace art
