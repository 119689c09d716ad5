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

struct ViewerConfig {
    const std::uint8_t* pageRecords;  // pageCount records of PageRecordBytes, in strip order
    std::uint8_t pageCount;
    const std::uint8_t* pageColumns;  // columns each page gives the strip, from its column 0
    std::uint16_t stripWidth;         // sum of pageColumns
    std::int16_t panStep;
    std::int16_t maxViewOffset;
    const std::uint8_t* creditLine;  // counted: length byte, then the text
    // Made programs of art with bright backgrounds turn the adapter's blink
    // off for the run; the shipped programs never do.
    bool iceColours;
    // The program's static storage: one working page per record, and the
    // strip of ViewRows rows of 2 * stripWidth bytes.
    std::uint8_t (*workingPages)[PageBytes];
    std::uint8_t* strip;
};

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
