// The probe's replies taken out of the terminal's input, against a table of
// how terminals answer (each capability answered or not), whole, split
// across reads and mixed with typed keys; and what the host makes of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "pty_terminal.h"
#include "terminal/palette_setting.h"
#include "terminal/terminal_fitness.h"
#include "terminal/terminal_probe.h"
#include "terminal/terminfo_entry.h"

using namespace terminal;

namespace {

// The replies in the order the queries go out.
std::string Replies(const FakeAnswers& answers) {
    // The two cursor reports look alike apart from their numbers, so their order is what tells
    // them apart. A query left unanswered is an empty string here, and the next reply follows
    // directly.
    return answers.firstCursorReport + answers.secondCursorReport + answers.directColour + answers.capabilities +
           answers.palette + answers.marginMode + answers.deviceAttributes;
}

struct ProbeCase {
    FakeAnswers answers;
    // Whether the device attributes reply came. It answers the last query, so false means that the
    // replies did not run to their end.
    bool complete;
    // Columns the test character took: 1 where the terminal decodes UTF-8, 2 where it does not,
    // nullopt where no width was learnt.
    std::optional<int> width;
    bool directColour;
    bool paletteRead;
    // The state number in the terminal's mode report. A terminal that sends no report also leaves
    // 0, so such rows omit it.
    int marginMode = 0;
};

// GoogleTest finds this overload by argument lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.answers.name; }

class ProbeReplies : public ::testing::TestWithParam<ProbeCase> {};

// Each call starts a new reader, so nothing carries over between runs. Key bytes are appended to
// the caller's string, which must be empty for an exact comparison. A piece of 0 would never
// advance through the input.
TerminalAnswers FeedInPieces(const std::string& input, std::size_t piece, std::string& keys) {
    ProbeReplyReader reader;
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::string part = input.substr(at, piece);
        reader.Feed(reinterpret_cast<const std::uint8_t*>(part.data()), part.size(), keys);
    }
    // Must follow the last piece: bytes withheld as the start of a reply that never ended can
    // reach keys only once the reader knows no more will come.
    reader.Finish(keys);
    return reader.Answers();
}

TEST_P(ProbeReplies, AreReadWholeSplitAndAmongKeys) {
    const ProbeCase& c = GetParam();
    const std::string replies = Replies(c.answers);
    // One more than the length delivers everything in one read, 1 puts every byte in a read of its
    // own, and 5 cuts sequences at varying places.
    for (std::size_t piece : {replies.size() + 1, std::size_t{1}, std::size_t{5}}) {
        std::string keys;
        const TerminalAnswers answers = FeedInPieces(replies, piece, keys);
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        EXPECT_EQ(answers.deviceAttributes, c.complete);
        EXPECT_EQ(answers.testCharacterWidth, c.width);
        EXPECT_EQ(answers.directColour, c.directColour);
        EXPECT_EQ(answers.PaletteRead(), c.paletteRead);
        EXPECT_EQ(answers.leftRightMarginMode, c.marginMode);
        EXPECT_EQ(keys, "");
    }
    // Keys typed before, between and after the replies stay, in order; a key
    // sequence among them is not taken for a reply.
    const std::size_t middle = c.answers.firstCursorReport.size() + c.answers.secondCursorReport.size();
    // Right arrow (ESC [ C) and Left arrow (ESC [ D) begin like a cursor report and must still
    // pass as keys. The typed Esc after "b" stands directly before the next reply's own ESC, so
    // the reader has to give up the first and start again at the second.
    const std::string input = "a\x1b[C" + replies.substr(0, middle) + "b\x1b" + replies.substr(middle) + "\x1b[Dc";
    for (std::size_t piece : {input.size(), std::size_t{1}}) {
        std::string keys;
        const TerminalAnswers answers = FeedInPieces(input, piece, keys);
        EXPECT_EQ(keys, "a\x1b[Cb\x1b\x1b[Dc") << "pieces of " << piece;
        EXPECT_EQ(answers.testCharacterWidth, c.width);
    }
}

