// The renderer's output fed into a real terminal emulator: after every frame
// the emulator's cells, colours and cursor must be those of the frame, and
// the terminal outside the 80x25 screen must show nothing; on terminals
// wider than the frame with left and right margins on its columns, and on
// taller ones with a scrolling region on its rows, too.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "terminal/output/renderer.h"
#include "vterm_screen.h"

using namespace terminal;

namespace {

// Made-up art, 25 rows (or more) of width cells: runs of one attribute with
// block, line and letter characters, as text-mode art has them.
std::vector<CellWord> MadeUpStrip(int width, int rows = FrameRows) {
    std::mt19937 random(280);
    const std::uint8_t characters[] = {' ', 0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xC4, 0xCD, 0xBA, 'A', 'x', '.', 0xFE};
    std::vector<CellWord> strip(static_cast<std::size_t>(width * rows));
    for (int row = 0; row < rows; ++row) {
        std::uint8_t attribute = 0x07;
        for (int column = 0; column < width; ++column) {
            if (random() % 6 == 0) attribute = static_cast<std::uint8_t>(random() % 0x80);
            strip[static_cast<std::size_t>(row * width + column)] =
                MakeCell(characters[random() % sizeof characters], attribute);
        }
    }
    return strip;
}

// The 80x25 view of art width cells wide at a column and a row offset.
Frame ViewOf(const std::vector<CellWord>& strip, int width, int offset, int rowOffset = 0) {
    Frame frame;
    for (int row = 0; row < FrameRows; ++row)
        for (int column = 0; column < FrameColumns; ++column)
            frame.At(row, column) = strip[static_cast<std::size_t>((rowOffset + row) * width + offset + column)];
    return frame;
}

struct Setting {
    ColourDepth depth;
    int columns;
    int rows;
    bool margins = false;  // left and right margins on the frame's columns
    bool region = false;   // the scrolling region on the frame's rows
};

std::string Describe(const Setting& setting) {
    const char* depth = setting.depth == ColourDepth::TrueColour   ? "TrueColour"
                        : setting.depth == ColourDepth::Palette256 ? "Palette256"
                                                                   : "Ansi16";
    return std::string(depth) + "_" + std::to_string(setting.columns) + "x" + std::to_string(setting.rows) +
           (setting.margins ? "_margins" : "") + (setting.region ? "_region" : "");
}

std::string SettingName(const ::testing::TestParamInfo<Setting>& info) { return Describe(info.param); }

void PrintTo(const Setting& setting, std::ostream* out) { *out << Describe(setting); }

class RendererInEmulator : public ::testing::TestWithParam<Setting> {
protected:
    RendererInEmulator() : screen_(GetParam().columns, GetParam().rows), renderer_(GetParam().depth) {
        screen_.UseVgaAnsiPalette();
        renderer_.SetTerminalSize(GetParam().columns, GetParam().rows);
        if (GetParam().margins) {
            // As the terminal host sets them.
            screen_.Feed("\x1b[?69h\x1b[1;80s");
            renderer_.SetFrameMargins(true);
        }
        if (GetParam().region) {
            screen_.Feed("\x1b[1;25r");
            renderer_.SetFrameRegion(true);
        }
    }
    std::string Show(const Frame& frame) {
        const std::string bytes = renderer_.Render(frame);
        screen_.Feed(bytes);
        return bytes;
    }
    ::testing::AssertionResult Shows(const Frame& frame) { return ShowsFrame(screen_, frame, GetParam().depth); }

