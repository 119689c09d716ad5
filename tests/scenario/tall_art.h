// Art taller than the screen for the made programs' viewer: fixture art whose
// every cell tells its row and column, cut into a grid of page records as
// the art tools cut it, with its configuration and storage; and the
// scenarios that every build of a made program must pass alike, each with
// the view it must leave.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/scenario.h"
#include "viewer/viewer_config.h"

namespace scenario {

// The cell at art row y, column x: the column as the character, the row as
// the attribute (never blinking).
constexpr std::uint16_t ArtCell(int y, int x) { return static_cast<std::uint16_t>(((y % 128) << 8) | (x % 256)); }
// The cells of a record that lie past the art's columns or rows.
constexpr std::uint16_t PastTheArt = 0x7FB0;

// A grid of pages: a page per 80 columns (the last takes the rest) and per 25
// rows (the last takes the rest), row after row; the pan step, and the
// highest column offset the art's width less 80 (the whole art in view).
// The configuration points into the object's own storage: it is not copied.
struct TallArt {
    TallArt(int width, int rows, int panStep);
    TallArt(const TallArt&) = delete;
    TallArt& operator=(const TallArt&) = delete;

    int width, rows;
    std::vector<std::uint8_t> pageColumns;
    std::vector<std::uint8_t> records;
    std::vector<std::uint8_t> workingPages;
    std::vector<std::uint8_t> strip;
    std::vector<std::uint8_t> creditLine;
    viewer::ViewerConfig config;
};

enum class TallShape { Tall80x100, Both160x50, Rows26, Wide160x25 };
const char* ShapeName(TallShape shape);
// The fixture art of a shape (80 x 100; 160 x 50 with pan step 3; 80 x 26;
// 160 x 25 with pan step 3), made once.
const TallArt& ArtOf(TallShape shape);

struct TallScenario {
    std::string name;
    TallShape shape;
    Script script;
    // Where the view stands when the script has run out (the program still
    // running), and how many views were drawn; or the exit code it ended with.
    int rowOffset = 0;
    int columnOffset = 0;
    int draws = 1;
    int exitCode = Outcome::StillRunning;
};

std::vector<TallScenario> TallScenarios();

inline void PrintTo(const TallScenario& named, std::ostream* out) { *out << named.name; }

}  // namespace scenario
