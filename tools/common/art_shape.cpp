#include "tools/common/art_shape.h"

#include <algorithm>
#include <cstdio>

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

int HighestFirstRow(int rows) { return std::max(1, rows - PageDepth + 1); }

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
    shaped.cells = CellGrid(std::max(width, PageWidth), PageDepth);  // blank cells: space, light grey on black
    for (int row = 0; row < PageDepth && first - 1 + row < height; ++row)
        for (int column = 0; column < width; ++column)
            shaped.cells.At(row, column) = art.cells.At(first - 1 + row, column);

    if (width < PageWidth)
        shaped.padding.push_back("the art is " + Count(width, "column", "columns") + " wide; " +
                                 SpanIs("column", width + 1, PageWidth) + " padded with blanks");
    if (height < PageDepth)
        shaped.padding.push_back("the art is " + Count(height, "row", "rows") + " tall; " +
                                 SpanIs("row", height + 1, PageDepth) + " padded with blanks");
    if (height > PageDepth) {
        std::string left;
        if (first > 1) left = Span("row", 1, first - 1);
        if (first + PageDepth - 1 < height)
            left += (left.empty() ? "" : " and ") + Span("row", first + PageDepth, height);
        shaped.losses.push_back("the art is " + Count(height, "row", "rows") + " tall; rows " + std::to_string(first) +
                                " to " + std::to_string(first + PageDepth - 1) + " are kept, " + left +
                                " left out (--rows chooses the first)");
    }

    if (art.ownFont) shaped.losses.push_back("the XBin file's own font is replaced by the VGA font");
    if (art.ownPalette) shaped.losses.push_back("the XBin file's own palette is replaced by the VGA palette");
    if (art.nineDots) shaped.losses.push_back("the SAUCE record asks for nine-dot letters; they are not kept");
    if (art.legacyAspect) shaped.losses.push_back("the SAUCE record asks for the legacy aspect ratio; it is not kept");
    if (const auto sauce = DecodeSauce(fileBytes); sauce && !VgaFontName(sauce->font))
        shaped.losses.push_back("the SAUCE record names the font '" + sauce->font + "'; the VGA font is used instead");
    return shaped;
}

std::string SaidLine(const std::string& where, const std::string& line) { return Printable(where + ": " + line); }

void SayLines(const std::string& where, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", SaidLine(where, line).c_str());
}

}  // namespace art
