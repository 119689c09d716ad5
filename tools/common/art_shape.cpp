/*
 * Fits decoded art to the sizes the tools work with, and puts into words what was added and what
 * was lost. One path gives a window of at most 25 rows for a single page, the other keeps all rows
 * or a chosen band; both copy the rows through one helper that pads with blanks. Both start from
 * the reader's own notes and losses and add to them, keeping harmless padding apart from losses so
 * that a caller can refuse only the latter. Callers print the lines themselves.
 */
#include "tools/common/art_shape.h"

#include <algorithm>
#include <cstdio>

#include "tools/common/art_limits.h"
#include "tools/common/command_line.h"
#include "tools/formats/sauce.h"

namespace art {

namespace {

std::string Count(int value, const char* one, const char* many) {
    return std::to_string(value) + " " + (value == 1 ? one : many);
}

std::string Span(const char* what, int first, int last) {
    return first == last ? std::string(what) + " " + std::to_string(first)
                         : std::string(what) + "s " + std::to_string(first) + " to " + std::to_string(last);
}

// "row 25 is", "rows 3 to 25 are".
std::string SpanIs(const char* what, int first, int last) {
    return Span(what, first, last) + (first == last ? " is" : " are");
}

// SAUCE font names that mean the VGA's own 8 x 16 code page 437 font.
bool VgaFontName(const std::string& font) { return font.empty() || font == "IBM VGA" || font == "IBM VGA 437"; }

}  // namespace

// The last first row that still fills a page: 60 rows give 36, for rows 36 to 60. Art shorter than
// a page gives 1.
int HighestFirstRow(int rows) { return std::max(1, rows - PageDepth + 1); }

namespace {

// What the programs do not follow, whatever rows are kept.
void AddLookLosses(const ImportedArt& art, const std::string& fileBytes, std::vector<std::string>& losses) {
    if (art.ownFont) losses.push_back("the XBin file's own font is replaced by the VGA font");
    if (art.ownPalette) losses.push_back("the XBin file's own palette is replaced by the VGA palette");
    if (art.nineDots) losses.push_back("the SAUCE record asks for nine-dot letters; they are not kept");
    if (art.legacyAspect) losses.push_back("the SAUCE record asks for the legacy aspect ratio; it is not kept");
    // A file without a SAUCE record names no font, so nothing is added for it.
    if (const auto sauce = DecodeSauce(fileBytes); sauce && !VgaFontName(sauce->font))
        losses.push_back("the SAUCE record names the font '" + sauce->font + "'; the VGA font is used instead");
}

// The art's rows first to last (1-based) from the top, padded with blanks
// to at least 80 columns and 25 rows.
CellGrid RowsOf(const ImportedArt& art, int first, int last) {
    // The callers have checked the range, so every row read below is in the art. Rows 26 to 50
    // give 25 kept rows, and row 0 of the result comes from row index 25.
    const int kept = last - first + 1;
    // The new grid is never smaller than the part copied. Cells beyond that part keep their
    // initial blanks, which is all the padding there is.
    CellGrid cells(std::max(art.cells.width, PageWidth), std::max(kept, PageDepth));  // blanks: space, grey on black
    for (int row = 0; row < kept; ++row)
        for (int column = 0; column < art.cells.width; ++column)
            cells.At(row, column) = art.cells.At(first - 1 + row, column);
    return cells;
}

void AddColumnPadding(int width, std::vector<std::string>& padding) {
    if (width < PageWidth)
        padding.push_back("the art is " + Count(width, "column", "columns") + " wide; " +
                          SpanIs("column", width + 1, PageWidth) + " padded with blanks");
}

// Rows 1 to first - 1 and last + 1 to height, as words.
std::string RowsLeftOut(int first, int last, int height) {
    // For rows 26 to 50 of 100 this gives "rows 1 to 25 and rows 51 to 100". It is empty if
    // nothing is left out, so the callers use it only when something is.
    std::string left;
    if (first > 1) left = Span("row", 1, first - 1);
    if (last < height) left += (left.empty() ? "" : " and ") + Span("row", last + 1, height);
    return left;
}

}  // namespace

// Makes the art one page tall, starting at the chosen row. Width is only ever raised: art wider
// than a page comes back at its full width, and the caller must cut it and report the loss.
ShapedArt ShapeArt(const ImportedArt& art, std::optional<int> firstRow, const std::string& fileBytes) {
    const int width = art.cells.width;
    const int height = art.cells.height;
    const int highest = HighestFirstRow(height);
    const int first = firstRow.value_or(1);
    if (first < 1 || first > highest) {
        throw UsageError("--rows must be 1" + (highest > 1 ? " to " + std::to_string(highest) : std::string()) +
                         " for this art (it is " + Count(height, "row", "rows") + " tall), not " +
                         std::to_string(first));
    }

    ShapedArt shaped;
    shaped.padding = art.notes;
    shaped.losses = art.losses;
    // The min matters for short art: 10 rows end at row 10, and RowsOf fills rows 11 to 25.
    shaped.cells = RowsOf(art, first, std::min(height, first + PageDepth - 1));
    AddColumnPadding(width, shaped.padding);
    if (height < PageDepth)
        shaped.padding.push_back("the art is " + Count(height, "row", "rows") + " tall; " +
                                 SpanIs("row", height + 1, PageDepth) + " padded with blanks");
    // Taller art has a full page from any `first` that passed the check above, so the last row
    // named here is in the art.
    if (height > PageDepth)
        shaped.losses.push_back("the art is " + Count(height, "row", "rows") + " tall; rows " + std::to_string(first) +
                                " to " + std::to_string(first + PageDepth - 1) + " are kept, " +
                                RowsLeftOut(first, first + PageDepth - 1, height) +
                                " left out (--rows chooses the first)");
    AddLookLosses(art, fileBytes, shaped.losses);
    return shaped;
}

// Reads "10" as a band open at its end and "10-20" as a closed one. Only the numbers' own range is
// checked: "20-10" is accepted here and refused by ShapeArtRows, which knows the height.
std::optional<RowBand> ParseRowBand(const std::string& text) {
    const std::size_t dash = text.find('-');
    // Without a dash `dash` is npos, and substr then takes the whole text.
    const auto first = WholeNumber(text.substr(0, dash), 1, MaxArtRows);
    if (!first) return std::nullopt;
    RowBand band{static_cast<int>(*first), std::nullopt};
    if (dash == std::string::npos) return band;
    const auto last = WholeNumber(text.substr(dash + 1), 1, MaxArtRows);
    if (!last) return std::nullopt;
    band.last = static_cast<int>(*last);
    return band;
}

// Keeps all the rows asked for, however many, where ShapeArt stops at one page. No band means the
// whole art.
ShapedArt ShapeArtRows(const ImportedArt& art, std::optional<RowBand> band, const std::string& fileBytes) {
    const int width = art.cells.width;
    const int height = art.cells.height;
    const int first = band ? band->first : 1;
    // A band without a last row runs to the end: "--rows 30" on art of 100 rows keeps 71.
    const int last = band && band->last ? *band->last : height;
    if (first < 1 || first > last || last > height) {
        throw UsageError("--rows must be FIRST or FIRST-LAST with 1 <= FIRST <= LAST <= " + std::to_string(height) +
                         " for this art (it is " + Count(height, "row", "rows") + " tall), not " +
                         std::to_string(first) + (band && band->last ? "-" + std::to_string(*band->last) : ""));
    }

    ShapedArt shaped;
    shaped.padding = art.notes;
    shaped.losses = art.losses;
    shaped.cells = RowsOf(art, first, last);
    AddColumnPadding(width, shaped.padding);
    const int kept = last - first + 1;
    if (kept < PageDepth) {
        // A band is described by its place in the art, but the padding by its place in the result:
        // rows 3 to 7 of a taller piece give "rows 3 to 7 are 5 rows; rows 6 to 25 are padded with
        // blanks".
        const std::string which = kept == height ? "the art is " + Count(height, "row", "rows") + " tall"
                                                 : SpanIs("row", first, last) + " " + Count(kept, "row", "rows");
        shaped.padding.push_back(which + "; " + SpanIs("row", kept + 1, PageDepth) + " padded with blanks");
    }
    // Not an alternative to the test above: a short band of tall art is both padded and a loss.
    if (kept < height)
        shaped.losses.push_back("the art is " + Count(height, "row", "rows") + " tall; " + SpanIs("row", first, last) +
                                " kept, " + RowsLeftOut(first, last, height) + " left out (--rows chooses them)");
    AddLookLosses(art, fileBytes, shaped.losses);
    return shaped;
}

// The file name goes through Printable together with the text, as it comes from outside just as
// the art's own words do.
std::string SaidLine(const std::string& where, const std::string& line) { return Printable(where + ": " + line); }

void SayLines(const std::string& where, const std::vector<std::string>& lines) {
    // Printed to standard error, which keeps standard output free for a file sent to "-". The text
    // goes in through "%s", so a percent sign in a file name is printed as it is.
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", SaidLine(where, line).c_str());
}

}  // namespace art
