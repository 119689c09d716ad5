// Text output: the character rules through both paths, wrapping, scrolling,
// the 128-byte buffer and the colour used.
#include <gtest/gtest.h>

#include <string>

#include "platform/pc_addresses.h"
#include "platform/pc_services.h"
#include "tests/engine/console_run.h"

namespace {

// Its high byte differs from the fill pattern's 02h, so a cell the console stored can be told from
// an untouched one even when the characters happen to match.
constexpr std::uint8_t Attribute = 0x1E;

struct RuleCase {
    const char* name;
    int row, column;  // cursor before
    std::string bytes;
    // Where the cursor must be afterwards, checked both as the row and column word and as the
    // linear address in the CRTC.
    int endRow, endColumn;
    // Cells (row, column, character) that must hold the byte in Attribute;
    // every other cell keeps the pattern unless the window scrolled.
    std::vector<std::array<int, 3>> stored;
    bool scrolls;
    unsigned beeps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

// Wrapping happens as soon as column 79 is filled, not when the next character comes. So 80 z's
// already leave the cursor at row 1, column 0, the carriage return changes nothing, and the line
// feed ends at row 2. The string holding a NUL is given its length, or it would stop at that byte.
const RuleCase RuleCases[] = {
    {"glyph", 3, 4, "A", 3, 5, {{3, 4, 'A'}}, false, 0},
    {"tab_esc_nul_ff_are_glyphs",
     0,
     0,
     std::string("\x09\x1B\x00\xFF", 4),
     0,
     4,
     {{0, 0, 0x09}, {0, 1, 0x1B}, {0, 2, 0x00}, {0, 3, 0xFF}},
     false,
     0},
    {"carriage_return", 7, 33, "\r", 7, 0, {}, false, 0},
    {"line_feed_keeps_column", 7, 33, "\n", 8, 33, {}, false, 0},
    {"backspace", 7, 33, "\b", 7, 32, {}, false, 0},
    {"backspace_at_left_edge", 7, 0, "\b", 7, 0, {}, false, 0},
    {"bell", 7, 33, "\a", 7, 33, {}, false, 1},
    {"wrap_at_right_edge", 9, 79, "xy", 10, 1, {{9, 79, 'x'}, {10, 0, 'y'}}, false, 0},
    {"eighty_then_line_end", 0, 0, std::string(80, 'z') + "\r\n", 2, 0, {}, false, 0},
    {"line_feed_on_bottom_row_scrolls", 24, 5, "\n", 24, 5, {}, true, 0},
    {"bottom_right_stored_then_scrolled", 24, 79, "Q", 24, 0, {{23, 79, 'Q'}}, true, 0},
};

// The screen the rules must leave: pattern, stored cells, and a scroll.
std::vector<std::uint16_t> Expected(const RuleCase& c) {
    std::vector<std::uint16_t> screen(80 * 25);
    // Must stay the same formula as fixture::FillPattern, which fills the real screen before the
    // run.
    for (int at = 0; at < 80 * 25; ++at) screen[at] = static_cast<std::uint16_t>(0x0200 | (at & 0xFF));
    // The 80 cells of this case are built here rather than listed in its table entry. The case is
    // found by its name, so renaming it there means changing this string too.
    if (std::string(c.name) == "eighty_then_line_end")
        for (int column = 0; column < 80; ++column) screen[column] = (Attribute << 8) | 'z';
    if (c.scrolls) {
        // The glyph stored before the scroll moves up with its row.
        if (c.row == 24 && c.column == 79) screen[24 * 80 + 79] = static_cast<std::uint16_t>((Attribute << 8) | 'Q');
        // Copying upwards in ascending order reads each cell before it is overwritten. The Q
        // stored at index 1999 (row 24, column 79) lands at 1919, which is row 23, column 79.
        for (int at = 0; at < 80 * 24; ++at) screen[at] = screen[at + 80];
        // The row scrolled in is blank in the current attribute, 1E20h, not in the pattern's.
        for (int column = 0; column < 80; ++column) screen[24 * 80 + column] = (Attribute << 8) | 0x20;
    } else {
        for (const auto& cell : c.stored)
            screen[cell[0] * 80 + cell[1]] = static_cast<std::uint16_t>((Attribute << 8) | cell[2]);
    }
    return screen;
}

class CharacterRules : public testing::TestWithParam<RuleCase> {};

TEST_P(CharacterRules, GiveTheSameScreenThroughBufferAndBios) {
    const RuleCase& c = GetParam();
    for (bool viaBios : {false, true}) {
        SCOPED_TRACE(viaBios ? "PutCharViaBios" : "FlushOutput");
        model::PowerOn powerOn;
        powerOn.cursorAttribute = Attribute;
        powerOn.cursorRow = static_cast<std::uint8_t>(c.row);
        powerOn.cursorColumn = static_cast<std::uint8_t>(c.column);
        model::Machine machine(powerOn);
        fixture::FillPattern(machine);
        // Static so that the lambda below can use them without a capture. They outlive a single
        // case, so both are assigned again before every run.
        static std::string bytes;
        static bool bios;
        bytes = c.bytes;
        bios = viaBios;
        fixture::RunConsole(machine, [] {
            console::Screen.CurrentAttribute = Attribute;  // the pattern replaced the start-up cell
            if (bios) {
                for (char ch : bytes) console::PutCharViaBios(static_cast<std::uint8_t>(ch));
            } else {
                for (char ch : bytes) {
                    // WriteText takes a counted string, its length in the first byte. Sending one
                    // character at a time also makes the buffer gather text over many calls.
                    const std::uint8_t one[2] = {1, static_cast<std::uint8_t>(ch)};
                    console::WriteText(one);
                }
                // The longest case is 82 bytes, short of the 128 that flush by themselves, so
                // without this call nothing would reach the screen.
                console::FlushOutput();
            }
        });
        const std::vector<std::uint16_t> want = Expected(c);
        for (int at = 0; at < 80 * 25; ++at)
            ASSERT_EQ(machine.Cell(0xB800, at / 80, at % 80), want[at]) << "row " << at / 80 << " column " << at % 80;
        // The row is in the high byte: row 10, column 1 is 0A01h here and 801 as the CRTC address
        // below.
        EXPECT_EQ(machine.CursorWord(), (c.endRow << 8) | c.endColumn);
        EXPECT_EQ(machine.CrtcCursorAddress(), c.endRow * 80 + c.endColumn);
        EXPECT_EQ(machine.Beeps(), c.beeps);
    }
}

INSTANTIATE_TEST_SUITE_P(Console, CharacterRules, testing::ValuesIn(RuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Watches the program's writes to video memory and the CRTC.
class WriteWatch : public model::MachineHost {
public:
    void BeforeAccess(model::Machine& machine, const model::Access& access) override {
        if (access.kind == model::Access::MemoryWrite && access.segment == pc::ColourTextSegment) {
            ++videoWrites;
            if (machine.InterruptsEnabled()) ++writesWithInterruptsOn;
            // A wait for the start of a retrace needs at least two status reads, one that sees it
            // absent and one that sees it begin. The count restarts at every store, so one wait
            // cannot cover two stores.
            if (statusReadsSinceWrite < 2) ++writesWithoutRetraceWait;
            statusReadsSinceWrite = 0;
        }
        if (access.kind == model::Access::PortIn && access.port == 0x3DA) ++statusReadsSinceWrite;
        // Counts a write to any port, so an expected zero means that no port was written at all.
        if (access.kind == model::Access::PortOut) ++crtcWrites;
    }
    int videoWrites = 0, writesWithInterruptsOn = 0, writesWithoutRetraceWait = 0, crtcWrites = 0;
    int statusReadsSinceWrite = 0;
};

// Builds the counted string in one shared buffer: the pointer is good until the next call, and the
// text may have at most 255 characters.
const std::uint8_t* Text(const std::string& text) {
    static std::uint8_t counted[256];
    counted[0] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), counted + 1);
    return counted;
}

// The watch is attached before the run, so the zero counts also cover the start-up in RunConsole.
TEST(ConsoleOutput, HoldsUpTo127BytesOffTheScreen) {
    model::Machine machine;
    WriteWatch watch;
    machine.SetHost(&watch);
    fixture::RunConsole(machine, [] { console::WriteText(Text(std::string(127, 'a'))); });
    EXPECT_EQ(watch.videoWrites, 0);
    EXPECT_EQ(watch.crtcWrites, 0);
    EXPECT_EQ(machine.CursorWord(), 0x0000);
}

TEST(ConsoleOutput, Flushes128AtOnceAndTheRestWithTheLineEnd) {
    model::Machine machine;
    WriteWatch watch;
    machine.SetHost(&watch);
    static int writesAfterText;
    fixture::RunConsole(machine, [] {
        console::WriteText(Text(std::string(130, 'b')));
        // Read in the middle of the run, through the current machine, to separate the automatic
        // flush from the one at the line end.
        writesAfterText = static_cast<WriteWatch*>(model::Machine::Current()->Host())->videoWrites;
        console::WriteLineEnd();
    });
    EXPECT_EQ(writesAfterText, 128);
    // 128 and then the remaining 2: the line end moves the cursor but stores no cell.
    EXPECT_EQ(watch.videoWrites, 130);
    // Character 130 has index 129, which is row 1, column 49.
    EXPECT_EQ(machine.Cell(0xB800, 1, 49), 0x0700 | 'b');  // the 130th character
    EXPECT_EQ(machine.Cell(0xB800, 1, 50), 0x0720);
    EXPECT_EQ(machine.CursorWord(), 0x0200);
}

TEST(ConsoleOutput, TakesTheAttributeInForceWhenFlushed) {
    model::Machine machine;
    fixture::RunConsole(machine, [] {
        console::WriteText(Text("hi"));
        console::SetForeground(0x0C);
        console::WriteLineEnd();
    });
    // The text was written before the colour changed, yet it shows the new one, because the
    // attribute is applied at the flush and not kept with the buffered bytes.
    EXPECT_EQ(machine.Cell(0xB800, 0, 0), 0x0C00 | 'h');
    EXPECT_EQ(machine.Cell(0xB800, 0, 1), 0x0C00 | 'i');
}

TEST(ConsoleOutput, EmptyFlushTouchesNeitherScreenNorCursor) {
    model::PowerOn powerOn;
    powerOn.cursorRow = 4;
    powerOn.cursorColumn = 7;
    model::Machine machine(powerOn);
    WriteWatch watch;
    machine.SetHost(&watch);
    fixture::RunConsole(machine, [] { console::FlushOutput(); });
    EXPECT_EQ(watch.videoWrites, 0);
    EXPECT_EQ(watch.crtcWrites, 0);
    EXPECT_EQ(machine.CursorWord(), 0x0407);
}

TEST(ConsoleOutput, WaitsForRetraceWithInterruptsOffOnlyOnCga) {
    struct Case {
        std::uint8_t mode;
        bool fontService;
        bool avoidSnow;
    };
    // Without the font service the adapter counts as a CGA, in mode 2 as in mode 3. With it, the
    // same mode 3 needs no waiting.
    for (const Case& c : {Case{3, false, true}, Case{2, false, true}, Case{3, true, false}}) {
        model::PowerOn powerOn;
        powerOn.videoMode = c.mode;
        powerOn.fontService = c.fontService;
        model::Machine machine(powerOn);
        WriteWatch watch;
        machine.SetHost(&watch);
        static std::uint8_t avoidSnow;
        fixture::RunConsole(machine, [] {
            // Taken inside the run, after ConsoleInit has chosen the value.
            avoidSnow = console::Screen.AvoidSnow;
            console::WriteText(Text("snow"));
            console::WriteLineEnd();
        });
        EXPECT_EQ(avoidSnow, c.avoidSnow ? 1 : 0);
        EXPECT_EQ(watch.videoWrites, 4);
        // All or nothing: with snow avoidance each of the 4 stores is made with interrupts off and
        // after its own wait, otherwise none is.
        EXPECT_EQ(watch.writesWithInterruptsOn, c.avoidSnow ? 0 : 4);
        EXPECT_EQ(watch.writesWithoutRetraceWait, c.avoidSnow ? 0 : 4);
        // Interrupts must be on again at the end, also where the stores turned them off.
        EXPECT_TRUE(machine.InterruptsEnabled());
        EXPECT_EQ(machine.Cell(0xB800, 0, 3), 0x0700 | 'w');
    }
}

TEST(SetForeground, ReplacesTheForegroundAndKeepsTheBackground) {
    struct Case {
        std::uint8_t before, colour, after;
    };
    // The background bits 70h are kept, the low four bits of the colour replace the foreground,
    // and blink is set only for colours from 16 up. So 4Eh with F3h gives 40h + 03h + 80h = C3h.
    const Case cases[] = {
        {0x1F, 0x08, 0x18}, {0x70, 0x08, 0x78},
        {0x07, 0x08, 0x08}, {0x17, 0x1A, 0x9A},  // 16 or more: low bits with blink
        {0x17, 0x10, 0x90},                      // 16 itself is one of them
        {0x9F, 0x08, 0x18},                      // blink cleared
        {0x4E, 0xF3, 0xC3},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, since the result depends on the background already there.
        console::Screen.CurrentAttribute = c.before;
        console::SetForeground(c.colour);
        EXPECT_EQ(console::Screen.CurrentAttribute, c.after) << std::hex << int(c.before) << " with " << int(c.colour);
    }
}

}  // namespace
