// Pages whose every cell tells where it came from: the character is the
// column, the attribute is 32 * page + row (never blinking). A view or a
// strip built from them shows at once where each byte went.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/viewer_config.h"

namespace fixture {

// pageCount records with header words that are deliberately not 80, 25, 4000.
std::vector<std::uint8_t> PageRecords(int pageCount);

constexpr std::uint16_t CellOf(int page, int row, int column) {
    return static_cast<std::uint16_t>(((32 * page + row) << 8) | column);
}

// The program's configuration with the fixture pages in place of its art.
// The records live as long as the returned object.
struct FixtureProgram {
    std::vector<std::uint8_t> records;
    viewer::ViewerConfig config;
};
FixtureProgram WithFixturePages(const viewer::ViewerConfig& program);

// The cell that strip column x of row r must hold under config's page columns.
std::uint16_t StripCell(const viewer::ViewerConfig& config, int row, int x);

}  // namespace fixture
