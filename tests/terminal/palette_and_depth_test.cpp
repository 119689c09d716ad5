// The colours the terminal is given and how its colour depth is chosen.
#include <gtest/gtest.h>

#include "codepage/cp437_glyphs.h"
#include "terminal/output/colour_approximation.h"
#include "terminal/output/pen.h"
#include "terminal/probe/colour_depth.h"

using namespace terminal;
using namespace codepage;

// Entries 16 to 231 form a 6x6x6 cube with levels 0, 95, 135, 175, 215 and 255; 232 to 255 are
// greys. Brown (170, 85, 0) is nearest to levels 3, 1, 0, so 16 + 3*36 + 1*6 + 0 = 130. Light grey
// (170) is closer to grey 248 (168) than to cube level 175.
TEST(ColourApproximation, FindsTheNearestPaletteEntries) {
    const struct {
        int vga;
        int entry;
    } nearest[] = {
        {0, 16}, {1, 19}, {6, 130}, {7, 248}, {8, 240}, {9, 63}, {14, 227}, {15, 231},
    };
    for (const auto& c : nearest) EXPECT_EQ(Nearest256Colour(c.vga), c.entry) << "colour " << c.vga;
    EXPECT_EQ(Xterm256Colour(130), 0xAF5F00u);
    EXPECT_EQ(Xterm256Colour(232), 0x080808u);
}

// A colorterm of truecolor or 24bit decides alone, even with no term. Another value, such as
// "yes", leaves the choice to term, and null or empty strings fall back to 16 colours.
TEST(ColourDepth, FollowsWhatTheTerminalAnnounces) {
    const struct {
        const char* colorterm;
        const char* term;
        ColourDepth depth;
    } cases[] = {
        {"truecolor", "xterm-256color", ColourDepth::TrueColour},
        {"24bit", "xterm", ColourDepth::TrueColour},
        {"truecolor", nullptr, ColourDepth::TrueColour},
        {nullptr, "xterm-256color", ColourDepth::Palette256},
        {"yes", "tmux-256color", ColourDepth::Palette256},
        {nullptr, "xterm", ColourDepth::Ansi16},
        {nullptr, "linux", ColourDepth::Ansi16},
        {nullptr, nullptr, ColourDepth::Ansi16},
        {"", "", ColourDepth::Ansi16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectColourDepth(c.colorterm, c.term), c.depth)
            << (c.colorterm ? c.colorterm : "(unset)") << " " << (c.term ? c.term : "(unset)");
}

// With false as the third argument the old pen is not relied on: a reset and both colours are sent
// though the pens are equal. With true, just the differences are sent.
TEST(PenChange, SendsOnlyWhatChangesAndAlwaysABackground) {
    const Pen greyOnBlack = PenForAttribute(0x07);
    // 0x9E splits into blink (bit 7), background 1 (blue, 44) and foreground 14 (yellow, 93).
    const Pen blinkingYellowOnBlue = PenForAttribute(0x9E);
    std::string out;
    AppendPenChange(out, greyOnBlack, false, greyOnBlack, ColourDepth::Ansi16);
    EXPECT_EQ(out, "\x1b[0;37;40m");
    out.clear();
    AppendPenChange(out, greyOnBlack, true, blinkingYellowOnBlue, ColourDepth::Ansi16);
    EXPECT_EQ(out, "\x1b[93;44;5m");
    out.clear();
    // 0x1E differs from 0x9E in the blink bit alone, so no colour is sent again.
    AppendPenChange(out, blinkingYellowOnBlue, true, PenForAttribute(0x1E), ColourDepth::TrueColour);
    EXPECT_EQ(out, "\x1b[25m");
    out.clear();
    AppendPenChange(out, greyOnBlack, true, PenForAttribute(0x06), ColourDepth::TrueColour);
    EXPECT_EQ(out, "\x1b[38;2;170;85;0m");
    out.clear();
    AppendPenChange(out, greyOnBlack, true, greyOnBlack, ColourDepth::TrueColour);
    EXPECT_EQ(out, "");
}

TEST(Cp437Glyphs, MapsEveryByteAndBack) {
    EXPECT_EQ(Cp437Glyph(0x00), " ");
    EXPECT_EQ(Cp437Glyph(0x01), "\u263A");
    EXPECT_EQ(Cp437Glyph(0x7F), "\u2302");
    EXPECT_EQ(Cp437Glyph(0xDB), "\u2588");
    EXPECT_EQ(Cp437Glyph(0xFF), "\u00A0");
    // The counter is an int because a std::uint8_t would wrap from 0xFF to 0 and the loop would
    // not end. The round trip also shows that no two bytes of the upper half share a code point.
    for (int byte = 0x80; byte < 0x100; ++byte)
        EXPECT_EQ(Cp437FromCodePoint(Cp437CodePoint(static_cast<std::uint8_t>(byte))), byte);
}
