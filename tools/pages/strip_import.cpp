/*
 * Cuts strip-wide art back into pages, the reverse of ComposeStrip. The size must match the sum of
 * the listed columns; a running start column then gives each page its share. A bad cell in any
 * page throws, so the caller gets all the pages or none.
 */
#include "tools/pages/strip_import.h"

#include "tools/common/art_error.h"
#include "tools/common/colour_names.h"
#include "tools/pages/legend_letters.h"
#include "tools/pages/page_import.h"

namespace art {

std::vector<PageSource> PagesFromStripArt(const Strip& strip, const ImportedArt& art, const std::string& artName) {
    int width = 0;
    for (const StripPage& page : strip.list.pages) width += page.columns;
    if (art.cells.width != width || art.cells.height != PageDepth) {
        throw ArtError(artName, "the art is " + std::to_string(art.cells.width) + " x " +
                                    std::to_string(art.cells.height) + " cells; the strip of " + strip.list.file +
                                    " is " + std::to_string(width) + " x 25");
    }
    std::vector<PageSource> pages;
    int start = 0;
    for (std::size_t p = 0; p < strip.pages.size(); ++p) {
        // Starting from a copy keeps the SAUCE facts and the columns the page does not give to the
        // strip.
        PageSource page = strip.pages[p];
        for (int row = 0; row < PageDepth; ++row) {
            for (int column = 0; column < strip.list.pages[p].columns; ++column) {
                const Cell cell = art.cells.At(row, start + column);
                if (cell.attribute & BlinkBit) {
                    // The column named is the one in the wide art, not in the page.
                    throw ArtError(artName, Bit7Refusal(row, start + column, art.iceColours));
                }
                page.cells.At(row, column) = cell;
            }
        }
        // Chosen once the cells are in place, as it must cover both the new and the kept columns.
        page.legend = LegendForCells(page.cells, page.legend);
        pages.push_back(page);
        start += strip.list.pages[p].columns;
    }
    return pages;
}

}  // namespace art
