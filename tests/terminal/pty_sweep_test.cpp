// Both programs swept from the strip's left end to its right end and back on
// a pseudo-terminal of 80x25, 120x40 and 200x60 cells, answering as xterm
// (left and right margins) and as tmux (none): what the program writes is
// fed into a terminal emulator that has the margins (libvterm), which must
// show the frame the modelled PC shows at every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/machine.h"
#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "pty_terminal.h"
#include "terminal/output/frame.h"
#include "terminal/run/run_in_terminal.h"
#include "vterm_screen.h"

namespace {

constexpr const char* FrameEnd = "\x1b[?2026l";
constexpr std::uint16_t RightKey = 0x4D00, LeftKey = 0x4B00;

// The frames the program shows on the modelled PC: the first, then one per
// key, each key pressed once the frame before is drawn.
class FrameRecorder : public model::MachineHost {
public:
    explicit FrameRecorder(std::vector<std::uint16_t> keys) : keys_(std::move(keys)) {}
    void KeyboardPolled(model::Machine& machine, bool) override {
        if (machine.ScreenGeneration() != drawn_) {
            drawn_ = machine.ScreenGeneration();
            frames.push_back(terminal::CaptureFrame(machine));
        }
        if (machine.QueuedKeys() == 0 && drawn_ != queuedAt_) {
            // After the last key, Esc.
            machine.QueueKey(next_ < keys_.size() ? keys_[next_++] : 0x011B);
            queuedAt_ = drawn_;
        }
    }
    std::vector<terminal::Frame> frames;

private:
    std::vector<std::uint16_t> keys_;
    std::size_t next_ = 0;
    std::uint64_t drawn_ = ~0ull, queuedAt_ = ~0ull;
};

struct Program {
    const char* name;
    void (*entry)();
    int stepsToTheEnd;  // Right presses from the left end to the right end
};

const Program Strip280{"strip280", [] { Strip280Main(); }, 199};
const Program Strip240{"strip240", [] { Strip240Main(); }, 80};

struct SweepCase {
    const Program* program;
    int columns, rows;
    bool xterm;  // xterm's answers (margins); else tmux's
};

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info) {
    const SweepCase& c = info.param;
    return std::string(c.program->name) + "_" + std::to_string(c.columns) + "x" + std::to_string(c.rows) + "_" +
           (c.xterm ? "xterm" : "tmux");
}

class SweepOnAPseudoTerminal : public ::testing::TestWithParam<SweepCase> {};

// Runs the program on a pseudo-terminal answering as answers says, types
// the keys one by one, each once the frame before is drawn, then Esc, and
// compares what the emulator shows with the modelled PC's frame at every
// step. The program's whole output.
std::string CheckEveryStep(const Program& program, int columns, int rows, const FakeAnswers& answers,
                           const std::vector<std::uint16_t>& keys, bool keepsMargins = true) {
    FrameRecorder recorder(keys);
    {
        model::Machine machine;
        machine.SetHost(&recorder);
        machine.Run(program.entry);
    }
    // The first frame, one per key, then the exit screen's frames.
    EXPECT_GT(recorder.frames.size(), keys.size());
    if (recorder.frames.size() <= keys.size()) return {};

    const Program* run = &program;
    PtyTerminal terminal(columns, rows, answers,
                         {{"TERM", "xterm-256color"}, {"COLORTERM", ""}, {"STRIP_COLOUR", "24bit"}},
                         [run] { return terminal::RunInTerminal(run->name, run->entry); });
    VtermScreen screen(columns, rows);
    if (!keepsMargins) screen.IgnoreMarginMode();
    std::size_t fed = 0;
    const auto feedNextFrame = [&]() {
        if (!terminal.ReadUntil(FrameEnd, 10000, fed)) return false;
        const std::size_t end = terminal.Output().find(FrameEnd, fed) + std::char_traits<char>::length(FrameEnd);
        screen.Feed(std::string_view(terminal.Output()).substr(fed, end - fed));
        fed = end;
        return true;
    };
    const auto check = [&]() -> std::string {
        EXPECT_TRUE(feedNextFrame()) << "no first frame";
        EXPECT_TRUE(ShowsFrame(screen, recorder.frames[0], terminal::ColourDepth::TrueColour)) << "the first frame";
        for (std::size_t step = 0; step < keys.size(); ++step) {
            terminal.Type(keys[step] == RightKey ? "\x1b[C" : "\x1b[D");
            if (!feedNextFrame()) return "no frame for key " + std::to_string(step);
            const auto shows = ShowsFrame(screen, recorder.frames[step + 1], terminal::ColourDepth::TrueColour);
            if (!shows)
                return "after key " + std::to_string(step) + (keys[step] == RightKey ? " (Right): " : " (Left): ") +
                       shows.message();
        }
        return "";
    };
    const std::string failure = check();
    EXPECT_EQ(failure, "");
    terminal.Type("\x1b");
    const int status = terminal.WaitForExit();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return terminal.Output();
}

TEST_P(SweepOnAPseudoTerminal, ShowsTheModelledScreenAtEveryStep) {
    const SweepCase& c = GetParam();
    std::vector<std::uint16_t> keys(static_cast<std::size_t>(c.program->stepsToTheEnd), RightKey);
    keys.insert(keys.end(), static_cast<std::size_t>(c.program->stepsToTheEnd), LeftKey);
    const std::string output =
        CheckEveryStep(*c.program, c.columns, c.rows, c.xterm ? XtermAnswers() : TmuxAnswers(), keys);
    // Margins only where the terminal has them and is wider than the frame.
    const bool margins = c.xterm && c.columns > terminal::FrameColumns;
    EXPECT_EQ(output.find("\x1b[?69h\x1b[1;80s") != std::string::npos, margins);
    EXPECT_EQ(output.find("\x1b[?69l") != std::string::npos, margins);
}

// A terminal that reports the left and right margin mode but does not keep
// the margins (it answers DECRQSS for them with nothing, or with the whole
// width): after 60 Rights and 30 Lefts nothing shows past the frame.
TEST(TerminalThatDoesNotKeepTheMargins, ShowsNothingPastTheFrame) {
    std::vector<std::uint16_t> keys(60, RightKey);
    keys.insert(keys.end(), 30, LeftKey);
    for (const char* report : {"", "\x1bP1$r1;120s\x1b\\"}) {
        SCOPED_TRACE(*report == '\0' ? "no report" : "the whole width reported");
        FakeAnswers answers = XtermAnswers();
        answers.leftRightMargins = report;
        CheckEveryStep(Strip280, 120, 30, answers, keys, false);
    }
}

std::vector<SweepCase> SweepCases() {
    std::vector<SweepCase> cases;
    for (const Program* program : {&Strip280, &Strip240})
        for (auto [columns, rows] : {std::pair{80, 25}, std::pair{120, 40}, std::pair{200, 60}})
            for (bool xterm : {true, false}) cases.push_back({program, columns, rows, xterm});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SweepOnAPseudoTerminal, ::testing::ValuesIn(SweepCases()), CaseName);

}  // namespace
