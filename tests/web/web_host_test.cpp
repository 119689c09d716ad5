// The browser host without a browser: the screen painter's pixels and its
// repainting of changed cells only, and the host's keyboard polls with a
// page that hands it keys whenever the program waits.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "font/vga_font.h"
#include "model/machine.h"
#include "palette/vga_palette.h"
#include "platform/pc_addresses.h"
#include "platform/pc_services.h"
#include "programs/strip280/strip280.h"
#include "web/host/screen_painter.h"
#include "web/host/web_host.h"

// A fixture font: character 00h has the scan lines 10100101b, every other
// character is blank.
const std::uint8_t font::Vga8x16[256][font::GlyphLines] = {
    {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5}};

namespace {

using web::PictureWidth;
using web::ScreenPainter;

constexpr std::uint32_t Rgba(int colour) {
    const std::uint32_t rgb = palette::Vga[colour];
    return 0xFF000000u | palette::Blue(rgb) << 16 | palette::Green(rgb) << 8 | palette::Red(rgb);
}

std::uint32_t PixelAt(const ScreenPainter& painter, int x, int y) { return painter.Pixels()[y * PictureWidth + x]; }

void PutCell(model::Machine& machine, int row, int column, std::uint8_t character, std::uint8_t attribute) {
    machine.SetWord(pc::ColourTextSegment, static_cast<std::uint16_t>(2 * (row * 80 + column)),
                    static_cast<std::uint16_t>(attribute << 8 | character));
}

void SetCursor(model::Machine& machine, int row, int column, std::uint8_t start, std::uint8_t end) {
    const int address = row * 80 + column;
    for (auto [index, value] :
         {std::pair{0x0A, start}, {0x0B, end}, {0x0E, std::uint8_t(address >> 8)}, {0x0F, std::uint8_t(address)}}) {
        machine.PortOut(0x3D4, static_cast<std::uint8_t>(index));
        machine.PortOut(0x3D5, value);
    }
}

int RepaintedCells(const ScreenPainter& painter) {
    int count = 0;
    for (const web::RowSpan& span : painter.Repainted()) count += span.last - span.first + 1;
    return count;
}

TEST(ScreenPainter, DrawsGlyphsInTheAttributesColours) {
    model::Machine machine;
    PutCell(machine, 2, 3, 0x00, 0x1E);  // yellow on blue
    PutCell(machine, 4, 5, 0x01, 0xF4);  // blink bit: the background has 8 colours
    SetCursor(machine, 0, 0, 0x20, 0x00);
    ScreenPainter painter;
    painter.Paint(machine);
    for (int bit = 0; bit < 8; ++bit) {
        const bool on = (0xA5 >> (7 - bit)) & 1;
        EXPECT_EQ(PixelAt(painter, 3 * 8 + bit, 2 * 16 + 7), on ? Rgba(14) : Rgba(1)) << bit;
    }
    EXPECT_EQ(PixelAt(painter, 5 * 8, 4 * 16), Rgba(7));
}

TEST(ScreenPainter, RepaintsOnlyTheCellsThatChanged) {
    model::Machine machine;
    SetCursor(machine, 0, 0, 0x20, 0x00);
    ScreenPainter painter;
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 80 * 25);
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 0);
    PutCell(machine, 7, 10, 'x', 0x07);
    PutCell(machine, 7, 12, 'y', 0x07);
    painter.Paint(machine);
    EXPECT_EQ(painter.Repainted()[7].first, 10);
    EXPECT_EQ(painter.Repainted()[7].last, 12);
    EXPECT_EQ(RepaintedCells(painter), 3);
    painter.Invalidate();
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 80 * 25);
}

struct CursorCase {
    const char* what;
    std::uint8_t start, end;
    int firstLine, lastLine;  // lit lines, first > last for none
};

