// The probe's replies taken out of the terminal's input, against a table of
// how terminals answer (each capability answered or not), whole, split
// across reads and mixed with typed keys; and what the host makes of them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "pty_terminal.h"
#include "terminal/input/key_decoder.h"
#include "terminal/output/palette_setting.h"
#include "terminal/probe/fitness.h"
#include "terminal/probe/probe.h"
#include "terminal/probe/terminfo_entry.h"
#include "vterm_screen.h"

using namespace terminal;

namespace {

// The replies in the order the queries go out.
std::string Replies(const FakeAnswers& answers) {
    return answers.firstCursorReport + answers.secondCursorReport + answers.terminalVersion + answers.directColour +
           answers.capabilities + answers.palette + answers.marginMode + answers.deviceAttributes;
}

struct ProbeCase {
    FakeAnswers answers;
    bool complete;
    std::optional<int> width;
    bool directColour;
    bool paletteRead;
    int marginMode = 0;
    const char* version = "";
};

void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.answers.name; }

class ProbeReplies : public ::testing::TestWithParam<ProbeCase> {};

TerminalAnswers FeedInPieces(const std::string& input, std::size_t piece, std::string& keys) {
    ProbeReplyReader reader;
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::string part = input.substr(at, piece);
        reader.Feed(reinterpret_cast<const std::uint8_t*>(part.data()), part.size(), keys);
    }
    reader.Finish(keys);
    return reader.Answers();
}

TEST_P(ProbeReplies, AreReadWholeSplitAndAmongKeys) {
    const ProbeCase& c = GetParam();
    const std::string replies = Replies(c.answers);
    for (std::size_t piece : {replies.size() + 1, std::size_t{1}, std::size_t{5}}) {
        std::string keys;
        const TerminalAnswers answers = FeedInPieces(replies, piece, keys);
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        EXPECT_EQ(answers.deviceAttributes, c.complete);
        EXPECT_EQ(answers.testCharacterWidth, c.width);
        EXPECT_EQ(answers.directColour, c.directColour);
        EXPECT_EQ(answers.PaletteRead(), c.paletteRead);
        EXPECT_EQ(answers.leftRightMarginMode, c.marginMode);
        EXPECT_EQ(answers.terminalVersion, c.version);
        EXPECT_EQ(keys, "");
    }
    // Keys typed before, between and after the replies stay, in order; a key
    // sequence among them is not taken for a reply.
    const std::size_t middle = c.answers.firstCursorReport.size() + c.answers.secondCursorReport.size();
    const std::string input = "a\x1b[C" + replies.substr(0, middle) + "b\x1b" + replies.substr(middle) + "\x1b[Dc";
    for (std::size_t piece : {input.size(), std::size_t{1}}) {
        std::string keys;
        const TerminalAnswers answers = FeedInPieces(input, piece, keys);
        EXPECT_EQ(keys, "a\x1b[Cb\x1b\x1b[Dc") << "pieces of " << piece;
        EXPECT_EQ(answers.testCharacterWidth, c.width);
    }
}

FakeAnswers WithCapabilities() {
    FakeAnswers answers = TmuxAnswers();
    answers.name = "xtgettcap_rgb";
    answers.capabilities = "\x1bP1+r524742=382F382F38\x1b\\";
    return answers;
}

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
    answers.marginMode = "\x1b[?69;1$y";
    return answers;
}

FakeAnswers WithMarginModeUnknown() {
    FakeAnswers answers = TmuxAnswers();
    answers.name = "margin_mode_unknown";
    answers.marginMode = "\x1b[?69;0$y";
    return answers;
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProbeReplies,
                         ::testing::Values(ProbeCase{XtermAnswers(), true, 1, true, true, 2, "XTerm(379)"},
                                           ProbeCase{XtermNotUtf8Answers(), true, 2, true, true, 2, "XTerm(379)"},
                                           ProbeCase{TmuxAnswers(), true, 1, false, false, 0, "tmux 3.3a"},
                                           ProbeCase{WithCapabilities(), true, 1, true, false, 0, "tmux 3.3a"},
                                           ProbeCase{With256ColourDecrqss(), true, 1, false, true, 2, "XTerm(379)"},
                                           ProbeCase{DeviceAttributesOnly(), true, std::nullopt, false, false},
                                           ProbeCase{NoAnswers(), false, std::nullopt, false, false},
                                           ProbeCase{WithMarginModeSet(), true, 1, false, false, 1, "tmux 3.3a"},
                                           ProbeCase{WithMarginModeUnknown(), true, 1, false, false, 0, "tmux 3.3a"}),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) { return info.param.answers.name; });

