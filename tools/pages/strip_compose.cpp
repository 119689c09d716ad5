/*
 * Copies cells between grids: the left columns of each page into one wide strip, and 80 x 25
 * windows out of a grid of any size.
 */
#include "tools/pages/strip_compose.h"

namespace art {

CellGrid ComposeStrip(const Strip& strip) {
    int width = 0;
    // The grid is sized before any copying. Pages giving 80 and 40 columns make it 120 wide, and
    // the second starts at column 80.
    for (const StripPage& page : strip.list.pages) width += page.columns;
    CellGrid grid(width, PageDepth);
    int start = 0;
    for (std::size_t p = 0; p < strip.pages.size(); ++p) {
        for (int row = 0; row < PageDepth; ++row) {
            for (int column = 0; column < strip.list.pages[p].columns; ++column) {
                grid.At(row, start + column) = strip.pages[p].cells.At(row, column);
            }
        }
        start += strip.list.pages[p].columns;
    }
    return grid;
}

CellGrid ViewOfArt(const CellGrid& art, int rowOffset, int columnOffset) {
    CellGrid view(PageWidth, PageDepth);
    for (int row = 0; row < PageDepth; ++row) {
        for (int column = 0; column < PageWidth; ++column) {
            // Offsets may be negative: a column offset of -2 leaves two blank columns before the
            // art's first.
            const int y = rowOffset + row;
            const int x = columnOffset + column;
            view.At(row, column) =
                y >= 0 && y < art.height && x >= 0 && x < art.width ? art.At(y, x) : Cell{0x20, 0x00};
        }
    }
    return view;
}

CellGrid ViewOfStrip(const CellGrid& strip, int offset) { return ViewOfArt(strip, 0, offset); }

}  // namespace art
