// The kit image: a kit program's data block on the tools' side (layout in
// programs/kit/kit_block.h): the values of a made program, the block that
// carries them, and finding the block in a built kit program and writing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace viewer {
struct ViewerConfig;
}

namespace art {

// A made program's values: its art as a grid of pages, row after row, each
// page 80 x 25 cells of which it gives its row's columns and rows.
struct KitProgram {
    std::string name;                       // the name rule of programs/kit/kit_rules.h
    std::string credit;                     // code page 437 bytes, at most 79
    std::vector<std::uint8_t> pageColumns;  // one count (1 to 80) a page across
    int pagesDown = 1;                      // the rows of pages
    int rows = 25;                          // the art's rows: every row of pages gives 25 but the last
    std::vector<std::uint8_t> pageRecords;  // one 4006-byte record a page, row after row
    int panStep = 1;
    int maxViewOffset = 0;
    bool iceColours = false;

    int StripWidth() const;
    int PageCount() const;
    long Cells() const;  // the art's columns times its rows
};

// The values of a compiled program's configuration (a shipped program's
// page made from the kit page keeps exactly its constants).
KitProgram KitProgramOfConfig(const viewer::ViewerConfig& config, const std::string& name);

// What a kit program's block holds at most: page records, and cells of art
// (its columns times its rows).
struct KitCapacity {
    int maxPages = 0;
    long maxCells = 0;
};

// The limit of a capacity in words: "8,000 cells (80 x 100 or 320 x 25) in
// 4 pages of 80 x 25".
std::string CapacityWords(KitCapacity capacity);

// Empty when the values make a program; else what is wrong, as a sentence
// part ("the name ... is not ...").
std::string KitProgramProblem(const KitProgram& program);

// The whole block of the capacity; throws ArtError naming `where` when the
// program does not fit it (the limit in cells, shapes and pages).
std::vector<std::uint8_t> EncodeKitBlock(const KitProgram& program, KitCapacity capacity, const std::string& where);
// The values of a block (at least the header and page columns and the used
// records); throws ArtError naming `where` when it is not a block, or one
// of another layout version.
KitProgram DecodeKitBlock(const std::vector<std::uint8_t>& block, const std::string& where);
KitCapacity CapacityOfBlock(const std::vector<std::uint8_t>& block, const std::string& where);

// Where the one block of a built kit program starts, its capacity, and
// whether it ends the file (a .COM file, which a made program's file ends
// after the records its art uses); throws ArtError naming `where` when there
// is not exactly one, or its used records are not all there.
struct FoundKitBlock {
    std::size_t offset = 0;
    KitCapacity capacity;
    bool endsFile = false;
};
FoundKitBlock FindKitBlock(const std::vector<std::uint8_t>& file, const std::string& where);

// A copy of the kit program with the program's block written into it; where
// the block ends the file, the copy ends after the program's records.
std::vector<std::uint8_t> MakeFromKit(const std::vector<std::uint8_t>& kit, const KitProgram& program,
                                      const std::string& where);

}  // namespace art
