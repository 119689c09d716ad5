/*
 * Builds the fixture art for the viewer's scenarios and lists the scenarios themselves. A TallArt
 * works out its page grid from a width and a row count, writes each page record cell by cell,
 * sizes the buffers the viewer works in, and last points its configuration at that storage. ArtOf
 * keeps one such object per shape for the whole run, so whoever asks for a shape shares its
 * records and buffers. The scenario table names a shape and a script, with the view or exit code
 * that must come of it.
 */
#include "tests/scenario/tall_art.h"

#include <algorithm>

#include "viewer/page_format.h"

namespace scenario {

namespace {

using viewer::PageDepth;
using viewer::PageWidth;

// Stores the character first and the attribute second, whatever the byte order of the host.
// ArtCell(2, 5) is 0x0205 and goes in as 05 02.
void PutCell(std::uint8_t* at, std::uint16_t cell) {
    at[0] = static_cast<std::uint8_t>(cell);
    at[1] = static_cast<std::uint8_t>(cell >> 8);
}

}  // namespace

// The width and the row count must be positive. Each vector gets its final size before its address
// goes into config; resizing one later could leave config pointing at freed memory.
TallArt::TallArt(int artWidth, int artRows, int panStep) : width(artWidth), rows(artRows) {
    // Both divisions round up, so a partly filled page still gets a record: 26 rows give (26 + 24)
    // / 25 = 2 pages down.
    const int across = (width + PageWidth - 1) / PageWidth;
    const int down = (rows + PageDepth - 1) / PageDepth;
    // Every page column is 80 wide but perhaps the last: a width of 100 would give 80 and 20.
    for (int column = 0; column < across; ++column)
        pageColumns.push_back(static_cast<std::uint8_t>(std::min(PageWidth, width - column * PageWidth)));
    // A page at the edge of the art takes a full-size record too, so records can be found by
    // multiplication alone.
    records.assign(static_cast<std::size_t>(across * down * viewer::PageRecordBytes), 0);
    for (int pageRow = 0; pageRow < down; ++pageRow)
        for (int pageColumn = 0; pageColumn < across; ++pageColumn) {
            // Records run left to right, then down: with two pages across, the first page of the
            // second row is record 2.
            std::uint8_t* record = records.data() + (pageRow * across + pageColumn) * viewer::PageRecordBytes;
            record[0] = 0xFF;  // header words that must not be read
            record[3] = 0x07;
            for (int row = 0; row < PageDepth; ++row)
                for (int column = 0; column < PageWidth; ++column) {
                    // Position in the whole art. In the 80 x 26 art, row 0 of the second page is
                    // art row 25, the last one; its rows 1 to 24 lie past the art and get the
                    // filler cell, whose attribute 0x7F no art row below 127 has.
                    const int y = pageRow * PageDepth + row;
                    const int x = pageColumn * PageWidth + column;
                    PutCell(record + viewer::PageHeaderBytes + row * viewer::PageRowBytes + 2 * column,
                            y < rows && x < width ? ArtCell(y, x) : PastTheArt);
                }
        }
    workingPages.assign(static_cast<std::size_t>(across * down * viewer::PageBytes), 0);
    // Two bytes a cell, and never fewer rows than one page has, even for shorter art.
    strip.assign(static_cast<std::size_t>(2 * width * std::max(rows, PageDepth)), 0);
    // Counted text: the length byte comes first and must match the number of letters.
    creditLine = {4, 'T', 'A', 'L', 'L'};
    // The page count is narrowed to one byte, so a larger fixture must stay within 255 pages. The
    // highest view offset is 80 for art 160 wide and 0 for art 80 wide.
    config = viewer::ViewerConfig{
        .pageRecords = records.data(),
        .pageCount = static_cast<std::uint8_t>(across * down),
        .pageRows = static_cast<std::uint8_t>(down),
        .pageColumns = pageColumns.data(),
        .stripWidth = static_cast<std::uint16_t>(width),
        .panStep = static_cast<std::int16_t>(panStep),
        .maxViewOffset = static_cast<std::int16_t>(width - PageWidth),
        .rows = static_cast<std::uint16_t>(rows),
        .creditLine = creditLine.data(),
        .iceColours = false,
        .workingPages = reinterpret_cast<std::uint8_t(*)[viewer::PageBytes]>(workingPages.data()),
        .strip = strip.data(),
    };
}

const char* ShapeName(TallShape shape) {
    switch (shape) {
        case TallShape::Tall80x100: return "80x100";
        case TallShape::Both160x50: return "160x50";
        case TallShape::Rows26: return "80x26";
        case TallShape::Wide160x25: return "160x25";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

// The first call builds all four, whichever shape it asks for; they live until the program ends,
// so the references stay valid.
const TallArt& ArtOf(TallShape shape) {
    static const TallArt tall(80, 100, 1);
    static const TallArt both(160, 50, 3);
    static const TallArt rows26(80, 26, 1);
    static const TallArt wide(160, 25, 3);
    switch (shape) {
        case TallShape::Tall80x100: return tall;
        case TallShape::Both160x50: return both;
        case TallShape::Rows26: return rows26;
        // Leaves the switch for the return below, which gives every path a result.
        case TallShape::Wide160x25: break;
    }
    return wide;
}

// The numbers are the final row, the final column and the views drawn, counting the first. Five
// Page Downs on 100 rows stop at 25, 50 and 75, so 4 draws. At a pan step of 3, 26 Rights reach 78
// and the 27th is clamped to 80. Vertical keys that cannot move draw nothing, while Left and Right
// redraw even at the clamp. Keys grouped in one Keys call count only by the last. Entries that end
// with an exit code give 0 for both offsets, even after a Page Down.
std::vector<TallScenario> TallScenarios() {
    using enum TallShape;
    // clang-format off
    return {
        // 80 x 100: rows 0 to 75 at the top of the view.
        {"tall_starts_at_the_top", Tall80x100, {}, 0, 0, 1},
        {"tall_down_one_row", Tall80x100, OneByOne(key::Down, 1), 1, 0, 2},
        {"tall_down_three_then_up", Tall80x100, Concat({OneByOne(key::Down, 3), OneByOne(key::Up, 1)}), 2, 0, 5},
        {"tall_up_at_the_top_draws_nothing", Tall80x100, OneByOne(key::Up, 2), 0, 0, 1},
        {"tall_page_down", Tall80x100, OneByOne(key::PageDown, 1), 25, 0, 2},
        {"tall_page_down_stops_at_the_bottom", Tall80x100, OneByOne(key::PageDown, 5), 75, 0, 4},
        {"tall_page_up_stops_at_the_top", Tall80x100,
         Concat({OneByOne(key::Down, 10), OneByOne(key::PageUp, 1), OneByOne(key::PageUp, 1)}), 0, 0, 12},
        {"tall_end_then_down_draws_nothing", Tall80x100, {Keys({key::End}), Keys({key::Down})}, 75, 0, 2},
        {"tall_end_then_up", Tall80x100, {Keys({key::End}), Keys({key::Up})}, 74, 0, 3},
        {"tall_home_from_the_bottom", Tall80x100, {Keys({key::End}), Keys({key::Home})}, 0, 0, 3},
        {"tall_home_at_the_start_draws_nothing", Tall80x100, {Keys({key::Home})}, 0, 0, 1},
        {"tall_right_and_left_redraw_as_a_strip_does", Tall80x100, {Keys({key::Right}), Keys({key::Left})}, 0, 0, 3},
        {"tall_letters_act_as_the_keys", Tall80x100,
         {Keys({key::CapitalP}), Keys({key::CapitalP}), Keys({key::CapitalH}), Keys({key::CapitalQ}),
          Keys({key::CapitalO}), Keys({key::CapitalI})}, 50, 0, 7},
        {"tall_capital_g_goes_home", Tall80x100, {Keys({key::CapitalQ}), Keys({key::CapitalG})}, 0, 0, 3},
        {"tall_small_letters_do_nothing", Tall80x100,
         {Keys({key::Down}), Keys({key::SmallP}), Keys({key::SmallH}), Keys({key::SmallQ}), Keys({key::SmallI}),
          Keys({key::SmallG}), Keys({key::SmallO})}, 1, 0, 2},
        {"tall_keypad_with_numlock_does_nothing", Tall80x100, {Keys({key::Keypad2NumLock})}, 0, 0, 1},
        {"tall_held_down_moves_one_row", Tall80x100, {Presses(key::Down, 15)}, 1, 0, 2},
        {"tall_down_then_esc_leaves", Tall80x100, {Keys({key::Down, key::Esc})}, 0, 0, 1, 0},
        {"tall_esc_then_down_scrolls_and_stays", Tall80x100, {Keys({key::Esc, key::Down})}, 1, 0, 2},
        {"tall_esc_after_scrolling_leaves", Tall80x100, {Keys({key::PageDown}), Keys({key::Esc})}, 0, 0, 2, 0},
        {"tall_ctrl_break_while_scrolled", Tall80x100, {Keys({key::PageDown}), Break()}, 0, 0, 2, 255},
        // 160 x 50, pan step 3: columns 0 to 80, rows 0 to 25.
        {"both_page_down_then_left_pans_only", Both160x50,
         {Keys({key::Right}), Keys({key::Right}), Keys({key::PageDown, key::Left})}, 0, 3, 4},
        {"both_end_is_the_bottom_right", Both160x50, {Keys({key::End})}, 25, 80, 2},
        {"both_right_then_down", Both160x50, {Keys({key::Right}), Keys({key::Down})}, 1, 3, 3},
        {"both_home_from_the_bottom_right", Both160x50, {Keys({key::End}), Keys({key::Home})}, 0, 0, 3},
        {"both_right_clamps_at_80", Both160x50, OneByOne(key::Right, 27), 0, 80, 28},
        {"both_end_then_right_redraws_at_the_clamp", Both160x50, {Keys({key::End}), Keys({key::Right})}, 25, 80, 3},
        {"both_end_then_left", Both160x50, {Keys({key::End}), Keys({key::Left})}, 25, 77, 3},
        {"both_page_down_twice_stops_at_25", Both160x50, OneByOne(key::PageDown, 2), 25, 0, 2},
        {"both_home_keeps_no_column", Both160x50, {Keys({key::Right}), Keys({key::Home})}, 0, 0, 3},
        // 80 x 26: one row to scroll.
        {"rows26_down_moves_one_row", Rows26, OneByOne(key::Down, 1), 1, 0, 2},
        {"rows26_down_twice_stops", Rows26, OneByOne(key::Down, 2), 1, 0, 2},
        {"rows26_page_down_goes_to_the_last_row", Rows26, OneByOne(key::PageDown, 1), 1, 0, 2},
        {"rows26_end_then_page_up", Rows26, {Keys({key::End}), Keys({key::PageUp})}, 0, 0, 3},
        // 160 x 25: as a strip, only Left and Right move it.
        {"wide_only_left_and_right_move", Wide160x25,
         {Keys({key::Right}), Keys({key::End}), Keys({key::Down}), Keys({key::PageDown}), Keys({key::Home}),
          Keys({key::CapitalO})}, 0, 3, 2},
    };
    // clang-format on
}

}  // namespace scenario
