/*
 * Turns an 80 x 25 piece of imported art into a page source, or throws at the first thing a page
 * cannot hold. The size is checked first, then bit 7 of each attribute, and only then are the
 * cells copied, the SAUCE text made readable and a legend chosen to fit the cells.
 */
#include "tools/pages/page_import.h"

#include "tools/common/art_error.h"
#include "tools/common/colour_names.h"
#include "tools/pages/legend_letters.h"

namespace art {

namespace {

// SAUCE fields from other tools may hold control bytes, or a date that is
// not CCYYMMDD; the page source needs fields it can read back.
ArtInfo ReadableInfo(ArtInfo info) {
    // Each control byte becomes a space in place, so no field changes its length.
    for (std::string* field : {&info.title, &info.author, &info.group, &info.date}) {
        for (char& c : *field) {
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        }
    }
    bool digits = info.date.size() == 8;
    for (char c : info.date) digits = digits && c >= '0' && c <= '9';
    // Eight zeros pass the digit test of ReadInfoField, so the written page can be read again.
    if (!digits) info.date = "00000000";
    return info;
}

}  // namespace

std::string Bit7Refusal(int row, int column, bool iceColours) {
    const std::string cell = "the cell in row " + std::to_string(row) + ", column " + std::to_string(column);
    if (iceColours)
        return cell + " has a bright background (iCE colours); a page's backgrounds are the first eight colours";
    return cell + " blinks; no cell of a page may have the blink bit";
}

PageSource PageFromImport(const ImportedArt& art, const std::string& fileName, bool hadSauce,
                          const std::optional<PageSource>& like) {
    // This comes before the loop below, which reads 80 x 25 cells whatever the art's size.
    if (art.cells.width != PageWidth || art.cells.height != PageDepth) {
        throw ArtError(fileName, "the art is " + std::to_string(art.cells.width) + " x " +
                                     std::to_string(art.cells.height) + " cells; a page is 80 x 25");
    }
    for (int row = 0; row < PageDepth; ++row) {
        for (int column = 0; column < PageWidth; ++column) {
            if (art.cells.At(row, column).attribute & BlinkBit) {
                throw ArtError(fileName, Bit7Refusal(row, column, art.iceColours));
            }
        }
    }
    PageSource page;
    page.cells = art.cells;
    // `like` is read only when it is there: with no record and no earlier page, the art's own info
    // is used.
    page.info = ReadableInfo(hadSauce || !like ? art.info : like->info);
    page.legend = LegendForCells(page.cells, like ? like->legend : Legend{});
    return page;
}

}  // namespace art