TEST(ProbeReplies, DropAnOverlongStringWithTheRestOfIt) {
    // A string longer than any reply (its pan keys must not pan) is dropped
    // up to its end, or up to an Esc that begins something else.
    for (const char* end : {"\x1b\\", "\x07", "\x1b[C"}) {
        for (const char* start : {"\x1bP1$r", "\x1b]4;1;"}) {
            std::string keys;
            const std::string overlong = start + std::string(2000, 'M') + end + "a\x1b[?1;2c";
            const TerminalAnswers answers = FeedInPieces(overlong, 64, keys);
            // BEL ends an OSC only: after a DCS the "a" is still the string's.
            const std::string expected = end[0] == '\x07' && start[1] == 'P' ? "" : end[1] == '[' ? "\x1b[Ca" : "a";
            EXPECT_EQ(keys, expected) << start + 1 << " ended by " << end + 1;
            EXPECT_TRUE(answers.deviceAttributes);
        }
    }
    std::string keys;
    // A palette reply that could do anything when sent back is not kept.
    keys.clear();
    const TerminalAnswers unsafe = FeedInPieces("\x1b]4;3;rgb:1/2/3\x1b[2J\x07\x1b]4;4;rgb:aa/bb/cc\x07", 3, keys);
    EXPECT_FALSE(unsafe.palette[3].has_value());
    EXPECT_EQ(unsafe.palette[4], "rgb:aa/bb/cc");
}

