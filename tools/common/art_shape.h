// Art of any shape brought to what a program shows: at least 80 columns and
// 25 rows. Narrower or shorter art is padded with blank cells (a space,
// light grey on black). Of taller art a page (artc import) takes the 25 rows
// from a first row the user chooses; a made program keeps every row, or the
// band of rows the user chooses. What is padded is said; what cannot be kept
// (rows left out, display settings of the SAUCE record or the XBin file
// that the programs do not follow, and what the reader could not keep) is a
// loss, said one line each; the reader's notes are said as padding is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/common/cell_grid.h"

namespace art {

struct ShapedArt {
    CellGrid cells;                    // at least 80 columns and 25 rows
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

// Rows first to last, 1-based; no last: to the art's last row.
struct RowBand {
    int first = 1;
    std::optional<int> last;
};
// "FIRST" or "FIRST-LAST", whole numbers from 1; nothing for other text.
std::optional<RowBand> ParseRowBand(const std::string& text);

// The art's rows in `band` (nothing: every row), padded to at least 80
// columns and 25 rows. Throws UsageError when the band does not lie within
// the art's rows.
ShapedArt ShapeArtRows(const ImportedArt& art, std::optional<RowBand> band, const std::string& fileBytes);

// Each line said on standard error, "<where>: <line>" (SaidLine: the line as said).
std::string SaidLine(const std::string& where, const std::string& line);
void SayLines(const std::string& where, const std::vector<std::string>& lines);

}  // namespace art
