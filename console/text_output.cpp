#include "console/text_output.h"

#include "console/ctrl_break.h"
#include "console/screen.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"
#include "platform/pc_services.h"

namespace console {

OutputStream ConsoleOutput;

namespace {

struct CursorPosition {
    std::uint8_t row;
    std::uint8_t column;
};

// Row + 1, or a scroll of the window when the cursor is on its bottom row.
void LineFeed(CursorPosition& cursor) {
    if (cursor.row < Screen.ConsoleWindow.bottom) {
        ++cursor.row;
    } else {
        ScrollWindowUp(1);
    }
}

void Beep() {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::Teletype, 0x07);
    pc::CallInterrupt(pc::VideoService, regs);
}

// What one output byte does at the cursor, for both paths; store(cursor, ch)
// puts a glyph in the cursor's cell before the cursor moves past it.
template <typename Store>
void ApplyCharacterRule(std::uint8_t ch, CursorPosition& cursor, Store store) {
    const WindowBounds& window = Screen.ConsoleWindow;
    switch (ch) {
        case 0x07: Beep(); break;
        case 0x08:
            if (cursor.column != window.left) --cursor.column;
            break;
        case 0x0A: LineFeed(cursor); break;
        case 0x0D: cursor.column = window.left; break;
        default:
            store(cursor, ch);
            if (cursor.column >= window.right) {
                cursor.column = window.left;
                LineFeed(cursor);
            } else {
                ++cursor.column;
            }
            break;
    }
}

// The direct path: one word store into video memory per character.
struct DirectStore {
    std::uint16_t segment;
    std::uint8_t columns;
    std::uint16_t statusPort;

    void operator()(const CursorPosition& cursor, std::uint8_t ch) const {
        const std::uint16_t offset = static_cast<std::uint16_t>(2 * (cursor.row * columns + cursor.column));
        const std::uint16_t word = pc::Registers::Word(Screen.CurrentAttribute, ch);
        if (Screen.AvoidSnow == 0) {
            pc::PokeWord(segment, offset, word);
            return;
        }
        // A CGA shows snow when video memory is written outside a retrace:
        // wait for the next retrace to begin, with interrupts off so that
        // nothing pushes the store past its start.
        while ((pc::InByte(statusPort) & pc::StatusRetrace) != 0) {
        }
        pc::DisableInterrupts();
        while ((pc::InByte(statusPort) & pc::StatusRetrace) == 0) {
        }
        pc::PokeWord(segment, offset, word);
        pc::EnableInterrupts();
    }
};

void PlaceHardwareCursor(std::uint16_t crtcPort, std::uint16_t address) {
    pc::OutByte(crtcPort, pc::CrtcCursorHigh);
    pc::OutByte(static_cast<std::uint16_t>(crtcPort + 1), static_cast<std::uint8_t>(address >> 8));
    pc::OutByte(crtcPort, pc::CrtcCursorLow);
    pc::OutByte(static_cast<std::uint16_t>(crtcPort + 1), static_cast<std::uint8_t>(address & 0xFF));
}

void Buffer(std::uint8_t ch) {
    ConsoleOutput.buffer[ConsoleOutput.count++] = ch;
    if (ConsoleOutput.count == OutputStream::Capacity) FlushOutput();
}

// The BIOS path's store: the BIOS cursor is still at the cell, as it moves
// only at the end.
void StoreViaBios(const CursorPosition&, std::uint8_t ch) {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::WriteCharacterAndAttribute, ch);
    regs.bx = Screen.CurrentAttribute;
    regs.cx = 1;
    pc::CallInterrupt(pc::VideoService, regs);
}

}  // namespace

void BindStandardStreams() {
    ConsoleOutput.count = 0;
    ConsoleOutput.open = true;
}

void WriteText(const std::uint8_t* countedText) {
    const std::uint8_t length = countedText[0];
    for (std::uint8_t i = 0; i < length; ++i) Buffer(countedText[1 + i]);
}

void WriteLineEnd() {
    Buffer(0x0D);
    Buffer(0x0A);
    FlushOutput();
}

void FlushOutput() {
    const std::uint16_t n = ConsoleOutput.count;
    ConsoleOutput.count = 0;
    if (n > 0) {
        const std::uint16_t cursorWord = pc::PeekWord(pc::BiosDataSegment, pc::BdaCursorPage0);
        CursorPosition cursor{pc::Registers::High(cursorWord), pc::Registers::Low(cursorWord)};
        const std::uint8_t columns = pc::PeekByte(pc::BiosDataSegment, pc::BdaColumns);
        const std::uint16_t crtcPort = pc::PeekWord(pc::BiosDataSegment, pc::BdaCrtcPort);
        const bool mono = pc::PeekByte(pc::BiosDataSegment, pc::BdaVideoMode) == 7;
        const DirectStore store{.segment = mono ? pc::MonoTextSegment : pc::ColourTextSegment,
                                .columns = columns,
                                .statusPort = static_cast<std::uint16_t>(crtcPort + pc::CrtcStatusFromIndex)};
        for (std::uint16_t i = 0; i < n; ++i) ApplyCharacterRule(ConsoleOutput.buffer[i], cursor, store);

        pc::PokeWord(pc::BiosDataSegment, pc::BdaCursorPage0, pc::Registers::Word(cursor.row, cursor.column));
        PlaceHardwareCursor(crtcPort, static_cast<std::uint16_t>(cursor.row * columns + cursor.column));
    }
    BreakCheck();
}

void CloseConsoleStreams() {
    // Standard input has nothing buffered to drop. Closing ConsoleOutput
    // flushes it once more, which also runs the break check.
    if (!ConsoleOutput.open) return;
    FlushOutput();
    ConsoleOutput.open = false;
}

void PutCharViaBios(std::uint8_t ch) {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::GetCursorPosition);
    pc::CallInterrupt(pc::VideoService, regs);
    CursorPosition cursor{regs.dh(), regs.dl()};

    ApplyCharacterRule(ch, cursor, StoreViaBios);

    // Set also when the cursor has not moved.
    regs = pc::Registers{};
    regs.ax = pc::Ax(pc::video::SetCursorPosition);
    regs.dx = pc::Registers::Word(cursor.row, cursor.column);
    pc::CallInterrupt(pc::VideoService, regs);
}

void PutLineEndViaBios() {
    PutCharViaBios(0x0D);
    PutCharViaBios(0x0A);
}

}  // namespace console