// Replies that are odd but honest, and keys typed among them that look like
// the beginning of a reply.
TEST(ProbeReplies, TakeOnlyWhatTheQueriesCanGiveAndLeaveKeysThatLookLikeReplies) {
    const std::string reports = "\x1b[1;1R\x1b[1;2R";
    const std::string done = "\x1b[?1;2c";
    const struct {
        const char* name;
        std::string input;
        std::string keys;
        std::optional<int> width;
        bool directColour = false;
    } cases[] = {
        // Ctrl+F3 has the form of a cursor report on row 1.
        {"Ctrl+F3 before the reports", "\x1b[1;5R" + reports + done, "\x1b[1;5R", 1},
        {"Ctrl+F3 between the reports", "\x1b[1;1R\x1b[1;5R\x1b[1;2R" + done, "\x1b[1;5R", 1},
        {"a third report", reports + "\x1b[1;3R" + done, "\x1b[1;3R", 1},
        {"a report from another row", "\x1b[1;1R\x1b[2;2R" + done, "\x1b[2;2R", std::nullopt},
        // The cursor did not move: no answer, and not a key either.
        {"a character that took no column", "\x1b[7;1R\x1b[7;1R" + done, "", std::nullopt},
        {"two columns", "\x1b[7;1R\x1b[7;3R" + done, "", 2},
        // Alt+P, Alt+] and Alt+[ typed before the replies begin no string.
        {"Alt+P", "\x1bP" + reports + "\x1bP1$r0;48:2::1:2:3m\x1b\\" + done, "\x1bP", 1, true},
        {"Alt+P and a letter", "\x1bPx" + reports + done, "\x1bPx", 1},
        {"Alt+]", "\x1b]" + reports + done, "\x1b]", 1},
        {"Alt+[", "\x1b[" + reports + done, "\x1b[", 1},
        {"Alt+P just before ST of a reply", "\x1bP\x1bP1$r0;48:2::1:2:3m\x1b\\" + done, "\x1bP", std::nullopt, true},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {c.input.size(), std::size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            std::string keys;
            const TerminalAnswers answers = FeedInPieces(c.input, piece, keys);
            EXPECT_EQ(keys, c.keys);
            EXPECT_EQ(answers.testCharacterWidth, c.width);
            EXPECT_EQ(answers.directColour, c.directColour);
            EXPECT_TRUE(answers.deviceAttributes);
        }
}

// After the probe, a batch that sets the margins and asks for them, ended by
// DA: its reports are taken out of the input whole, split or among keys,
// and only the reports of the last batch count (a batch whose DA reply came
// late leaves its reports to the one after).
TEST(MarginReports, AreTakenOutAndCountOnlyForTheLastBatch) {
    const std::string probe = Replies(XtermAnswers());
    const std::string done = "\x1b[?64;1;2c";
    const std::string kept = "\x1bP1$r1;80s\x1b\\\x1bP1$r1;25r\x1b\\";
    const struct {
        const char* name;
        int batches;  // sent after the probe
        std::string input;
        std::string keys;
        const char* leftRight;
        const char* topBottom;
        bool complete;
    } cases[] = {
        {"both kept", 1, "a" + kept + "b" + done + "c", "abc", "1;80", "1;25", true},
        {"the whole screen", 1, "\x1bP1$r1;120s\x1b\\\x1bP1$r1;40r\x1b\\" + done, "", "1;120", "1;40", true},
        {"not known", 1, "\x1bP0$r\x1b\\\x1bP0$r\x1b\\" + done, "", "", "", true},
        {"no reports", 1, done, "", "", "", true},
        {"no DA reply yet", 1, kept, "", "1;80", "1;25", false},
        // A cursor report is a key after the probe (Ctrl+F3 looks alike).
        {"a cursor report", 1, "\x1b[1;1R" + kept + done, "\x1b[1;1R", "1;80", "1;25", true},
        {"a late batch, then a new one", 2, kept + done + "\x1bP1$r1;120s\x1b\\" + done, "", "1;120", "", true},
        {"the new one still out", 2, kept + done, "", "", "", false},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {c.input.size(), std::size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            ProbeReplyReader reader;
            std::string keys;
            reader.Feed(reinterpret_cast<const std::uint8_t*>(probe.data()), probe.size(), keys);
            ASSERT_TRUE(reader.Complete());
            EXPECT_TRUE(reader.Answers().statusReports);
            for (int batch = 0; batch < c.batches; ++batch) reader.ExpectAnotherBatch();
            EXPECT_FALSE(reader.Complete());
            for (std::size_t at = 0; at < c.input.size(); at += piece) {
                const std::string part = c.input.substr(at, piece);
                reader.Feed(reinterpret_cast<const std::uint8_t*>(part.data()), part.size(), keys);
            }
            EXPECT_EQ(keys, c.keys);
            EXPECT_EQ(reader.Complete(), c.complete);
            EXPECT_EQ(reader.Answers().leftRightMargins, c.leftRight);
            EXPECT_EQ(reader.Answers().topBottomMargins, c.topBottom);
        }
    // tmux reports no setting at all; a terminal that says it does not know
    // the setting asked for reports settings.
    std::string keys;
    EXPECT_FALSE(FeedInPieces(Replies(TmuxAnswers()), 64, keys).statusReports);
    EXPECT_TRUE(FeedInPieces("\x1bP0$r\x1b\\" + done, 64, keys).statusReports);
}

// The keys the decoder makes of bytes.
std::vector<InputEvent> DecodedKeys(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), events);
    decoder.Expire(events);
    return events;
}

TEST(TypedAhead, KeepsTheNewestKeysUpToTheLimitAndCutsNoSequence) {
    const struct {
        const char* name;
        std::string key;
    } floods[] = {
        {"letters", "a"},
        {"arrows", "\x1b[C"},
        {"Ctrl+Right", "\x1b[1;5C"},
        {"UTF-8", "\xc3\xa9"},
        {"mixed", "x\x1b[1;5Cy\xe2\x96\x88\x1bOD"},
    };
    for (const auto& flood : floods) {
        SCOPED_TRACE(flood.name);
        std::string keys;
        while (keys.size() < 3 * TypedAheadLimit) keys += flood.key;
        keys += "z";
        const std::vector<InputEvent> all = DecodedKeys(keys);
        KeepNewestKeys(keys, TypedAheadLimit);
        EXPECT_LE(keys.size(), TypedAheadLimit);
        EXPECT_GE(keys.size(), TypedAheadLimit / 2);
        EXPECT_TRUE(keys.ends_with("z"));
        // What is kept decodes to the newest keys, none of them made of a
        // piece of a sequence.
        const std::vector<InputEvent> kept = DecodedKeys(keys);
        ASSERT_LE(kept.size(), all.size());
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.end() - static_cast<std::ptrdiff_t>(kept.size())));
        EXPECT_GT(kept.size(), 0u);
    }
    std::string few = "abc\x1b[C";
    KeepNewestKeys(few, TypedAheadLimit);
    EXPECT_EQ(few, "abc\x1b[C");
}

