/*
 * Turns imported art into a page source once its size and attributes fit a page, taking over what
 * it can from an earlier page when one is given.
 */
#include "tools/art/page_import.h"

#include "tools/art/art_error.h"
#include "tools/art/colour_names.h"

namespace art {

PageSource PageFromImport(const ImportedArt& art, const std::string& fileName, bool hadSauce,
                          const std::optional<PageSource>& like) {
    // Checked first, as the loops below index a full page of cells.
    if (art.cells.width != PageWidth || art.cells.height != PageDepth) {
        throw ArtError(fileName, "the art is " + std::to_string(art.cells.width) + " x " + std::to_string(art.cells.height) +
                                     " cells; a page is 80 x 25");
    }
    for (int row = 0; row < PageDepth; ++row) {
        for (int column = 0; column < PageWidth; ++column) {
            if (art.cells.At(row, column).attribute & BlinkBit) {
                throw ArtError(fileName, "the cell in row " + std::to_string(row) + ", column " + std::to_string(column) +
                                             " blinks; no cell of a page may have the blink bit");
            }
        }
    }
    PageSource page;
    page.cells = art.cells;
    // Without a SAUCE record the art brings no facts of its own, so those of `like` are used if it
    // is given.
    page.info = hadSauce || !like ? art.info : like->info;
    page.legend = LegendForCells(page.cells, like ? like->legend : Legend{});
    return page;
}

}  // namespace art
