// The terminal host on a pseudo-terminal that is the controlling terminal of
// a child process, with the test answering as the terminal: keys typed
// faster than the program reads them reach it in order; keys of one read
// reach the BIOS queue together; the probe's replies never reach it; every
// signal that ends the process gives the terminal back; a terminal that
// cannot show the screen gets a message and nothing drawn; the palette and
// the window size are set for the run and put back on every way out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <pty.h>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_services.h"
#include "pty_terminal.h"
#include "terminal/output/palette_setting.h"
#include "terminal/probe/probe.h"
#include "terminal/run/host.h"
#include "terminal/run/run_in_terminal.h"
#include "terminal/run/signal_handling.h"

namespace {

constexpr const char* FrameEnd = "\x1b[?2026l";
const PtyTerminal::Environment Xterm = {{"TERM", "xterm-256color"}, {"COLORTERM", ""}, {"STRIP_COLOUR", ""}};

int RunFixtureViewer() {
    execl(FIXTURE_VIEWER_PATH, FIXTURE_VIEWER_PATH, static_cast<char*>(nullptr));
    return 127;
}

int resultPipe = -1;
int keysToRead = 0;

bool KeyWaiting() {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::keyboard::KeyStatus);
    pc::CallInterrupt(pc::KeyboardService, regs);
    return !regs.ZeroSet();
}

std::uint16_t ReadKey() {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::keyboard::ReadKey);
    pc::CallInterrupt(pc::KeyboardService, regs);
    return regs.ax;
}

[[noreturn]] void EndWith(std::uint8_t code) {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::dos::EndProcess, code);
    pc::CallInterrupt(pc::DosService, regs);
    for (;;) {
    }
}

// Waits for a key, then reads keysToRead key codes with the BIOS read call
// and hands them to the test.
void KeyReader() {
    while (!KeyWaiting()) {
    }
    for (int key = 0; key < keysToRead; ++key) {
        const std::uint16_t code = ReadKey();
        if (write(resultPipe, &code, sizeof code) != sizeof code) break;
    }
    EndWith(7);
}

// Waits for a key as the viewer does, then drains what is queued and hands
// that group of key codes to the test, ended by FFFFh; twice.
void GroupReader() {
    for (int group = 0; group < 2; ++group) {
        while (!KeyWaiting()) {
        }
        std::vector<std::uint16_t> codes;
        while (KeyWaiting()) codes.push_back(ReadKey());
        codes.push_back(0xFFFF);
        if (write(resultPipe, codes.data(), codes.size() * 2) != static_cast<ssize_t>(codes.size() * 2)) break;
    }
    EndWith(0);
}

// Reads key codes from the child until want have come.
std::vector<std::uint16_t> Results(PtyTerminal& terminal, int fd, std::size_t want) {
    std::vector<std::uint16_t> codes;
    for (int tries = 0; tries < 500 && codes.size() < want; ++tries) {
        terminal.ReadUntil("never", 20);
        std::uint16_t code;
        while (codes.size() < want && read(fd, &code, sizeof code) == sizeof code) codes.push_back(code);
    }
    return codes;
}

// Reads key codes from the child up to the end of a group (FFFFh, not
// included).
std::vector<std::uint16_t> Group(PtyTerminal& terminal, int fd) {
    std::vector<std::uint16_t> codes;
    for (int tries = 0; tries < 500; ++tries) {
        terminal.ReadUntil("never", 20);
        std::uint16_t code;
        while (read(fd, &code, sizeof code) == sizeof code) {
            if (code == 0xFFFF) return codes;
            codes.push_back(code);
        }
    }
    ADD_FAILURE() << "the group did not end";
    return codes;
}

struct ResultPipe {
    int fds[2] = {-1, -1};
    ResultPipe() {
        if (pipe2(fds, O_NONBLOCK) != 0) fds[0] = fds[1] = -1;
    }
    ~ResultPipe() {
        for (int fd : fds)
            if (fd >= 0) close(fd);
    }
    std::function<int()> Run(void (*program)(), int keys = 0) {
        const int writeEnd = fds[1];
        return [=] {
            resultPipe = writeEnd;
            keysToRead = keys;
            return terminal::RunInTerminal("host_test", program);
        };
    }
};

