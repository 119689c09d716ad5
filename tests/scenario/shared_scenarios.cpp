/*
 * Builds the list of whole-program scenarios, each a name, a program, a power-on state and a
 * script. Both programs get the same cases, with the program's name in front to keep them apart. A
 * script need not make the program leave: Run then reports StillRunning at the next idle wait.
 */
#include "tests/scenario/shared_scenarios.h"

#include "platform/pc_addresses.h"
#include "platform/pc_services.h"

namespace scenario {

namespace {

// Attribute 0x1F is bright white (F) on blue (1).
model::PowerOn WhiteOnBlue() {
    model::PowerOn powerOn;
    powerOn.cursorAttribute = 0x1F;
    powerOn.cursorRow = 12;
    powerOn.cursorColumn = 40;
    return powerOn;
}

// Attribute 0x9E is yellow (E) on blue (1) with the blink bit 80h set.
model::PowerOn Mode(std::uint8_t mode, std::uint8_t rows = 25, bool fontService = true) {
    model::PowerOn powerOn;
    powerOn.videoMode = mode;
    powerOn.textRows = rows;
    powerOn.fontService = fontService;
    powerOn.cursorAttribute = 0x9E;
    powerOn.cursorRow = 3;
    powerOn.cursorColumn = 5;
    return powerOn;
}

}  // namespace

const char* ProgramName(Program program) { return program == Program::Strip280 ? "strip280" : "strip240"; }

std::vector<NamedScenario> SharedScenarios() {
    const model::PowerOn plain;
    std::vector<NamedScenario> all;
    // clang-format off
    for (Program program : {Program::Strip280, Program::Strip240}) {
        const std::string name = ProgramName(program);
        all.push_back({name + "_esc_at_start", program, WhiteOnBlue(), {Keys({key::Esc})}});
        all.push_back({name + "_pan_right_to_the_end", program, plain, OneByOne(key::Right, 205)});
        all.push_back({name + "_pan_back_from_the_end", program, plain,
                       Concat({OneByOne(key::Right, 100), OneByOne(key::Left, 37)})});
        // M is 4Dh, the scan code of Right, and K is 4Bh, that of Left; small m is 6Dh and equals
        // neither.
        all.push_back({name + "_capital_letters_pan", program, plain,
                       {Keys({key::CapitalM}), Keys({key::CapitalM}), Keys({key::CapitalK}), Keys({key::SmallM})}});
        // Esc comes before Right in one batch. If the program left on it, the third step would
        // never act and stepsLeft would be set.
        all.push_back({name + "_only_the_last_byte_counts", program, plain,
                       {Presses(key::Right, 12), Keys({key::Esc, key::Right}), Keys({key::Left, key::Up})}});
        all.push_back({name + "_arrow_then_esc_leaves", program, plain,
                       {Keys({key::Right}), Keys({key::Right, key::Esc})}});
        // Keypad 4 with NumLock shares scan code 4Bh with Left, but its low byte is 34h instead of
        // 00h.
        all.push_back({name + "_other_keys_change_nothing", program, plain,
                       {Keys({key::Right}), Keys({key::Home}), Keys({key::F1}), Keys({key::SmallK}),
                        Keys({key::Keypad4NumLock}), Keys({key::CtrlC}), Keys({key::BreakCode}), Keys({key::Esc})}});
        // This code, 1A1B, shares its low byte with Esc, 011B; in the next case 1Bh is the high
        // byte.
        all.push_back({name + "_ctrl_left_bracket_leaves", program, WhiteOnBlue(), {Keys({key::CtrlLeftBracket})}});
        all.push_back({name + "_alt_right_bracket_leaves", program, plain, {Keys({key::AltRightBracket})}});
        // With an empty script the run ends at the first idle wait, after the typed-ahead keys are
        // gone.
        all.push_back({name + "_typed_ahead", program,
                       [] {
                           model::PowerOn powerOn;
                           powerOn.typedAhead = {key::Right, key::Right, key::Left};
                           return powerOn;
                       }(),
                       {}});
        all.push_back({name + "_ctrl_break_while_viewing", program, WhiteOnBlue(),
                       {Keys({key::Right}), Keys({key::Right}), Break()}});
        all.push_back({name + "_ctrl_break_with_keys_queued", program, plain,
                       {Keys({key::Right}), Step{Trigger{}, {key::Right, key::Right, key::Esc}, true}}});
        // Offset 12 * 160 = 1920 starts row 12, at 160 bytes a row. Writes before the Right key
        // acts are not counted.
        all.push_back({name + "_ctrl_break_while_drawing", program, plain,
                       {Keys({key::Right}), BreakAt(AtVideoWrite(12 * 160, 1))}});
        all.push_back({name + "_ctrl_break_after_esc", program, WhiteOnBlue(),
                       {Keys({key::Esc}), BreakAt(AtService(pc::VideoService, pc::video::SetCursorShape, 0x0506))}});
        // SetVector calls before Esc do not count, since this step becomes current once Esc is
        // queued.
        all.push_back({name + "_ctrl_break_after_streams_closed", program, WhiteOnBlue(),
                       {Keys({key::Esc}), BreakAt(AtService(pc::DosService, pc::dos::SetVector))}});
        all.push_back({name + "_mode_7", program, Mode(7), {Keys({key::Right}), Keys({key::Esc})}});
        all.push_back({name + "_mode_1_forty_columns", program, Mode(1), {Keys({key::Esc})}});
        all.push_back({name + "_fifty_rows", program, Mode(3, 50), {Keys({key::Esc})}});
        all.push_back({name + "_graphics_mode", program, Mode(0x13), {Keys({key::Esc})}});
        all.push_back({name + "_cga_without_font_service", program, Mode(3, 25, false),
                       {Keys({key::Right}), Keys({key::Esc})}});
        all.push_back({name + "_cga_ctrl_break", program, Mode(2, 25, false), {Keys({key::Right}), Break()}});
    }
    // clang-format on
    return all;
}

}  // namespace scenario
