// Text-mode cells (character, attribute) in rows: a page, a strip, a view or
// a piece of art read from a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/page_format.h"

namespace art {

using viewer::PageDepth;
using viewer::PageWidth;

struct Cell {
    std::uint8_t character = 0x20;
    std::uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

struct CellGrid {
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;  // row-major

    CellGrid() = default;
    CellGrid(int columns, int rows) : width(columns), height(rows), cells(static_cast<std::size_t>(columns) * rows) {}
    Cell& At(int row, int column) { return cells[static_cast<std::size_t>(row) * width + column]; }
    const Cell& At(int row, int column) const { return cells[static_cast<std::size_t>(row) * width + column]; }
    bool operator==(const CellGrid&) const = default;
};

// What a SAUCE record says about a piece of art, and what a page source heads with.
struct ArtInfo {
    std::string title;   // at most 35 characters
    std::string author;  // at most 20
    std::string group;   // at most 20
    std::string date;    // CCYYMMDD
    bool operator==(const ArtInfo&) const = default;
};

// Art as a file brought it in. With iCE colours, bit 7 of an attribute is a
// bright background rather than blink (the cells are the same bytes); the
// SAUCE record may also ask for nine-dot letters and the legacy aspect (the
// picture stretched as a 4:3 monitor shows it).
struct ImportedArt {
    CellGrid cells;
    ArtInfo info;
    bool iceColours = false;
    bool nineDots = false;
    bool legacyAspect = false;
    // An XBin file's own font or palette, taken in only where the VGA ones
    // may replace them (ImportOptions::replaceLooks).
    bool ownFont = false;
    bool ownPalette = false;
    std::vector<std::string> comments;  // SAUCE comment lines, UTF-8, trailing blanks cut
    // Lines the reader says: notes (the width a .BIN without SAUCE is taken
    // at) and losses (colours taken as the nearest VGA colour, sequences a
    // cell cannot hold skipped, one line a kind with how many).
    std::vector<std::string> notes;
    std::vector<std::string> losses;
};

// How art files are taken in: by default an XBin file with its own font or
// palette is refused; with replaceLooks its cells come in and the VGA font
// and palette stand in (ownFont, ownPalette say so). With strict, what the
// .ANS reader would lose (a colour taken as the nearest, a sequence skipped)
// is refused at the first, by its byte offset. width: the width of a .BIN
// file without SAUCE (0: 160 columns).
struct ImportOptions {
    bool replaceLooks = false;
    bool strict = false;
    int width = 0;
};

}  // namespace art
