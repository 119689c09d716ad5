// The kit program: the engine and console bound to the ViewerConfig that its
// data block holds, so that the art tools can make a program of any art by
// copying the built kit program and writing its block. Each kit executable
// defines KitStorage with its own capacity (kit_storage.cpp).
#pragma once

#include <cstdint>

#include "programs/kit/kit_block.h"
#include "viewer/viewer_config.h"

namespace kit {

// The kit program's static storage, sized by the executable that holds it.
struct KitStorage {
    std::uint8_t* block;  // BlockBytes(maxPages)
    int maxPages;
    long maxCells;                                    // the art's columns times its rows, at most
    std::uint8_t* pageColumns;                        // maxPages: the columns as the program uses them
    std::uint8_t (*workingPages)[viewer::PageBytes];  // maxPages
    std::uint8_t* strip;                              // the art: 2 * maxCells bytes
};

extern const KitStorage Storage;

// The ViewerConfig the block describes. Its values are read through a
// volatile view, so the compiler cannot fold the block as built, and kept
// within the storage: a damaged block gives a wrong picture, never a read
// or write outside the program's arrays. The block's records past the page
// count are cleared.
viewer::ViewerConfig ConfigFromBlock(const KitStorage& storage);

// The program's name as the block holds it (a counted text).
const std::uint8_t* ProgramName(const KitStorage& storage);

// Runs the made programs' viewer (RunArtViewer) with the block's
// configuration; does not return.
[[noreturn]] void KitMain();

}  // namespace kit
