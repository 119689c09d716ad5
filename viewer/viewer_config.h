// What tells the two programs apart, fixed when a program is built, and the
// helpers that make it at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "viewer/page_format.h"

namespace viewer {

// The view: the 80 columns of a text screen row over the strip's rows, which
// are the pages' rows.
constexpr int ScreenRowBytes = PageRowBytes;
constexpr int ViewRows = PageDepth;

// A strip is one row of pages, 25 rows of art, and pans; the made programs'
// art may also be a grid of pages, taller than the screen, and scrolls. The
// shipped programs' configurations leave pageRows and rows 0: a strip.
struct ViewerConfig {
    const std::uint8_t* pageRecords;  // pageCount records of PageRecordBytes, in strip order
    std::uint8_t pageCount;
    // Rows of pages in a grid of pages, given row after row, each row
    // pageCount / pageRows pages across; 0 (or 1) for a strip.
    std::uint8_t pageRows;
    const std::uint8_t* pageColumns;  // columns each page across gives the strip, from its column 0
    std::uint16_t stripWidth;         // sum of pageColumns
    std::int16_t panStep;
    std::int16_t maxViewOffset;
    // The art's rows when it is taller than the screen: every row of pages
    // gives 25 but the last, which gives the rest (so at most 25 * pageRows
    // rows); 0 (or up to 25) for 25 rows.
    std::uint16_t rows;
    const std::uint8_t* creditLine;  // counted: length byte, then the text
    // Made programs of art with bright backgrounds turn the adapter's blink
    // off for the run; the shipped programs never do.
    bool iceColours;
    // The program's static storage: one working page per record, and the
    // strip of ViewRows (or rows) rows of 2 * stripWidth bytes.
    std::uint8_t (*workingPages)[PageBytes];
    std::uint8_t* strip;
};

// The rows of the art a configuration describes: 25, or more for art taller
// than the screen.
constexpr int ArtRowsOf(const ViewerConfig& config) { return config.rows > ViewRows ? config.rows : ViewRows; }
// The pages across a row of pages, and the rows of pages.
constexpr int PageRowsOf(const ViewerConfig& config) { return config.pageRows > 1 ? config.pageRows : 1; }
constexpr int PagesAcrossOf(const ViewerConfig& config) { return config.pageCount / PageRowsOf(config); }
// The highest row offset of the view: 0 for art of 25 rows.
constexpr int MaxRowOffsetOf(const ViewerConfig& config) { return ArtRowsOf(config) - ViewRows; }

// The width of a strip made of pages giving these column counts.
template <std::size_t N>
constexpr int StripWidthOf(const std::uint8_t (&pageColumns)[N]) {
    int sum = 0;
    for (std::uint8_t columns : pageColumns) sum += columns;
    return sum;
}

// A counted string (length byte, then the characters) made from a literal.
template <std::size_t N>
struct CountedText {
    static_assert(N >= 1 && N - 1 <= 255, "a counted text holds at most 255 characters");
    std::uint8_t bytes[N];
};

template <std::size_t N>
constexpr CountedText<N> MakeCountedText(const char (&text)[N]) {
    CountedText<N> counted{};
    counted.bytes[0] = static_cast<std::uint8_t>(N - 1);
    for (std::size_t i = 0; i + 1 < N; ++i) counted.bytes[i + 1] = static_cast<std::uint8_t>(text[i]);
    return counted;
}

}  // namespace viewer