TEST(TerminalHost, KeepsKeysBeyondTheBiosQueueInOrderAndTurnsTheInterruptKeyIntoCtrlBreak) {
    ResultPipe results;
    PtyTerminal terminal(80, 25, DeviceAttributesOnly(), Xterm, results.Run(KeyReader, 21));
    ASSERT_TRUE(terminal.ReadUntil(FrameEnd));
    // Twenty keys in one write, more than the BIOS queue's fifteen.
    terminal.Type("abcdefghijklmnopqrs\x1b[C");
    std::vector<std::uint16_t> codes = Results(terminal, results.fds[0], 20);
    const std::vector<std::uint16_t> expected = {0x1E61, 0x3062, 0x2E63, 0x2064, 0x1265, 0x2166, 0x2267,
                                                 0x2368, 0x1769, 0x246A, 0x256B, 0x266C, 0x326D, 0x316E,
                                                 0x186F, 0x1970, 0x1071, 0x1372, 0x1F73, 0x4D00};
    EXPECT_EQ(codes, expected);
    terminal.Type("\x03");
    codes = Results(terminal, results.fds[0], 1);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], 0x0000);
    const int status = terminal.WaitForExit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(TerminalHost, KeysOfOneReadReachTheQueueTogetherEvenBehindALoneEsc) {
    const struct {
        const char* typed;
        std::vector<std::uint16_t> group;
    } cases[] = {
        {"\x1b[C\x1b", {0x4D00, 0x011B, 0xFFFF}},  // Right then Esc: the viewer leaves without panning
        {"\x1b\x1b[C", {0x011B, 0x4D00, 0xFFFF}},  // Esc then Right: it pans and stays
        {"MK\x1b", {0x324D, 0x254B, 0x011B, 0xFFFF}},
    };
    for (const auto& c : cases) {
        ResultPipe results;
        PtyTerminal terminal(80, 25, DeviceAttributesOnly(), Xterm, results.Run(GroupReader));
        ASSERT_TRUE(terminal.ReadUntil(FrameEnd));
        terminal.Type(c.typed);
        EXPECT_EQ(Results(terminal, results.fds[0], c.group.size()), c.group) << c.typed + 1;
        terminal.Type("a");
        EXPECT_EQ(Results(terminal, results.fds[0], 2), (std::vector<std::uint16_t>{0x1E61, 0xFFFF}));
        EXPECT_EQ(terminal.WaitForExit(), 0);
    }
}

TEST(TerminalHost, KeepsKeysTypedDuringTheProbeAndNoReplyReachesTheProgram) {
    for (FakeAnswers answers : {XtermAnswers(), TmuxAnswers(), NoAnswers()}) {
        SCOPED_TRACE(answers.name);
        answers.typedFirst = "xy";
        answers.pieceBytes = 3;
        ResultPipe results;
        PtyTerminal terminal(80, 25, answers, Xterm, results.Run(KeyReader, 3));
        // Without answers the probe waits for at most about half a second.
        ASSERT_TRUE(terminal.ReadUntil(FrameEnd, 3000));
        terminal.Type("z");
        EXPECT_EQ(Results(terminal, results.fds[0], 3), (std::vector<std::uint16_t>{0x2D78, 0x1579, 0x2C7A}));
        EXPECT_EQ(WEXITSTATUS(terminal.WaitForExit()), 7);
    }
}