    VtermScreen screen_;
    Renderer renderer_;
};

TEST_P(RendererInEmulator, PansBothWaysByOneAndTwoColumnsAsRowShifts) {
    constexpr int Width = 280;
    const std::vector<CellWord> strip = MadeUpStrip(Width);
    const std::size_t repaint = Show(ViewOf(strip, Width, 100)).size();
    ASSERT_TRUE(Shows(ViewOf(strip, Width, 100)));

    int offset = 100;
    const int steps[] = {1, 1, 1, 2, 2, -1, -1, -2, -2, -2, 1, -1, 2, -2};
    for (int step : steps) {
        offset += step;
        const Frame frame = ViewOf(strip, Width, offset);
        const std::string bytes = Show(frame);
        ASSERT_TRUE(Shows(frame)) << "after a pan by " << step << " to offset " << offset;
        // A pan is sent as shifts of the rows, far less than a repaint.
        EXPECT_NE(bytes.find(step > 0 ? "\x1b[" + std::string(step == 1 ? "" : "2") + "P"
                                      : "\x1b[" + std::string(step == -1 ? "" : "2") + "@"),
                  std::string::npos)
            << "pan by " << step;
        EXPECT_LT(bytes.size() * 4, repaint) << "pan by " << step;
    }
}

TEST_P(RendererInEmulator, SweepsTheStripAndBackRightAtEveryStep) {
    // Right to the strip's end and back, by one and by two columns, with the
    // cursor hidden as the viewer has it.
    constexpr int Width = 280, LastOffset = Width - FrameColumns - 1;
    const std::vector<CellWord> strip = MadeUpStrip(Width);
    for (int step : {1, 2}) {
        Frame frame = ViewOf(strip, Width, 0);
        frame.cursorShown = false;
        Show(frame);
        ASSERT_TRUE(Shows(frame));
        std::vector<int> offsets;
        for (int offset = step; offset < LastOffset; offset += step) offsets.push_back(offset);
        offsets.push_back(LastOffset);
        for (int offset = LastOffset - step; offset > 0; offset -= step) offsets.push_back(offset);
        offsets.push_back(0);
        for (int offset : offsets) {
            frame = ViewOf(strip, Width, offset);
            frame.cursorShown = false;
            Show(frame);
            ASSERT_TRUE(Shows(frame)) << "pans by " << step << ", at offset " << offset;
        }
    }
}

// A view moving over tall art, one row a step to the bottom and back, and
// on art wider than the frame panning between: where the region scrolls the
// frame's rows (a terminal of 25 rows, or the region set), a step of one row
// is a scroll and the row it uncovers; elsewhere the rows are sent.
TEST_P(RendererInEmulator, ScrollsTallArtRowByRowBothWays) {
    const bool scrolls = GetParam().region || GetParam().rows == FrameRows;
    for (auto [width, height] : {std::pair{80, 60}, std::pair{160, 60}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " art");
        const std::vector<CellWord> art = MadeUpStrip(width, height);
        Frame frame = ViewOf(art, width, 0, 0);
        frame.cursorShown = false;
        const std::size_t repaint = Show(frame).size();
        ASSERT_TRUE(Shows(frame));
        // Column and row offsets: down to the bottom, back up, and on the
        // wide art pans, scrolls by several rows and a screen between.
        std::vector<std::pair<int, int>> views;
        for (int row = 1; row <= height - FrameRows; ++row) views.push_back({0, row});
        for (int row = height - FrameRows - 1; row >= 0; --row) views.push_back({0, row});
        if (width > FrameColumns)
            for (std::pair<int, int> view : {std::pair{1, 0},
                                             {1, 1},
                                             {3, 1},
                                             {3, 4},
                                             {2, 4},
                                             {2, 3},
                                             {2, 28},
                                             {2, 3},
                                             {80, 35},
                                             {80, 34},
                                             {79, 33}})
                views.push_back(view);
        std::pair<int, int> at{0, 0};
        for (const auto& view : views) {
            frame = ViewOf(art, width, view.first, view.second);
            frame.cursorShown = false;
            const std::string bytes = Show(frame);
            ASSERT_TRUE(Shows(frame)) << "at column " << view.first << ", row " << view.second;
            if (view.first == at.first && std::abs(view.second - at.second) == 1) {
                // A scroll sends about one row of the 25.
                EXPECT_EQ(bytes.size() * 8 < repaint, scrolls) << "at row " << view.second;
                if (view.second < at.second) {
                    EXPECT_EQ(bytes.find("\x1bM") != std::string::npos, scrolls) << "at row " << view.second;
                }
            }
            at = view;
        }
    }
}

TEST_P(RendererInEmulator, ShowsEveryGlyphInEveryAttribute) {
    for (int round = 0; round < 4; ++round) {
        Frame frame;
        for (int index = 0; index < FrameColumns * FrameRows; ++index)
            frame.cells[static_cast<std::size_t>(index)] = MakeCell(static_cast<std::uint8_t>(index + 64 * round),
                                                                    static_cast<std::uint8_t>(index / 8 + 37 * round));
        Show(frame);
        ASSERT_TRUE(Shows(frame)) << "round " << round;
    }
}

TEST_P(RendererInEmulator, FollowsColourChangesRandomEditsAndTheCursor) {
    std::mt19937 random(7);
    Frame frame;
    for (CellWord& cell : frame.cells)
        cell = MakeCell(static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()));
    Show(frame);
    ASSERT_TRUE(Shows(frame));

    // Only the colours change.
    for (CellWord& cell : frame.cells)
        cell = MakeCell(CharacterOf(cell), static_cast<std::uint8_t>(AttributeOf(cell) ^ 0x5A));
    Show(frame);
    ASSERT_TRUE(Shows(frame)) << "after colour changes";

    for (int round = 0; round < 40; ++round) {
        const int edits = static_cast<int>(random() % 60);
        for (int edit = 0; edit < edits; ++edit)
            frame.cells[random() % frame.cells.size()] =
                MakeCell(static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()));
        frame.cursorShown = random() % 2 == 0;
        frame.cursorRow = static_cast<int>(random() % FrameRows);
        frame.cursorColumn = static_cast<int>(random() % FrameColumns);
        Show(frame);
        ASSERT_TRUE(Shows(frame)) << "round " << round;
    }
}

