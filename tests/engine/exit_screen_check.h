// What the exit screen must look like.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "tests/scenario/scenario.h"

namespace fixture {

constexpr const char* CreditText = "THiZ VaNTiLORE WUZ CoDED BY QuiNDAX - ANSi BY QuiNDAX";

// A cleared screen of rows x columns blanks in attribute, the credit line
// from the top-left corner in dark grey on the same background, in the text
// buffer at memory (columns wide).
inline testing::AssertionResult ShowsExitScreen(const std::vector<std::uint8_t>& memory, int columns, int rows,
                                                std::uint8_t attribute) {
    const std::uint8_t grey = static_cast<std::uint8_t>((attribute & 0x70) | 0x08);
    const int creditLength = static_cast<int>(std::strlen(CreditText));
    for (int at = 0; at < rows * columns; ++at) {
        const std::uint16_t want =
            at < creditLength ? static_cast<std::uint16_t>((grey << 8) | static_cast<std::uint8_t>(CreditText[at]))
                              : static_cast<std::uint16_t>((attribute << 8) | 0x20);
        const std::uint16_t have = static_cast<std::uint16_t>(memory[2 * at] | (memory[2 * at + 1] << 8));
        if (want != have)
            return testing::AssertionFailure() << "row " << at / columns << " column " << at % columns << " holds "
                                               << std::hex << have << ", want " << want;
    }
    return testing::AssertionSuccess();
}

}  // namespace fixture