struct Refusal {
    const char* name;
    PtyTerminal::Environment environment;
    FakeAnswers answers;
    const char* message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class TerminalThatCannotShowTheScreen : public ::testing::TestWithParam<Refusal> {};

TEST_P(TerminalThatCannotShowTheScreen, GetsOneLineAndExitStatus1AndNothingDrawn) {
    const Refusal& c = GetParam();
    ResultPipe results;
    PtyTerminal terminal(80, 25, c.answers, c.environment, results.Run(KeyReader, 1));
    const int status = terminal.WaitForExit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string& output = terminal.Output();
    const std::size_t line = output.find("host_test: ");
    ASSERT_NE(line, std::string::npos) << output;
    EXPECT_NE(output.find(c.message, line), std::string::npos) << output;
    EXPECT_EQ(output.find("\x1b[?2026h"), std::string::npos) << "a frame was drawn";
    EXPECT_EQ(output.find("\x1b[2J"), std::string::npos) << "the screen was cleared";
    // The probe's test character is erased again.
    const std::size_t character = output.find("\xc3\xa9");
    if (character != std::string::npos) {
        EXPECT_NE(output.find("\x1b"
                              "8\x1b[K",
                              character),
                  std::string::npos);
    }
    EXPECT_TRUE(SameSettings(terminal.Settings(), DefaultPtySettings()));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TerminalThatCannotShowTheScreen,
    ::testing::Values(Refusal{"term_dumb", {{"TERM", "dumb"}}, XtermAnswers(), "the terminal (TERM=dumb) cannot move"},
                      Refusal{"term_unset", {{"TERM", ""}}, XtermAnswers(), "the terminal (TERM is not set) cannot"},
                      Refusal{"not_utf8", Xterm, XtermNotUtf8Answers(), "shows another character encoding, not UTF-8"},
                      Refusal{"unknown_and_silent", {{"TERM", "no-such-terminal"}}, NoAnswers(), "is not known here"},
                      // Its escapes would clear the screen and retitle the window.
                      Refusal{"term_with_escapes",
                              {{"TERM", "\x1b]0;PWNED\x07\x1b[2J"}},
                              NoAnswers(),
                              "TERM=?]0;PWNED??[2J is not known here"},
                      Refusal{"bad_colour_override",
                              {{"TERM", "xterm"}, {"STRIP_COLOUR", "lots"}},
                              XtermAnswers(),
                              "STRIP_COLOUR=lots is not a colour depth"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(TerminalThatCannotShowTheScreen, DumbIsSentNoEscapeAtAll) {
    ResultPipe results;
    PtyTerminal terminal(80, 25, XtermAnswers(), {{"TERM", "dumb"}}, results.Run(KeyReader, 1));
    terminal.WaitForExit();
    EXPECT_EQ(terminal.Output().find('\x1b'), std::string::npos);
}

TEST(TerminalHost, SendsTheLinuxConsoleNoStringItWouldShowAsText) {
    ResultPipe results;
    PtyTerminal terminal(80, 25, TmuxAnswers(), {{"TERM", "linux"}}, results.Run(KeyReader, 1));
    ASSERT_TRUE(terminal.ReadUntil(FrameEnd));
    EXPECT_EQ(terminal.Output().find("\x1bP"), std::string::npos);
    EXPECT_EQ(terminal.Output().find("\x1b]"), std::string::npos);
    // Its 16 colours are the VGA ones already: neither 24-bit nor 256 colours.
    EXPECT_EQ(terminal.Output().find(";2;"), std::string::npos);
    EXPECT_EQ(terminal.Output().find(";5;"), std::string::npos);
    terminal.Type("a");
    EXPECT_EQ(WEXITSTATUS(terminal.WaitForExit()), 7);
}

// The signals that end the process, by name.
std::string SignalName(int signal) {
    if (signal >= SIGRTMIN) return "RTMIN_plus_" + std::to_string(signal - SIGRTMIN);
    const char* name = sigabbrev_np(signal);
    return name != nullptr ? name : std::to_string(signal);
}

std::vector<int> EndingSignals() {
    std::vector<int> signals;
    for (const int* signal = terminal::EndingSignalList(); *signal != 0; ++signal) signals.push_back(*signal);
    return signals;
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresTheTerminalThenEndsAsTheSignalWould) {
    const int signal = GetParam();
    ResultPipe results;
    PtyTerminal terminal(80, 25, DeviceAttributesOnly(), Xterm, results.Run(KeyReader, 1));
    ASSERT_TRUE(terminal.ReadUntil(FrameEnd));
    const std::size_t before = terminal.Output().size();
    kill(terminal.Pid(), signal);
    const int status = terminal.WaitForExit();
    ASSERT_NE(status, -1) << "still running";
    // Ended by the signal; under a sanitizer that reports the crash signals,
    // with its failure status.
    if (WIFSIGNALED(status))
        EXPECT_EQ(WTERMSIG(status), signal);
    else
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "reported success";
    EXPECT_TRUE(SameSettings(terminal.Settings(), DefaultPtySettings()));
    EXPECT_NE(terminal.Output().find("\x1b[?25h", before), std::string::npos) << "the cursor is left hidden";
    EXPECT_NE(terminal.Output().find("\x1b[?7h", before), std::string::npos) << "autowrap is left off";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::ValuesIn(EndingSignals()),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// A terminal that lets its palette be read and set, and shows 16 colours.
FakeAnswers PaletteTerminal() {
    FakeAnswers answers = XtermAnswers();
    answers.name = "palette";
    answers.directColour.clear();
    return answers;
}

terminal::TerminalAnswers Parsed(const FakeAnswers& answers) {
    terminal::ProbeReplyReader reader;
    std::string keys;
    const std::string palette = answers.palette + answers.deviceAttributes;
    reader.Feed(reinterpret_cast<const std::uint8_t*>(palette.data()), palette.size(), keys);
    return reader.Answers();
}

struct WayOut {
    const char* name;
    int signal;  // 0: a key
    const char* key;
    bool blankRowsHandedBack;
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class WayOutOfTheViewer : public ::testing::TestWithParam<WayOut> {};

TEST_P(WayOutOfTheViewer, PutsThePaletteBack) {
    const WayOut& c = GetParam();
    PtyTerminal terminal(80, 25, PaletteTerminal(), Xterm, [] {
        execl(FIXTURE_VIEWER_PATH, FIXTURE_VIEWER_PATH, static_cast<char*>(nullptr));
        return 127;
    });
    ASSERT_TRUE(terminal.ReadUntil(FrameEnd));
    const std::string set = terminal::VgaPaletteBytes();
    const std::size_t setAt = terminal.Output().find(set);
    ASSERT_NE(setAt, std::string::npos) << "the palette is not set";
    ASSERT_TRUE(terminal.ReadUntil("0123456789"));
    if (c.signal != 0)
        kill(terminal.Pid(), c.signal);
    else
        terminal.Type(c.key);
    ASSERT_NE(terminal.WaitForExit(), -1);
    const std::string& output = terminal.Output();
    EXPECT_NE(output.find(terminal::PaletteRestoreBytes(Parsed(PaletteTerminal())), setAt + set.size()),
              std::string::npos)
        << "the palette is not put back";
    // After Esc the blank rows below the credit line are erased in the
    // terminal's own colours; after Ctrl-Break the view stays.
    EXPECT_EQ(output.find("\x1b[0m\x1b[2;1H\x1b[J") != std::string::npos, c.blankRowsHandedBack);
    EXPECT_TRUE(SameSettings(terminal.Settings(), DefaultPtySettings()));
}

INSTANTIATE_TEST_SUITE_P(Ways, WayOutOfTheViewer,
                         ::testing::Values(WayOut{"esc", 0, "\x1b", true}, WayOut{"ctrl_break", 0, "\x03", false},
                                           WayOut{"sigterm", SIGTERM, "", false}, WayOut{"crash", SIGSEGV, "", false}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return info.param.name; });

TEST(TerminalHost, AsksASmallTerminalFor80x25AndGivesItsSizeBackWhenGranted) {
    for (bool honours : {true, false}) {
        SCOPED_TRACE(honours ? "honoured" : "refused");
        FakeAnswers answers = TmuxAnswers();
        answers.honoursSizeRequest = honours;
        PtyTerminal terminal(80, 24, answers, Xterm, [] {
            execl(FIXTURE_VIEWER_PATH, FIXTURE_VIEWER_PATH, static_cast<char*>(nullptr));
            return 127;
        });
        ASSERT_TRUE(terminal.ReadUntil("\x1b[8;25;80t"));
        if (honours) {
            ASSERT_TRUE(terminal.ReadUntil("0123456789"));
        } else {
            ASSERT_TRUE(terminal.ReadUntil("resize the window, or: printf '\\033[8;25;80t'"));
            EXPECT_NE(terminal.Output().find("needs 80x25, has 80x24"), std::string::npos);
        }
        terminal.Type("\x1b");
        ASSERT_EQ(terminal.WaitForExit(), 0);
        EXPECT_EQ(terminal.Output().find("\x1b[8;24;80t") != std::string::npos, honours);
    }
}

// Left and right margins on a terminal wider than the frame: set on the
// frame's columns where the terminal has them, and a scrolling region on
// the frame's rows where it is taller; each given back on every way out
// before the restore's own line end and wrap setting: the margin mode reset
// where it was reset, full-width margins where it was set already, the
// whole screen as the region.
constexpr const char* MarginsSet = "\x1b[?69h\x1b[1;80s";
constexpr const char* RegionSet = "\x1b[1;25r";
constexpr const char* RegionBack = "\x1b[r";

FakeAnswers MarginModeSet() {
    FakeAnswers answers = XtermAnswers();
    answers.name = "margin_mode_set";
    answers.marginMode = "\x1b[?69;1$y";
    return answers;
}

// Where restore follows the last set, and the restore's wrap setting
// follows that; npos when not so.
std::size_t GivenBack(const std::string& output, const char* set, const char* restore) {
    const std::size_t last = output.rfind(set);
    if (last == std::string::npos) return std::string::npos;
    const std::size_t back = output.find(restore, last);
    if (back == std::string::npos || output.find("\x1b[?7h", back) == std::string::npos) return std::string::npos;
    return back;
}
std::size_t MarginsGivenBack(const std::string& output, const char* restore) {
    return GivenBack(output, MarginsSet, restore);
}

struct MarginTerminal {
    FakeAnswers answers;
    int columns, rows;
    const char* marginsBack;  // nullptr: no margins set
    bool region;
};

class MarginsOnTheWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(MarginsOnTheWayOut, AreGivenBackBeforeTheLineEndAndWrap) {
    const WayOut& way = GetParam();
    for (const MarginTerminal& c : {MarginTerminal{XtermAnswers(), 120, 40, "\x1b[?69l", true},
                                    MarginTerminal{MarginModeSet(), 120, 40, "\x1b[s", true},
                                    MarginTerminal{XtermAnswers(), 80, 40, nullptr, true},
                                    MarginTerminal{XtermAnswers(), 120, 25, "\x1b[?69l", false}}) {
        SCOPED_TRACE(std::string(c.answers.name) + " " + std::to_string(c.columns) + "x" + std::to_string(c.rows));
        PtyTerminal terminal(c.columns, c.rows, c.answers, Xterm, RunFixtureViewer);
        ASSERT_TRUE(terminal.ReadUntil("0123456789"));
        for (auto [set, wanted] : {std::pair{MarginsSet, c.marginsBack != nullptr}, std::pair{RegionSet, c.region}}) {
            const std::size_t at = terminal.Output().find(set);
            ASSERT_EQ(at != std::string::npos, wanted) << set + 1;
            if (wanted) {
                EXPECT_LT(at, terminal.Output().find(FrameEnd)) << set + 1 << " set after the first frame";
            }
        }
        if (way.signal != 0)
            kill(terminal.Pid(), way.signal);
        else
            terminal.Type(way.key);
        ASSERT_NE(terminal.WaitForExit(), -1);
        const std::string& output = terminal.Output();
        for (auto [set, restore] :
             {std::pair{MarginsSet, c.marginsBack}, std::pair{RegionSet, c.region ? RegionBack : nullptr}}) {
            if (restore == nullptr) continue;
            const std::size_t back = GivenBack(output, set, restore);
            ASSERT_NE(back, std::string::npos) << set + 1 << " is not given back";
            // The emergency restore's line end comes after them.
            if (way.signal != 0) {
                EXPECT_NE(output.find("\r\n", back), std::string::npos);
            }
        }
        EXPECT_TRUE(SameSettings(terminal.Settings(), DefaultPtySettings()));
    }
}

TEST(TerminalHost, KeepsTheNewestKeysOfAFloodOrBurstSoThatTheLastCounts) {
    const struct {
        const char* name;
        std::string typed;
        std::uint16_t last, others;
    } cases[] = {
        // More than the backlog in one write, while the probe reads.
        {"a burst of letters then Esc", std::string(5000, 'a') + "\x1b", 0x011B, 0x1E61},
        // Far more than is held: a flood of arrows, none cut in two.
        {"a flood of arrows then z",
         [] {
             std::string arrows;
             for (int key = 0; key < 60000; ++key) arrows += "\x1b[C";
             return arrows + "z";
         }(),
         0x2C7A, 0x4D00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAnswers answers = TmuxAnswers();
        answers.typedFirst = c.typed;
        ResultPipe results;
        PtyTerminal terminal(80, 25, answers, Xterm, results.Run(GroupReader));
        const std::vector<std::uint16_t> group = Group(terminal, results.fds[0]);
        ASSERT_FALSE(group.empty());
        EXPECT_EQ(group.back(), c.last);
        EXPECT_LE(group.size(), terminal::TerminalHost::BacklogLimit);
        EXPECT_EQ(std::count(group.begin(), group.end(), c.others), static_cast<std::ptrdiff_t>(group.size() - 1));
        terminal.Type("a");
        EXPECT_EQ(Group(terminal, results.fds[0]), std::vector<std::uint16_t>{0x1E61});
        EXPECT_EQ(terminal.WaitForExit(), 0);
    }
    // The same burst while the viewer runs: its Esc still leaves.
    PtyTerminal terminal(80, 25, DeviceAttributesOnly(), Xterm, RunFixtureViewer);
    ASSERT_TRUE(terminal.ReadUntil("0123456789"));
    terminal.Type(std::string(5000, 'a') + "\x1b");
    EXPECT_EQ(terminal.WaitForExit(), 0) << "the last key did not count";
}

TEST(TerminalHost, TakesRepliesThatComeLateOutOfTheInputAndStillTakesEsc) {
    // tmux's replies without its version, one byte every 0.2 s: they go on
    // past the probe's wait, and an Esc among them is a pause long.
    FakeAnswers slow = TmuxAnswers();
    slow.terminalVersion.clear();
    slow.pieceBytes = 1;
    slow.pieceDelayMs = 200;
    FakeAnswers typingDuringTheProbe = NoAnswers();
    typingDuringTheProbe.typedFirst = "a\x1b";
    const struct {
        const char* name;
        FakeAnswers answers;
        const char* typed;
        std::vector<std::uint16_t> keys;
    } cases[] = {
        {"slow replies", slow, "z", {0x2C7A}},
        {"Esc, no answers", NoAnswers(), "\x1b", {0x011B}},
        {"Right, no answers", NoAnswers(), "\x1b[C", {0x4D00}},
        // The "a" comes before the Esc held as a possible reply: not Alt+A.
        {"a and Esc during the probe, no answers", typingDuringTheProbe, "", {0x1E61, 0x011B}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultPipe results;
        PtyTerminal terminal(80, 25, c.answers, Xterm, results.Run(KeyReader, static_cast<int>(c.keys.size())));
        // Answering the slow replies, the harness reads the frame only after
        // the last one.
        ASSERT_TRUE(terminal.ReadUntil(FrameEnd));
        terminal.Type(c.typed);
        EXPECT_EQ(Results(terminal, results.fds[0], c.keys.size()), c.keys);
        EXPECT_EQ(WEXITSTATUS(terminal.WaitForExit()), 7);
    }
}

// Margin reports that come after the host stopped waiting for them: the
// margins are given back, and the reports are still no keys.
TEST(TerminalHost, TakesMarginReportsThatComeLateOutOfTheInput) {
    FakeAnswers late = XtermAnswers();
    late.marginReportsDelayMs = 800;
    ResultPipe results;
    PtyTerminal terminal(120, 40, late, Xterm, results.Run(KeyReader, 1));
    ASSERT_TRUE(terminal.ReadUntil(FrameEnd));
    const std::string& output = terminal.Output();
    EXPECT_LT(output.find("\x1b[?69l", output.find(MarginsSet)), output.find(FrameEnd)) << "the margins are kept";
    terminal.Type("z");
    EXPECT_EQ(Results(terminal, results.fds[0], 1), std::vector<std::uint16_t>{0x2C7A});
    EXPECT_EQ(WEXITSTATUS(terminal.WaitForExit()), 7);
}

// A terminal that stops taking output (a frozen emulator, a stalled link):
// an ending signal still ends the program at once, with the settings back.
TEST(StalledTerminal, EndingSignalsStillEndTheProgramAndPutTheSettingsBack) {
    const struct {
        const char* name;
        int signal;
        bool fillOutput;  // else the terminal stops taking it
    } cases[] = {
        {"SIGTERM with the output full", SIGTERM, true},
        {"SIGHUP with the output stopped", SIGHUP, false},
        {"SIGQUIT with the output stopped", SIGQUIT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtyTerminal terminal(80, 25, DeviceAttributesOnly(), Xterm, RunFixtureViewer);
        ASSERT_TRUE(terminal.ReadUntil("0123456789"));
        if (c.fillOutput) {
            // Thousands of arrow keys, each a pan, while nothing is read.
            for (int key = 0; key < 4000; ++key) {
                terminal.TypeWithoutWaiting(key % 2 == 0 ? "\x1b[C" : "\x1b[D");
                usleep(250);
            }
        } else {
            terminal.StopOutput();
            terminal.Type("\x1b[C");
        }
        usleep(200000);
        kill(terminal.Pid(), c.signal);
        const int status = terminal.WaitForExit(10000, false);
        terminal.ResumeOutput();
        ASSERT_NE(status, -1) << "still running";
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == c.signal) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) != 0));
        EXPECT_TRUE(SameSettings(terminal.Settings(), DefaultPtySettings()));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, MarginsOnTheWayOut,
                         ::testing::Values(WayOut{"esc", 0, "\x1b", true}, WayOut{"ctrl_break", 0, "\x03", false},
                                           WayOut{"sigterm", SIGTERM, "", false}, WayOut{"crash", SIGSEGV, "", false}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return info.param.name; });

TEST(Margins, AreTakenOffForASuspendAndSetAgainOnResume) {
    PtyTerminal terminal(120, 40, XtermAnswers(), Xterm, RunFixtureViewer);
    ASSERT_TRUE(terminal.ReadUntil("0123456789"));
    const std::size_t set = terminal.Output().find(MarginsSet);
    ASSERT_NE(set, std::string::npos);
    ASSERT_NE(terminal.Output().find(RegionSet), std::string::npos);
    terminal.Type("\x1a");
    ASSERT_TRUE(terminal.ReadUntil("\x1b[?69l", 10000, set));
    const std::size_t off = terminal.Output().find("\x1b[?69l", set);
    EXPECT_EQ(terminal.Output().find(RegionBack, set), off + std::strlen("\x1b[?69l"))
        << "the region is not given back";
    // Continued (a process group without a shell is not stopped at all).
    kill(terminal.Pid(), SIGCONT);
    ASSERT_TRUE(terminal.ReadUntil(MarginsSet, 10000, off));
    ASSERT_TRUE(terminal.ReadUntil(RegionSet, 10000, off));
    terminal.Type("\x1b");
    ASSERT_EQ(terminal.WaitForExit(), 0);
    EXPECT_NE(MarginsGivenBack(terminal.Output(), "\x1b[?69l"), std::string::npos);
    EXPECT_NE(GivenBack(terminal.Output(), RegionSet, RegionBack), std::string::npos);
}

// A terminal that reports the margin mode but does not report the margins
// it keeps (or reports others) gets them given back at once, before the
// first frame; so does one that does not report the region.
TEST(Margins, AreGivenBackAtOnceWhereTheTerminalDoesNotReportKeepingThem) {
    const struct {
        const char* name;
        const char* leftRight;
        const char* topBottom;
    } cases[] = {
        {"no reports", "", ""},
        {"the whole screen reported", "\x1bP1$r1;120s\x1b\\", "\x1bP1$r1;40r\x1b\\"},
        {"settings not known", "\x1bP0$r\x1b\\", "\x1bP0$r\x1b\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAnswers answers = XtermAnswers();
        answers.leftRightMargins = c.leftRight;
        answers.topBottomMargins = c.topBottom;
        PtyTerminal terminal(120, 40, answers, Xterm, RunFixtureViewer);
        ASSERT_TRUE(terminal.ReadUntil("0123456789"));
        const std::string& output = terminal.Output();
        const std::size_t firstFrame = output.find(FrameEnd);
        const std::size_t set = output.find(MarginsSet);
        ASSERT_NE(set, std::string::npos);
        EXPECT_LT(output.find("\x1b[?69l", set), firstFrame) << "the margins are kept";
        EXPECT_LT(output.find(RegionBack, output.find(RegionSet)), firstFrame) << "the region is kept";
        // Panned as without margins: no margin is moved.
        const std::size_t beforePan = output.size();
        terminal.Type("\x1b[C");
        ASSERT_TRUE(terminal.ReadUntil(FrameEnd, 10000, beforePan));
        terminal.Type("\x1b");
        ASSERT_EQ(terminal.WaitForExit(), 0);
        EXPECT_EQ(output.find("\x1b[1;81s"), std::string::npos);
    }
}

TEST(Margins, FollowTheSizeAndAreNeverSetAt80ColumnsOrWithoutTheMode) {
    {
        SCOPED_TRACE("xterm, resized");
        PtyTerminal terminal(80, 25, XtermAnswers(), Xterm, RunFixtureViewer);
        ASSERT_TRUE(terminal.ReadUntil("0123456789"));
        EXPECT_EQ(terminal.Output().find("\x1b[?69h"), std::string::npos) << "margins at 80 columns";
        EXPECT_EQ(terminal.Output().find(RegionSet), std::string::npos) << "a region at 25 rows";
        std::size_t from = terminal.Output().size();
        terminal.Resize(120, 40);
        kill(terminal.Pid(), SIGWINCH);
        ASSERT_TRUE(terminal.ReadUntil(MarginsSet, 10000, from));
        ASSERT_TRUE(terminal.ReadUntil(RegionSet, 10000, from));
        // Too small for the screen (the notice is centred on all columns):
        // given back; wider again: set again.
        from = terminal.Output().size();
        terminal.Resize(120, 20);
        kill(terminal.Pid(), SIGWINCH);
        ASSERT_TRUE(terminal.ReadUntil("\x1b[?69l", 10000, from));
        ASSERT_TRUE(terminal.ReadUntil("Terminal too small", 10000, from));
        EXPECT_LT(terminal.Output().find("\x1b[?69l", from), terminal.Output().find("Terminal too small", from));
        EXPECT_LT(terminal.Output().find(RegionBack, from), terminal.Output().find("Terminal too small", from));
        from = terminal.Output().size();
        terminal.Resize(200, 60);
        kill(terminal.Pid(), SIGWINCH);
        ASSERT_TRUE(terminal.ReadUntil(MarginsSet, 10000, from));
        ASSERT_TRUE(terminal.ReadUntil(RegionSet, 10000, from));
        // As tall as the frame: the region goes, the margins stay.
        from = terminal.Output().size();
        terminal.Resize(200, 25);
        kill(terminal.Pid(), SIGWINCH);
        ASSERT_TRUE(terminal.ReadUntil(RegionBack, 10000, from));
        ASSERT_TRUE(terminal.ReadUntil(MarginsSet, 10000, from));
        from = terminal.Output().size();
        terminal.Resize(80, 25);
        kill(terminal.Pid(), SIGWINCH);
        ASSERT_TRUE(terminal.ReadUntil("\x1b[?69l", 10000, from));
        ASSERT_TRUE(terminal.ReadUntil(FrameEnd, 10000, from));
        terminal.Type("\x1b");
        ASSERT_EQ(terminal.WaitForExit(), 0);
        EXPECT_EQ(terminal.Output().find(MarginsSet, from), std::string::npos);
        EXPECT_EQ(terminal.Output().find(RegionSet, from), std::string::npos);
    }
    for (const FakeAnswers& answers : {TmuxAnswers(), DeviceAttributesOnly()}) {
        SCOPED_TRACE(answers.name);
        PtyTerminal terminal(120, 40, answers, Xterm, RunFixtureViewer);
        ASSERT_TRUE(terminal.ReadUntil("0123456789"));
        terminal.Type("\x1b");
        ASSERT_EQ(terminal.WaitForExit(), 0);
        EXPECT_EQ(terminal.Output().find("\x1b[?69h"), std::string::npos);
        EXPECT_EQ(terminal.Output().find("\x1b[?69l"), std::string::npos);
        EXPECT_EQ(terminal.Output().find(RegionSet), std::string::npos);
    }
}

TEST(TerminalHost, ArmsEachRestoreBeforeTheChangeItUndoes) {
    {
        SCOPED_TRACE("a signal while the palette is being set");
        FakeAnswers answers = PaletteTerminal();
        answers.stallBeforeDeviceAttributes = true;
        PtyTerminal terminal(80, 25, answers, Xterm, RunFixtureViewer);
        // The queries are answered, and then the terminal takes no more: the
        // program is held in the write that sets the palette.
        ASSERT_TRUE(terminal.ReadUntil("\x1b[c"));
        usleep(300000);
        kill(terminal.Pid(), SIGTERM);
        terminal.ResumeOutput();
        ASSERT_NE(terminal.WaitForExit(), -1);
        EXPECT_NE(terminal.Output().find(terminal::PaletteRestoreBytes(Parsed(PaletteTerminal()))), std::string::npos)
            << "the palette is not put back";
    }
    {
        SCOPED_TRACE("a signal right after the terminal grew");
        FakeAnswers answers = TmuxAnswers();
        answers.honoursSizeRequest = true;
        answers.signalAfterResize = SIGTERM;
        PtyTerminal terminal(80, 24, answers, Xterm, RunFixtureViewer);
        ASSERT_NE(terminal.WaitForExit(), -1);
        EXPECT_NE(terminal.Output().find("\x1b[8;24;80t"), std::string::npos) << "the size is not given back";
    }
}

TEST(TerminalHost, LeavesTheSizeTheUserChoseDuringTheRun) {
    for (int signal : {0, SIGTERM}) {
        SCOPED_TRACE(signal == 0 ? "Esc" : "SIGTERM");
        FakeAnswers answers = TmuxAnswers();
        answers.honoursSizeRequest = true;
        PtyTerminal terminal(80, 24, answers, Xterm, RunFixtureViewer);
        ASSERT_TRUE(terminal.ReadUntil("0123456789"));
        const std::size_t before = terminal.Output().size();
        terminal.Resize(200, 50);
        ASSERT_TRUE(terminal.ReadUntil(FrameEnd, 10000, before)) << "no frame at the new size";
        if (signal != 0)
            kill(terminal.Pid(), signal);
        else
            terminal.Type("\x1b");
        ASSERT_NE(terminal.WaitForExit(), -1);
        EXPECT_EQ(terminal.Output().find("\x1b[8;24;80t"), std::string::npos) << "shrunk back to 80x24";
    }
}

TEST(TerminalHost, TheSizeNoticeSaysHowOnTheTerminalAtHandAndThatEscLeaves) {
    for (const FakeAnswers& answers : {TmuxAnswers(), XtermAnswers()}) {
        SCOPED_TRACE(answers.name);
        const bool xterm = std::string(answers.name) == "xterm";
        PtyTerminal terminal(80, 24, answers, Xterm, RunFixtureViewer);
        ASSERT_TRUE(terminal.ReadUntil("Esc leaves"));
        EXPECT_EQ(terminal.Output().find("xterm -geometry 80x25") != std::string::npos, xterm);
        EXPECT_EQ(terminal.Output().find("printf '\\033[8;25;80t'") != std::string::npos, !xterm);
        terminal.Type("\x1b");
        EXPECT_EQ(terminal.WaitForExit(), 0);
    }
}

}  // namespace