TEST(ProbeQueries, TestTheCharacterWidthFromColumnOne) {
    // Started with the cursor in the last column, the character still has
    // room for two columns.
    VtermScreen screen(80, 25);
    screen.Feed(std::string(79, ' '));
    const std::string queries = ProbeQueries(true);
    const std::size_t firstReport = queries.find("\x1b[6n");
    ASSERT_NE(firstReport, std::string::npos);
    screen.Feed(queries.substr(0, firstReport));
    EXPECT_EQ(screen.CursorColumn(), 0);
    // Afterwards the cursor is back where it was, and nothing is left drawn.
    const std::size_t putBack = queries.find(
        "\x1b"
        "8");
    ASSERT_NE(putBack, std::string::npos);
    screen.Feed(queries.substr(firstReport, putBack + 2 - firstReport));
    EXPECT_EQ(screen.CursorColumn(), 79);
    for (int column = 0; column < 3; ++column) EXPECT_NE(screen.Cell(0, column).character, U'\u00e9');
}

TEST(ProbeQueries, EndWithTheDeviceAttributesRequestAndLeaveStringsOutWhereAsked) {
    const std::string all = ProbeQueries(true), plain = ProbeQueries(false);
    EXPECT_TRUE(all.ends_with("\x1b[c"));
    EXPECT_TRUE(plain.ends_with("\x1b[c"));
    EXPECT_NE(all.find("\x1b]4;0;?"), std::string::npos);
    EXPECT_NE(all.find("\x1b[?69$p"), std::string::npos);
    EXPECT_EQ(plain.find("\x1b[?69$p"), std::string::npos);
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
    const struct {
        const char* term;
        const TerminalAnswers& answers;
        CursorAddressing addressing;
        const char* says;  // nullptr: no problem
    } cases[] = {
        {"xterm-256color", utf8, CursorAddressing::Yes, nullptr},
        {"xterm-256color", latin1, CursorAddressing::Yes,
         "shows another character encoding, not UTF-8 (a two-byte character took 2 columns); the terminal itself must "
         "be started in a UTF-8 locale"},
        {"dumb", utf8, CursorAddressing::No, "TERM=dumb) cannot move its cursor"},
        {nullptr, silent, CursorAddressing::No, "the terminal (TERM is not set) cannot move"},
        {"", silent, CursorAddressing::No, "the terminal (TERM is empty) cannot move"},
        // TERM is shown, never sent to the terminal as it is.
        {"\x1b]0;PWNED\x07\x1b[2J", silent, CursorAddressing::UnknownTerminal, "TERM=?]0;PWNED??[2J is not known"},
        {"no-such-terminal", silent, CursorAddressing::UnknownTerminal, "is not known here"},
        {"no-such-terminal", utf8, CursorAddressing::UnknownTerminal, nullptr},
        {"xterm", silent, CursorAddressing::Yes, nullptr},
        {"hardcopy", silent, CursorAddressing::No, "cannot move its cursor"},
    };
    for (const auto& c : cases) {
        const auto problem = TextProblem(c.term, c.answers, c.addressing);
        SCOPED_TRACE(c.term ? c.term + (c.term[0] == '\x1b') : "(unset)");
        if (c.says == nullptr) {
            EXPECT_FALSE(problem.has_value()) << *problem;
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
            EXPECT_EQ(problem->find_first_of("\n\x1b\x07"), std::string::npos);
        }
    }
}

