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

struct KitProgram {
    std::string name;                       // 1 to 8 of A-Z a-z 0-9 _ -
    std::string credit;                     // code page 437 bytes, at most 79
    std::vector<std::uint8_t> pageColumns;  // one count (1 to 80) a page
    std::vector<std::uint8_t> pageRecords;  // one 4006-byte record a page
    int panStep = 1;
    int maxViewOffset = 0;
    bool iceColours = false;

    int StripWidth() const;
};

// The values of a compiled program's configuration (a shipped program's
// page made from the kit page keeps exactly its constants).
KitProgram KitProgramOfConfig(const viewer::ViewerConfig& config, const std::string& name);

// What a kit program's block holds at most.
struct KitCapacity {
    int maxPages = 0;
    int maxStripWidth = 0;
};

// Empty when the values make a program; else what is wrong, as a sentence
// part ("the name ... is not 1 to 8 of ...").
std::string KitProgramProblem(const KitProgram& program);

// The whole block of the capacity; throws ArtError naming `where` when the
// program does not fit it (the limit in columns and pages).
std::vector<std::uint8_t> EncodeKitBlock(const KitProgram& program, KitCapacity capacity, const std::string& where);
// The values of a block (at least the header and page columns and the used
// records); throws ArtError naming `where` when it is not a block.
KitProgram DecodeKitBlock(const std::vector<std::uint8_t>& block, const std::string& where);
KitCapacity CapacityOfBlock(const std::vector<std::uint8_t>& block, const std::string& where);

// Where the one block of a built kit program starts, and its capacity;
// throws ArtError naming `where` when there is not exactly one.
struct FoundKitBlock {
    std::size_t offset = 0;
    KitCapacity capacity;
};
FoundKitBlock FindKitBlock(const std::vector<std::uint8_t>& file, const std::string& where);

// A copy of the kit program with the program's block written into it.
std::vector<std::uint8_t> MakeFromKit(const std::vector<std::uint8_t>& kit, const KitProgram& program,
                                      const std::string& where);

}  // namespace art
