// Small pages for the art tests, and the check that two kit programs match.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tools/common/art_error.h"
#include "tools/make/kit_image.h"

#include "tools/pages/legend_letters.h"

namespace art_test {

// A page whose cells run through every character and every attribute without
// the blink bit, skipping `skipped` characters (e.g. those an .ANS file cannot hold).
inline art::PageSource EveryCellPage(const std::string& skipped = "") {
    art::PageSource page;
    page.info = {"every cell", "QuiNDAX", "VaNTiLORE", "20261218"};
    int next = 0;
    for (std::size_t i = 0; i < page.cells.cells.size(); ++i) {
        while (skipped.find(static_cast<char>(next % 256)) != std::string::npos) ++next;
        page.cells.cells[i] =
            art::Cell{static_cast<std::uint8_t>(next % 256), static_cast<std::uint8_t>((i * 7) % 128)};
        ++next;
    }
    page.legend = art::LegendForCells(page.cells, {});
    return page;
}

// Each input is refused by `read` with exactly its message.
template <typename Cases, typename Reader>
void ExpectRefusals(const Cases& cases, Reader read) {
    for (const auto& [input, message] : cases) {
        try {
            read(input);
            ADD_FAILURE() << message << ": accepted";
        } catch (const art::ArtError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

// Every field of a kit program, one expectation each, so a failure names it.
inline void ExpectSameProgram(const art::KitProgram& back, const art::KitProgram& original) {
    EXPECT_EQ(back.name, original.name);
    EXPECT_EQ(back.credit, original.credit);
    EXPECT_EQ(back.pageColumns, original.pageColumns);
    EXPECT_EQ(back.pagesDown, original.pagesDown);
    EXPECT_EQ(back.rows, original.rows);
    EXPECT_EQ(back.pageRecords, original.pageRecords);
    EXPECT_EQ(back.panStep, original.panStep);
    EXPECT_EQ(back.maxViewOffset, original.maxViewOffset);
    EXPECT_EQ(back.iceColours, original.iceColours);
}

}  // namespace art_test