// Differs from the plain tmux answers in the capabilities reply alone, so its row turning
// directColour from false to true shows that this reply is enough by itself.
FakeAnswers WithCapabilities() {
    FakeAnswers answers = TmuxAnswers();
    answers.name = "xtgettcap_rgb";
    answers.capabilities = "\x1bP1+r524742=382F382F38\x1b\\";
    return answers;
}

// The colour setting comes back as 48;5;16, a palette index instead of the RGB asked for, and the
// capability request is refused (0+r). Direct colour must therefore be false, while palette and
// margin mode stay as in the xterm row.
FakeAnswers With256ColourDecrqss() {
    FakeAnswers answers = XtermAnswers();
    answers.name = "decrqss_256_colours";
    answers.directColour = "\x1bP1$r0;48;5;16m\x1b\\";
    answers.capabilities = "\x1bP0+r524742\x1b\\";
    return answers;
}

// A terminal whose left and right margin mode is set already, and one that
// does not know the mode.
FakeAnswers WithMarginModeSet() {
    FakeAnswers answers = TmuxAnswers();
    answers.name = "margin_mode_set";
    // In a mode report the number after the mode is its state: 1 is set, 2 is reset, 0 is not
    // recognised. Here ?69;1 must give leftRightMarginMode 1.
    answers.marginMode = "\x1b[?69;1$y";
    return answers;
}

FakeAnswers WithMarginModeUnknown() {
    FakeAnswers answers = TmuxAnswers();
    answers.name = "margin_mode_unknown";
    answers.marginMode = "\x1b[?69;0$y";
    return answers;
}

// The last argument names each test after its terminal, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Terminals, ProbeReplies,
                         ::testing::Values(ProbeCase{XtermAnswers(), true, 1, true, true, 2},
                                           ProbeCase{XtermNotUtf8Answers(), true, 2, true, true, 2},
                                           ProbeCase{TmuxAnswers(), true, 1, false, false},
                                           ProbeCase{WithCapabilities(), true, 1, true, false},
                                           ProbeCase{With256ColourDecrqss(), true, 1, false, true, 2},
                                           ProbeCase{DeviceAttributesOnly(), true, std::nullopt, false, false},
                                           ProbeCase{NoAnswers(), false, std::nullopt, false, false},
                                           ProbeCase{WithMarginModeSet(), true, 1, false, false, 1},
                                           ProbeCase{WithMarginModeUnknown(), true, 1, false, false, 0}),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) { return info.param.answers.name; });

// The parameterised tests run as Terminals/ProbeReplies, so this plain test forms a suite of its
// own and does not use the fixture.
TEST(ProbeReplies, KeepsAnOverlongOrUnfinishedStringAsKeys) {
    std::string keys;
    // 2005 bytes of a device control string without its terminator, read as 31 pieces of 64 and
    // one of 21. All must come back in order, since they may be typed input.
    const std::string unfinished = "\x1bP1$r" + std::string(2000, 'x');
    const TerminalAnswers answers = FeedInPieces(unfinished, 64, keys);
    EXPECT_EQ(keys, unfinished);
    EXPECT_FALSE(answers.deviceAttributes);
    // A palette reply that could do anything when sent back is not kept.
    keys.clear();
    // Entry 3's colour is followed by ESC [ 2 J, which would clear the screen if replayed on
    // restore. Entry 4 must still be read, so refusing one reply does not cost the next.
    const TerminalAnswers unsafe = FeedInPieces("\x1b]4;3;rgb:1/2/3\x1b[2J\x07\x1b]4;4;rgb:aa/bb/cc\x07", 3, keys);
    EXPECT_FALSE(unsafe.palette[3].has_value());
    EXPECT_EQ(unsafe.palette[4], "rgb:aa/bb/cc");
}

