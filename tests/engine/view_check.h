// Checks on what a run left in the colour text buffer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/fixture_pages.h"
#include "tests/scenario/scenario.h"

namespace fixture {

// The 80 x 25 cells of the colour text buffer show strip columns offset to
// offset + 79, skipping the cells listed in except (row * 80 + column).
inline testing::AssertionResult ShowsView(const scenario::Outcome& outcome, const viewer::ViewerConfig& config,
                                          int offset, std::initializer_list<int> except = {}) {
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) {
            if (std::find(except.begin(), except.end(), row * 80 + column) != except.end()) continue;
            const std::uint16_t want = StripCell(config, row, offset + column);
            const std::uint16_t have = outcome.ColourCell(row, column);
            if (want != have)
                return testing::AssertionFailure() << "view at offset " << offset << ": row " << row << " column "
                                                   << column << " holds " << std::hex << have << ", want " << want;
        }
    return testing::AssertionSuccess();
}

}  // namespace fixture
