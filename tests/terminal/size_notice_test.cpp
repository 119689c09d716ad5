// The notice a terminal smaller than 80x25 shows, fed into an emulator of
// that size.
#include <gtest/gtest.h>

#include <string>

#include "terminal/output/size_notice.h"
#include "vterm_screen.h"

using namespace terminal;

namespace {

// A cell never written holds 0 and reads as a blank, so the text has one char for each column and
// can be compared with a fully padded row. The cast suits ASCII only.
std::string RowText(const VtermScreen& screen, int row) {
    std::string text;
    for (int column = 0; column < screen.Columns(); ++column) {
        const char32_t character = screen.Cell(row, column).character;
        text += character == 0 ? ' ' : static_cast<char>(character);
    }
    return text;
}

}  // namespace

TEST(SizeNotice, IsCentredAndSaysTheSizeNeededAndHad) {
    EXPECT_TRUE(TooSmall({79, 25}));
    EXPECT_TRUE(TooSmall({80, 24}));
    EXPECT_FALSE(TooSmall({80, 25}));
    EXPECT_FALSE(TooSmall({200, 60}));

    VtermScreen screen(60, 20);
    // This lands on the top row, so the check of row 0 at the end fails unless the notice clears
    // the screen.
    screen.Feed("garbage left by the art");
    screen.Feed(SizeNoticeBytes({60, 20}));
    // Four lines on 20 rows start at row (20 - 4) / 2 = 8, and 18 characters on 60 columns leave
    // 21 blanks on each side.
    EXPECT_EQ(RowText(screen, 8), std::string(21, ' ') + "Terminal too small" + std::string(21, ' '));
    EXPECT_EQ(RowText(screen, 9), std::string(19, ' ') + "needs 80x25, has 60x20" + std::string(19, ' '));
    // And how to get the size, where a window or the terminal allows it.
    const std::string how = "resize the window, or: printf '\\033[8;25;80t'";
    // The 45 characters leave 15 blanks: 7 on the left and, by the rounding down, 8 on the right.
    const std::size_t left = (60 - how.size()) / 2;
    EXPECT_EQ(RowText(screen, 10), std::string(left, ' ') + how + std::string(60 - left - how.size(), ' '));
    EXPECT_EQ(RowText(screen, 11), std::string(25, ' ') + "Esc leaves" + std::string(25, ' '));
    EXPECT_EQ(RowText(screen, 0), std::string(60, ' '));
}

TEST(SizeNotice, TellsXtermHowToGetTheSizeForItIgnoresTheRequest) {
    VtermScreen screen(80, 24);
    screen.Feed(SizeNoticeBytes({80, 24}, true));
    std::string shown;
    // The line break between rows means a phrase wrapped onto the next row would not be found.
    for (int row = 0; row < 24; ++row) shown += RowText(screen, row) + "\n";
    EXPECT_NE(shown.find("xterm -geometry 80x25"), std::string::npos) << shown;
    EXPECT_NE(shown.find("allowWindowOps"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Esc leaves"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("printf"), std::string::npos) << shown;
}

TEST(SizeNotice, IsCutToATinyTerminal) {
    VtermScreen screen(10, 1);
    screen.Feed(SizeNoticeBytes({10, 1}));
    // The cut keeps the first ten characters of the first line, not its middle.
    EXPECT_EQ(RowText(screen, 0), "Terminal t");
}
