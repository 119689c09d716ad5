// Panning: where a script of key presses leaves the view, for both programs.
#include <gtest/gtest.h>

#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/engine/view_check.h"

namespace {

using namespace scenario;

// A script and the strip column that must end up at the left edge of the screen.
struct PanCase {
    const char* name;
    const viewer::ViewerConfig* program;
    Script script;
    int offset;  // where the view must stand when the script has run out
};

void PrintTo(const PanCase& pan, std::ostream* out) { *out << pan.name; }

// Strip280 moves 1 column a press and stops at 199; strip240 moves 2 and stops at 159. So 79
// presses give 158, and the 80th would give 160 but is held at 159. From there Left runs over odd
// offsets: 157 after one press, 159 - 2 * 79 = 1 after 79, and the next is held at 0.
std::vector<PanCase> PanCases() {
    const viewer::ViewerConfig* s280 = &Strip280Config;
    const viewer::ViewerConfig* s240 = &Strip240Config;
    return {
        {"start_shows_first_page", s280, {}, 0},
        {"left_at_zero_stays", s280, OneByOne(key::Left, 3), 0},
        {"one_right", s280, {Keys({key::Right})}, 1},
        {"right_199_reaches_end", s280, OneByOne(key::Right, 199), 199},
        {"right_200_clamps_at_199", s280, OneByOne(key::Right, 200), 199},
        {"right_then_left", s280, Concat({OneByOne(key::Right, 5), OneByOne(key::Left, 2)}), 3},
        {"capital_m_and_k_pan", s280, {Keys({key::CapitalM}), Keys({key::CapitalM}), Keys({key::CapitalK})}, 1},
        {"small_k_and_m_do_nothing", s280, {Keys({key::SmallM}), Keys({key::SmallM}), Keys({key::SmallK})}, 0},
        {"keypad_with_numlock_does_nothing", s280, {Keys({key::Keypad6NumLock}), Keys({key::Keypad6NumLock})}, 0},
        {"other_extended_keys_do_nothing",
         s280,
         {Keys({key::Right}), Keys({key::Up}), Keys({key::Down}), Keys({key::Home}), Keys({key::End}), Keys({key::F1})},
         1},
        {"held_key_moves_one_step", s280, {Presses(key::Right, 15)}, 1},
        {"esc_then_right_pans_and_stays", s280, {Keys({key::Esc, key::Right})}, 1},
        {"right_then_home_does_not_pan", s280, {Keys({key::Right, key::Home})}, 0},
        {"ctrl_c_and_key_code_0000_go_on", s280, {Keys({key::CtrlC}), Keys({key::BreakCode}), Keys({key::Right})}, 1},
        {"typed_ahead_pans_once", s280, {}, 1},  // power-on queue below
        {"strip240_one_right_is_two", s240, {Keys({key::Right})}, 2},
        {"strip240_79_rights_reach_158", s240, OneByOne(key::Right, 79), 158},
        {"strip240_80th_right_clamps_at_159", s240, OneByOne(key::Right, 80), 159},
        {"strip240_left_from_159_is_157", s240, Concat({OneByOne(key::Right, 80), OneByOne(key::Left, 1)}), 157},
        {"strip240_odd_offsets_down_to_1", s240, Concat({OneByOne(key::Right, 80), OneByOne(key::Left, 79)}), 1},
        {"strip240_left_from_1_clamps_at_0", s240, Concat({OneByOne(key::Right, 80), OneByOne(key::Left, 80)}), 0},
        {"strip240_left_at_zero_stays", s240, OneByOne(key::Left, 2), 0},
    };
}

class Pan : public testing::TestWithParam<PanCase> {};

TEST_P(Pan, LeavesTheViewAtItsOffset) {
    const PanCase& pan = GetParam();
    // Must outlive the run and the check below, since program.config points into the records it
    // owns.
    const fixture::FixtureProgram program = fixture::WithFixturePages(*pan.program);
    model::PowerOn powerOn;
    // Picked by name because PanCase has no power-on state. Renaming the case in the table without
    // this line would leave the queue empty and the offset at 0. Three waiting presses count as
    // one step.
    if (std::string(pan.name) == "typed_ahead_pans_once") powerOn.typedAhead = {key::Right, key::Right, key::Right};
    const Outcome outcome = scenario::Run(powerOn, pan.script, NativeRunner(program.config));
    // No script here ends the program, not even the one with Esc, because a Right follows it in
    // the same batch. The view can only be checked while the program runs.
    ASSERT_EQ(outcome.exitCode, Outcome::StillRunning) << Describe(outcome);
    // Steps left over would mean that the view belongs to an earlier moment than the one the case
    // describes.
    EXPECT_FALSE(outcome.stepsLeft);
    EXPECT_TRUE(fixture::ShowsView(outcome, program.config, pan.offset));
    // Drawing never touches the cursor: it stays where BuildStrip's clear put it, hidden.
    EXPECT_EQ(outcome.cursorWord, 0x0000);
    EXPECT_EQ(outcome.cursorShape, 0x2607);
}

INSTANTIATE_TEST_SUITE_P(Programs, Pan, testing::ValuesIn(PanCases()),
                         [](const testing::TestParamInfo<PanCase>& info) { return std::string(info.param.name); });

// Counts the views drawn (DrawView writes the buffer's first row once per
// view) and types one key each time the program waits: two empty polls in a
// row with nothing done in between.
class DrawCounter : public model::MachineHost {
public:
    // Keys are handed out in order, one per wait. The list has to end with one that stops the
    // program, as nothing is typed after the last.
    explicit DrawCounter(std::vector<std::uint16_t> keys) : keys_(std::move(keys)) {}
    void BeforeAccess(model::Machine&, const model::Access& access) override {
        // Any access other than a keyboard call counts as work and starts the count again, so two
        // polls with drawing between them are no wait.
        if (access.kind != model::Access::Interrupt || access.value != pc::KeyboardService) emptyPolls_ = 0;
        // One row is 80 cells of 2 bytes, 160 in all. The match is exact, so a view whose first
        // row were written in smaller pieces would not be counted.
        if (access.kind == model::Access::MemoryWrite && access.segment == 0xB800 && access.offset == 0 &&
            access.count == 160)
            ++draws;
    }
    // A blocking read (waiting) gets its key at once. Otherwise the first empty poll only raises
    // the count to 1, and the second reaches 2 and types. While a key is still queued nothing is
    // added, which keeps the presses apart.
    void KeyboardPolled(model::Machine& machine, bool waiting) override {
        if (machine.QueuedKeys() != 0 || (!waiting && ++emptyPolls_ < 2)) return;
        emptyPolls_ = 0;
        if (next_ < keys_.size()) machine.QueueKey(keys_[next_++]);
    }
    int draws = 0;

private:
    std::vector<std::uint16_t> keys_;
    std::size_t next_ = 0;
    int emptyPolls_ = 0;
};

TEST(Pan, RedrawsOnlyForArrowsAndAlsoAtTheClamp) {
    struct Case {
        std::vector<std::uint16_t> keys;
        int draws;
    };
    // The first view accounts for one draw in each row. Left twice at offset 0 adds two, giving 3,
    // while the five keys before Esc in the second row add none.
    const Case cases[] = {
        {{key::Esc}, 1},
        {{key::Home, key::Up, key::F1, key::SmallM, key::CtrlC, key::Esc}, 1},
        {{key::Left, key::Left, key::Esc}, 3},  // clamped at 0, drawn all the same
        {{key::Right, key::CapitalK, key::Esc}, 3},
    };
    for (const Case& c : cases) {
        model::Machine machine;
        DrawCounter counter(c.keys);
        // Set before Run so that the opening draw is counted too; counter has to live until Run
        // returns.
        machine.SetHost(&counter);
        // Runs the whole program from its main function, and 0 shows that the closing Esc was
        // reached.
        EXPECT_EQ(machine.Run(Strip280Main), 0);
        EXPECT_EQ(counter.draws, c.draws);
    }
}

}  // namespace