TEST(ScreenPainter, DrawsTheCursorAsTheCrtcSetsIt) {
    const CursorCase cases[] = {
        {"shape 0506h", 0x05, 0x06, 5, 6},
        {"block", 0x00, 0x0F, 0, 15},
        {"lines past the cell stop at its bottom", 0x0E, 0x1F, 14, 15},
        {"hidden by bit 5", 0x26, 0x07, 1, 0},
        {"start below end: none", 0x09, 0x03, 1, 0},
    };
    for (const CursorCase& c : cases) {
        model::Machine machine;
        PutCell(machine, 3, 9, 0x01, 0x0C);  // blank glyph, light red on black
        SetCursor(machine, 3, 9, c.start, c.end);
        ScreenPainter painter;
        painter.Paint(machine);
        for (int line = 0; line < 16; ++line) {
            const bool lit = line >= c.firstLine && line <= c.lastLine;
            EXPECT_EQ(PixelAt(painter, 9 * 8 + 4, 3 * 16 + line), lit ? Rgba(12) : Rgba(0))
                << c.what << " line " << line;
        }
        EXPECT_EQ(painter.Blinks(), c.firstLine <= c.lastLine) << c.what;
    }
}

TEST(ScreenPainter, BlinkPhasesRepaintTheCursorAndBlinkingCellsOnly) {
    model::Machine machine;
    PutCell(machine, 1, 1, 0x00, 0x8F);  // blinking white on black
    SetCursor(machine, 20, 40, 0x05, 0x06);
    ScreenPainter painter;
    painter.Paint(machine);
    EXPECT_TRUE(painter.Blinks());
    painter.SetBlinkPhases(false, true);
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 1);
    EXPECT_EQ(PixelAt(painter, 40 * 8, 20 * 16 + 5), Rgba(0));
    painter.SetBlinkPhases(false, false);
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 1);
    EXPECT_EQ(PixelAt(painter, 1 * 8, 1 * 16), Rgba(0));  // the character's hidden half
    painter.SetBlinkPhases(true, true);
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 2);
    EXPECT_EQ(PixelAt(painter, 1 * 8, 1 * 16), Rgba(15));
}

void SetBlinking(model::Machine& machine, bool on) {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::Palette, pc::video::ToggleBlink);
    regs.bx = on ? pc::video::BlinkOn : pc::video::BlinkOff;
    machine.Interrupt(pc::VideoService, regs);
}

// With the adapter's blink off, bit 7 is the background's intensity: 16
// background colours, nothing blinks, the blink phases repaint nothing.
// Turned on again, the same cells blink. Each change repaints only them.
TEST(ScreenPainter, FollowsTheAdaptersBlinkState) {
    model::Machine machine;
    PutCell(machine, 4, 5, 0x01, 0xF4);  // blank glyph: red on white, or on grey while blinking
    PutCell(machine, 6, 7, 0x00, 0x9E);  // yellow on bright blue, or blinking on blue
    SetCursor(machine, 0, 0, 0x20, 0x00);
    SetBlinking(machine, false);
    ScreenPainter painter;
    painter.Paint(machine);
    EXPECT_EQ(PixelAt(painter, 5 * 8, 4 * 16), Rgba(15));
    EXPECT_EQ(PixelAt(painter, 7 * 8 + 1, 6 * 16), Rgba(9));  // a dot clear in 10100101b
    EXPECT_EQ(PixelAt(painter, 7 * 8, 6 * 16), Rgba(14));
    EXPECT_FALSE(painter.Blinks());
    painter.SetBlinkPhases(true, false);
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 0);
    EXPECT_EQ(PixelAt(painter, 7 * 8, 6 * 16), Rgba(14));

    SetBlinking(machine, true);
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 2);
    EXPECT_TRUE(painter.Blinks());
    EXPECT_EQ(PixelAt(painter, 5 * 8, 4 * 16), Rgba(7));
    EXPECT_EQ(PixelAt(painter, 7 * 8, 6 * 16), Rgba(1));  // in the off phase: the background only
    painter.SetBlinkPhases(true, true);
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 2);
    EXPECT_EQ(PixelAt(painter, 7 * 8, 6 * 16), Rgba(14));

    SetBlinking(machine, false);
    painter.Paint(machine);
    EXPECT_EQ(RepaintedCells(painter), 2);
    EXPECT_EQ(PixelAt(painter, 7 * 8 + 1, 6 * 16), Rgba(9));
}