TEST_P(RendererInEmulator, SendsNothingForAnUnchangedFrameAndRepaintsAfterInvalidate) {
    const std::vector<CellWord> strip = MadeUpStrip(160);
    Frame frame = ViewOf(strip, 160, 3);
    frame.cursorShown = true;
    frame.cursorRow = 1;
    Show(frame);
    EXPECT_EQ(renderer_.Render(frame), "");

    screen_.Feed("\x1b[0m\x1b[2J\x1b[5;5Hsomething else wrote here");
    renderer_.Invalidate();
    Show(frame);
    EXPECT_TRUE(Shows(frame));
}

// A hidden cursor stays where the drawing leaves it, except for the last
// frame, after which the shell carries on where the modelled cursor is.
TEST_P(RendererInEmulator, PutsAHiddenCursorInPlaceOnlyForTheLastFrame) {
    const std::vector<CellWord> strip = MadeUpStrip(160);
    Frame frame = ViewOf(strip, 160, 0);
    frame.cursorShown = false;
    frame.cursorRow = 3;
    frame.cursorColumn = 7;
    Show(frame);
    frame = ViewOf(strip, 160, 1);
    frame.cursorShown = false;
    frame.cursorRow = 3;
    frame.cursorColumn = 7;
    Show(frame);
    ASSERT_TRUE(Shows(frame));
    screen_.Feed(renderer_.Render(frame, true));
    EXPECT_EQ(screen_.CursorRow(), 3);
    EXPECT_EQ(screen_.CursorColumn(), 7);
    EXPECT_EQ(renderer_.Render(frame, true), "");
}

// With the adapter's blink off, bit 7 is a bright background and nothing
// blinks; turned on again, those cells blink (SGR 5). A change of the state
// rewrites only the cells with bit 7.
TEST_P(RendererInEmulator, FollowsTheAdaptersBlinkState) {
    Frame frame;
    for (int index = 0; index < FrameColumns * FrameRows; ++index)
        frame.cells[static_cast<std::size_t>(index)] =
            MakeCell(static_cast<std::uint8_t>(index % 2 == 0 ? 0xDB : 'a' + index % 26),
                     static_cast<std::uint8_t>(index % 200 == 0 ? 0x80 | (index / 16) : (index / 16) & 0x7F));
    // A blank with bit 7: only the background shows, bright or not.
    frame.At(24, 79) = MakeCell(' ', 0xC4);
    const std::size_t repaint = Show(frame).size();
    ASSERT_TRUE(Shows(frame));
    for (bool blinking : {false, true, false}) {
        frame.blinking = blinking;
        const std::size_t bytes = Show(frame).size();
        ASSERT_TRUE(Shows(frame)) << (blinking ? "blink on" : "blink off");
        EXPECT_LT(bytes * 4, repaint) << (blinking ? "blink on" : "blink off");
    }
    // Every attribute with blink off, then its cells edited.
    Show(frame);
    for (int index = 0; index < FrameColumns * FrameRows; ++index)
        frame.cells[static_cast<std::size_t>(index)] = MakeCell('#', static_cast<std::uint8_t>(index));
    Show(frame);
    ASSERT_TRUE(Shows(frame)) << "every attribute with blink off";
    EXPECT_EQ(renderer_.Render(frame), "");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RendererInEmulator,
    ::testing::Values(Setting{ColourDepth::TrueColour, 80, 25}, Setting{ColourDepth::TrueColour, 100, 30},
                      Setting{ColourDepth::Palette256, 80, 25}, Setting{ColourDepth::Ansi16, 80, 25},
                      Setting{ColourDepth::Ansi16, 90, 26}, Setting{ColourDepth::TrueColour, 120, 40},
                      Setting{ColourDepth::Palette256, 200, 60}, Setting{ColourDepth::TrueColour, 120, 40, true},
                      Setting{ColourDepth::Palette256, 200, 60, true}, Setting{ColourDepth::Ansi16, 81, 25, true},
                      Setting{ColourDepth::TrueColour, 120, 40, true, true},
                      Setting{ColourDepth::Ansi16, 120, 40, false, true},
                      Setting{ColourDepth::Palette256, 200, 60, true, true},
                      Setting{ColourDepth::TrueColour, 200, 60, false, true},
                      Setting{ColourDepth::TrueColour, 80, 40, false, true}),
    SettingName);

TEST(RendererOnSmallTerminal, DrawsTheTopLeftPartAndNothingElse) {
    VtermScreen screen(50, 12);
    Renderer renderer(ColourDepth::TrueColour);
    renderer.SetTerminalSize(50, 12);
    const std::vector<CellWord> strip = MadeUpStrip(200);
    for (int offset : {0, 1, 2, 4, 3}) {
        const Frame frame = ViewOf(strip, 200, offset);
        screen.Feed(renderer.Render(frame));
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 50; ++column)
                ASSERT_EQ(CellMismatch(screen, row, column, frame, ColourDepth::TrueColour), "") << "offset " << offset;
    }
}

}  // namespace