TEST(ProbeQueries, EndWithTheDeviceAttributesRequestAndLeaveStringsOutWhereAsked) {
    const std::string all = ProbeQueries(true), plain = ProbeQueries(false);
    // Terminals answer in order and nearly all know this request, so its reply marks the end of
    // the wait for the others.
    EXPECT_TRUE(all.ends_with("\x1b[c"));
    EXPECT_TRUE(plain.ends_with("\x1b[c"));
    EXPECT_NE(all.find("\x1b]4;0;?"), std::string::npos);
    EXPECT_NE(all.find("\x1b[?69$p"), std::string::npos);
    EXPECT_EQ(plain.find("\x1b[?69$p"), std::string::npos);
    // ESC P and ESC ] open control strings, whose text a terminal that does not know them may
    // print on the screen.
    EXPECT_EQ(plain.find("\x1bP"), std::string::npos);
    EXPECT_EQ(plain.find("\x1b]"), std::string::npos);
}

TEST(TextProblem, NamesWhatIsNeeded) {
    TerminalAnswers utf8;
    utf8.deviceAttributes = true;
    utf8.testCharacterWidth = 1;
    TerminalAnswers latin1 = utf8;
    latin1.testCharacterWidth = 2;
    const TerminalAnswers silent;
    // Where terminfo does not know the name, answers to the probe are enough: "no-such-terminal"
    // is a problem when silent and none with the utf8 answers. Silence alone is no problem either,
    // as the xterm row shows.
    const struct {
        const char* term;
        const TerminalAnswers& answers;
        CursorAddressing addressing;
        const char* says;  // nullptr: no problem
    } cases[] = {
        {"xterm-256color", utf8, CursorAddressing::Yes, nullptr},
        {"xterm-256color", latin1, CursorAddressing::Yes, "not in UTF-8"},
        {"dumb", utf8, CursorAddressing::No, "TERM=dumb) cannot move its cursor"},
        {nullptr, silent, CursorAddressing::No, "TERM=unset"},
        {"", silent, CursorAddressing::No, "TERM=unset"},
        {"no-such-terminal", silent, CursorAddressing::UnknownTerminal, "is not known here"},
        {"no-such-terminal", utf8, CursorAddressing::UnknownTerminal, nullptr},
        {"xterm", silent, CursorAddressing::Yes, nullptr},
        {"hardcopy", silent, CursorAddressing::No, "cannot move its cursor"},
    };
    for (const auto& c : cases) {
        const auto problem = TextProblem(c.term, c.answers, c.addressing);
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        if (c.says == nullptr) {
            // The message is evaluated only when the expectation fails, and then problem holds a
            // value to dereference.
            EXPECT_FALSE(problem.has_value()) << *problem;
        } else {
            // ASSERT leaves the test here, since the lines below dereference problem.
            ASSERT_TRUE(problem.has_value());
            EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
            EXPECT_EQ(problem->find('\n'), std::string::npos);
        }
    }
}