TEST(ChooseColours, OverrideThenAnswersThenEnvironment) {
    TerminalAnswers none;
    TerminalAnswers direct;
    direct.directColour = true;
    TerminalAnswers palette;
    for (auto& entry : palette.palette) entry = "rgb:00/00/00";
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
    EXPECT_EQ(ParseColourOverride("truecolor"), ColourDepth::TrueColour);
    EXPECT_EQ(ParseColourOverride("256"), ColourDepth::Palette256);
    EXPECT_EQ(ParseColourOverride("16"), ColourDepth::Ansi16);
    EXPECT_EQ(ParseColourOverride("truecolour"), std::nullopt);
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
    const std::string back = PaletteRestoreBytes(answers);
    EXPECT_NE(back.find("\x1b]4;0;rgb:0000/0000/0000;3;rgb:cdcd/cdcd/0000\x1b\\"), std::string::npos);
    EXPECT_NE(back.find("\x1b]104;1\x1b\\"), std::string::npos);
    EXPECT_EQ(back.find("\x1b]104;3\x1b\\"), std::string::npos);
}

TEST(TerminfoEntry, TellsACursorThatMovesFromOneThatDoesNot) {
    EXPECT_EQ(TerminfoCursorAddressing("xterm"), CursorAddressing::Yes);
    EXPECT_EQ(TerminfoCursorAddressing("dumb"), CursorAddressing::No);
    EXPECT_EQ(TerminfoCursorAddressing("no-such-terminal-here"), CursorAddressing::UnknownTerminal);
    EXPECT_EQ(TerminfoCursorAddressing("../x/xterm"), CursorAddressing::UnknownTerminal);
    EXPECT_EQ(TerminfoCursorAddressing(".hidden"), CursorAddressing::UnknownTerminal);
    // Bad entries: too short, a wrong magic number, offsets past the end.
    EXPECT_EQ(EntryCursorAddressing(""), CursorAddressing::No);
    EXPECT_EQ(EntryCursorAddressing(std::string(12, '\0')), CursorAddressing::No);
    const std::string header = {'\x1a', '\x01', '\x02', '\0', '\0', '\0', '\0', '\0', '\x0b', '\0', '\x10', '\0'};
    EXPECT_EQ(EntryCursorAddressing(header + "x"), CursorAddressing::No);
}

// A terminfo search path that holds, under the name looked up, a FIFO (no
// writer ever comes), a folder and an empty file before the real entry.
class TerminfoPath : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("terminfo_path_" + std::to_string(getpid()));
        for (const char* folder : {"fifo/x", "folder/x/xfifo", "empty/x", "real/x"})
            std::filesystem::create_directories(root_ / folder);
        ASSERT_EQ(mkfifo((root_ / "fifo/x/xfifo").c_str(), 0600), 0);
        std::ofstream(root_ / "empty/x/xfifo").flush();
        for (const char* system : {"/usr/share/terminfo/x/xterm", "/lib/terminfo/x/xterm", "/etc/terminfo/x/xterm"})
            if (std::filesystem::exists(system)) {
                std::filesystem::copy_file(system, root_ / "real/x/xfifo");
                break;
            }
        ASSERT_TRUE(std::filesystem::exists(root_ / "real/x/xfifo")) << "no xterm entry to copy";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The lookup in a child with TERMINFO and TERMINFO_DIRS set, so that a
    // lookup that blocks ends the child, not the tests: its result, or
    // nothing when it had not answered within 10 s.
    std::optional<CursorAddressing> LookUp(const std::string& terminfo, const std::string& dirs) {
        const pid_t child = fork();
        if (child == 0) {
            setenv("TERMINFO", terminfo.c_str(), 1);
            setenv("TERMINFO_DIRS", dirs.c_str(), 1);
            setenv("HOME", root_.c_str(), 1);
            _exit(static_cast<int>(TerminfoCursorAddressing("xfifo")));
        }
        for (int waited = 0; waited < 1000; ++waited) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? std::optional(static_cast<CursorAddressing>(WEXITSTATUS(status)))
                                         : std::nullopt;
            usleep(10000);
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return std::nullopt;
    }
    std::string Folder(const char* name) const { return (root_ / name).string(); }

    std::filesystem::path root_;
};

TEST_F(TerminfoPath, PassesOverAFifoAFolderAndAnEmptyFileWithoutBlocking) {
    EXPECT_EQ(LookUp(Folder("fifo"), Folder("folder") + ":" + Folder("empty") + ":" + Folder("real")),
              CursorAddressing::Yes);
    EXPECT_EQ(LookUp(Folder("folder"), Folder("empty") + ":" + Folder("fifo")), CursorAddressing::UnknownTerminal);
}

}  // namespace