// A page that acts at each of the program's waits for input.
struct ScriptedPage {
    std::vector<std::function<void(web::WebHost&)>> atWait;
    int presents = 0;
    std::vector<int> presentsAtWait;
    web::WebHost* host = nullptr;

    web::Page Page() {
        return {[this](const ScreenPainter&) { ++presents; },
                [this] {
                    const std::size_t wait = presentsAtWait.size();
                    presentsAtWait.push_back(presents);
                    if (wait >= atWait.size()) throw model::ProcessEnded{99};  // the script ran out
                    atWait[wait](*host);
                }};
    }
};

int RunStrip280(ScriptedPage& script) {
    web::WebHost host(script.Page());
    script.host = &host;
    model::Machine machine;
    machine.SetHost(&host);
    const int exitCode = machine.Run([] { Strip280Main(); });
    host.Refresh(machine);
    return exitCode;
}

TEST(WebHost, WaitsOnlyWithTheKeysTakenAndTheirFrameShown) {
    ScriptedPage script;
    script.atWait = {
        [](web::WebHost& host) { host.AddKey(0x4D00); },
        [](web::WebHost& host) { host.AddKey(0x4D00); },
        [](web::WebHost& host) { host.AddKey(0x011B); },
    };
    EXPECT_EQ(RunStrip280(script), 0);
    // The first screen shows before the first wait, and each pan before the
    // next wait: no wait holds back a frame the program has drawn.
    ASSERT_EQ(script.presentsAtWait.size(), 3u);
    EXPECT_EQ(script.presentsAtWait[0], 1);
    EXPECT_EQ(script.presentsAtWait[1], 2);
    EXPECT_EQ(script.presentsAtWait[2], 3);
}

TEST(WebHost, KeysDeliveredTogetherReachTheQueueTogether) {
    ScriptedPage script;
    script.atWait = {
        [](web::WebHost& host) {
            for (int i = 0; i < 40; ++i) host.AddKey(0x4D00);  // more than the BIOS queue holds
        },
        [](web::WebHost& host) { host.AddKey(0x011B); },
    };
    EXPECT_EQ(RunStrip280(script), 0);
    // One drain of the whole burst, one redraw.
    ASSERT_EQ(script.presentsAtWait.size(), 2u);
    EXPECT_EQ(script.presentsAtWait[1], 2);
}

TEST(WebHost, PastTheBacklogTheOldestKeysGoSoTheLastOneCounts) {
    // Far more keys than the backlog holds, delivered before one poll, then
    // Esc: the keys dropped are the oldest, and the Esc ends the program.
    for (const int burst : {static_cast<int>(web::WebHost::BacklogLimit), 20000}) {
        ScriptedPage script;
        script.atWait = {
            [burst](web::WebHost& host) {
                for (int i = 0; i < burst; ++i) host.AddKey(0x4D00);
                host.AddKey(0x011B);
            },
        };
        EXPECT_EQ(RunStrip280(script), 0) << burst << " keys, then Esc";
        EXPECT_EQ(script.presentsAtWait.size(), 1u) << burst << " keys, then Esc";
    }
}

TEST(WebHost, CtrlBreakDropsTheKeysBeforeItAndEndsWith255) {
    ScriptedPage script;
    script.atWait = {
        [](web::WebHost& host) {
            host.AddKey(0x4D00);
            host.AddKey(0x011B);
            host.AddBreak();
        },
    };
    EXPECT_EQ(RunStrip280(script), 255);
    // Neither the pan nor the Esc was acted on: the program ended at its
    // next key read, without waiting again.
    EXPECT_EQ(script.presentsAtWait.size(), 1u);
}

}  // namespace
