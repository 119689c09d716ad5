// The command line's two guards: messages that cannot steer a terminal,
// and numbers taken whole and within range.
#include <gtest/gtest.h>

#include "tools/common/command_line.h"

namespace {

using art::Printable;
using art::WholeNumber;

TEST(Printable, ControlCharactersAndBadBytesAreShownEscaped) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"plain text: 12 x 25", "plain text: 12 x 25"},
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {"tab\there, CR\r, LF\n, DEL\x7f", "tab\\x09here, CR\\x0d, LF\\x0a, DEL\\x7f"},
        {"\u2550\u2551 caf\u00e9 \u2591", "\u2550\u2551 caf\u00e9 \u2591"},           // UTF-8 text stays as it is
        {"C1: \xc2\x9b" "2J and \xc2\x85", "C1: \\xc2\\x9b2J and \\xc2\\x85"},         // CSI and NEL as code points
        {"bad: \xff\xfe \xe2\x95 \xc3", "bad: \\xff\\xfe \\xe2\\x95 \\xc3"},          // not UTF-8
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
    };
    // clang-format on
    for (const auto& [text, shown] : cases) EXPECT_EQ(Printable(text), shown) << shown;
}

TEST(WholeNumber, OnlyTheWholeTextInRangeIsANumber) {
    const struct {
        const char* text;
        long least, most;
        std::optional<long> value;
    } cases[] = {
        {"12", 0, 200, 12},
        {"0", 0, 200, 0},
        {"200", 0, 200, 200},
        {"201", 0, 200, std::nullopt},
        {"12abc", 0, 200, std::nullopt},
        {"", 0, 200, std::nullopt},
        {"-1", 0, 200, std::nullopt},
        {"+1", 0, 200, std::nullopt},
        {" 1", 0, 200, std::nullopt},
        {"00", 1, 99, std::nullopt},
        {"07", 1, 99, 7},
        {"2147483647", 0, 200, std::nullopt},
        {"99999999999999999999999", 0, 200, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text, c.least, c.most), c.value) << "'" << c.text << "'";
}

}  // namespace
