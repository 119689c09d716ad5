// A viewer with pages of its own, run in the terminal like the real
// programs, for end-to-end tests that must not depend on the art: strip
// column x shows the digit x mod 10 in row 0 and (x / 10) mod 10 in row 1,
// so the top-left cells tell the view offset.
#include <cstdint>

#include "terminal/run/run_in_terminal.h"
#include "viewer/viewer.h"

namespace {

using namespace viewer;

constexpr int PageCount = 2;
constexpr std::uint8_t PageColumns[PageCount] = {80, 80};
constexpr std::uint16_t StripWidth = 160;
constexpr auto CreditLine = MakeCountedText("FIXTURE VIEWER CREDIT");

std::uint8_t Records[PageCount * PageRecordBytes];
std::uint8_t WorkingPages[PageCount][PageBytes];
std::uint8_t Strip[ViewRows * 2 * StripWidth];

void MakeRecords() {
    for (int page = 0; page < PageCount; ++page) {
        std::uint8_t* cells = Records + page * PageRecordBytes + PageHeaderBytes;
        for (int row = 0; row < PageDepth; ++row)
            for (int column = 0; column < PageWidth; ++column) {
                const int x = page * PageWidth + column;
                const int digit = row == 1 ? x / 10 % 10 : x % 10;
                cells[row * PageRowBytes + 2 * column] = static_cast<std::uint8_t>('0' + digit);
                cells[row * PageRowBytes + 2 * column + 1] = static_cast<std::uint8_t>(0x10 + 0x20 * page + row % 8);
            }
    }
}

const ViewerConfig Config = {
    .pageRecords = Records,
    .pageCount = PageCount,
    .pageRows = 0,
    .pageColumns = PageColumns,
    .stripWidth = StripWidth,
    .panStep = 1,
    .maxViewOffset = StripWidth - 81,
    .rows = 0,
    .creditLine = CreditLine.bytes,
    .iceColours = false,
    .workingPages = WorkingPages,
    .strip = Strip,
};

}  // namespace

int main() {
    MakeRecords();
    return terminal::RunInTerminal("fixture_viewer", [] { RunViewer(Config); });
}