TEST(ChooseColours, OverrideThenAnswersThenEnvironment) {
    TerminalAnswers none;
    TerminalAnswers direct;
    direct.directColour = true;
    TerminalAnswers palette;
    for (auto& entry : palette.palette) entry = "rgb:00/00/00";
    // An override beats everything, then come the terminal's answers, then COLORTERM and TERM. The
    // choice's second member is true only where 16 colours are chosen and the palette was read:
    // Ansi16 with the palette answers gives true, with the direct ones false.
    const struct {
        std::optional<ColourDepth> override;
        const char* colorterm;
        const char* term;
        const TerminalAnswers& answers;
        ColourChoice choice;
    } cases[] = {
        {std::nullopt, nullptr, "xterm-256color", direct, {ColourDepth::TrueColour, false}},
        {std::nullopt, "truecolor", "tmux-256color", none, {ColourDepth::TrueColour, false}},
        {std::nullopt, nullptr, "xterm-256color", palette, {ColourDepth::Ansi16, true}},
        {std::nullopt, nullptr, "xterm-256color", none, {ColourDepth::Palette256, false}},
        {std::nullopt, nullptr, "linux", none, {ColourDepth::Ansi16, false}},
        {ColourDepth::Palette256, "truecolor", "xterm", direct, {ColourDepth::Palette256, false}},
        {ColourDepth::TrueColour, nullptr, "xterm", none, {ColourDepth::TrueColour, false}},
        {ColourDepth::Ansi16, nullptr, "xterm", palette, {ColourDepth::Ansi16, true}},
        {ColourDepth::Ansi16, nullptr, "xterm", direct, {ColourDepth::Ansi16, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseColours(c.override, c.colorterm, c.term, c.answers), c.choice)
            << (c.colorterm ? c.colorterm : "-") << " " << c.term;
    EXPECT_EQ(ParseColourOverride("24bit"), ColourDepth::TrueColour);
    EXPECT_EQ(ParseColourOverride("256"), ColourDepth::Palette256);
    EXPECT_EQ(ParseColourOverride("16"), ColourDepth::Ansi16);
    EXPECT_EQ(ParseColourOverride("truecolour"), std::nullopt);
    // The ESC is shown as "?", so that printing the message cannot clear the user's screen.
    EXPECT_NE(ColourOverrideProblem("8\x1b[2J").find("STRIP_COLOUR=8?[2J"), std::string::npos);
}

TEST(PaletteSetting, SetsTheVgaColoursInAnsiOrderAndPutsBackWhatWasRead) {
    const std::string set = VgaPaletteBytes();
    // ANSI 1 (red) is VGA 4, ANSI 3 (yellow) is VGA brown, ANSI 14 bright cyan.
    EXPECT_NE(set.find(";1;rgb:aa/00/00;"), std::string::npos);
    EXPECT_NE(set.find(";3;rgb:aa/55/00;"), std::string::npos);
    EXPECT_NE(set.find(";14;rgb:55/ff/ff;"), std::string::npos);
    EXPECT_TRUE(set.starts_with("\x1b]4;0;rgb:00/00/00;"));
    TerminalAnswers answers;
    answers.palette[0] = "rgb:0000/0000/0000";
    answers.palette[3] = "rgb:cdcd/cdcd/0000";
    // Only entries 0 and 3 were read, so they go back in one OSC 4 with their text unchanged, four
    // digits a channel. Entry 1 was not read and is reset to the terminal's default by OSC 104.
    const std::string back = PaletteRestoreBytes(answers);
    EXPECT_NE(back.find("\x1b]4;0;rgb:0000/0000/0000;3;rgb:cdcd/cdcd/0000\x1b\\"), std::string::npos);
    EXPECT_NE(back.find("\x1b]104;1\x1b\\"), std::string::npos);
    EXPECT_EQ(back.find("\x1b]104;3\x1b\\"), std::string::npos);
}

TEST(TerminfoEntry, TellsACursorThatMovesFromOneThatDoesNot) {
    EXPECT_EQ(TerminfoCursorAddressing("xterm"), CursorAddressing::Yes);
    EXPECT_EQ(TerminfoCursorAddressing("dumb"), CursorAddressing::No);
    EXPECT_EQ(TerminfoCursorAddressing("no-such-terminal-here"), CursorAddressing::UnknownTerminal);
    // Terminfo names become part of a file path, so one with a slash or a leading dot counts as
    // unknown.
    EXPECT_EQ(TerminfoCursorAddressing("../x/xterm"), CursorAddressing::UnknownTerminal);
    EXPECT_EQ(TerminfoCursorAddressing(".hidden"), CursorAddressing::UnknownTerminal);
    // Bad entries: too short, a wrong magic number, offsets past the end.
    EXPECT_EQ(EntryCursorAddressing(""), CursorAddressing::No);
    EXPECT_EQ(EntryCursorAddressing(std::string(12, '\0')), CursorAddressing::No);
    // A correct magic number, then section sizes that the single byte after the header cannot
    // fill. The characters are listed one by one because a string literal would end at the first
    // zero byte.
    const std::string header = {'\x1a', '\x01', '\x02', '\0', '\0', '\0', '\0', '\0', '\x0b', '\0', '\x10', '\0'};
    EXPECT_EQ(EntryCursorAddressing(header + "x"), CursorAddressing::No);
}

}  // namespace
