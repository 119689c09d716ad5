// Puts the buffered text of ConsoleOutput on the screen with word stores
// straight into video memory, then places the BIOS and hardware cursors once.
#include "console/character_rules.h"
#include "console/console.h"
#include "console/console_state.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

namespace {

struct DirectStore {
    std::uint16_t segment;
    std::uint8_t columns;
    std::uint16_t statusPort;

    void operator()(const CursorPosition& cursor, std::uint8_t ch) const {
        const std::uint16_t offset = static_cast<std::uint16_t>(2 * (cursor.row * columns + cursor.column));
        const std::uint16_t word = pc::Registers::Word(CurrentAttribute, ch);
        if (AvoidSnow == 0) {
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

}  // namespace

void FlushOutput() {
    const std::uint16_t n = ConsoleOutput.count;
    ConsoleOutput.count = 0;
    if (n > 0) {
        const std::uint16_t cursorWord = pc::PeekWord(pc::BiosDataSegment, pc::BdaCursorPage0);
        CursorPosition cursor{pc::Registers::High(cursorWord), pc::Registers::Low(cursorWord)};
        const std::uint8_t columns = pc::PeekByte(pc::BiosDataSegment, pc::BdaColumns);
        const std::uint16_t crtcPort = pc::PeekWord(pc::BiosDataSegment, pc::BdaCrtcPort);
        const bool mono = pc::PeekByte(pc::BiosDataSegment, pc::BdaVideoMode) == 7;
        const DirectStore store{mono ? pc::MonoTextSegment : pc::ColourTextSegment, columns,
                                static_cast<std::uint16_t>(crtcPort + pc::CrtcStatusFromIndex)};
        for (std::uint16_t i = 0; i < n; ++i) ApplyCharacterRule(ConsoleOutput.buffer[i], cursor, store);

        pc::PokeWord(pc::BiosDataSegment, pc::BdaCursorPage0, pc::Registers::Word(cursor.row, cursor.column));
        PlaceHardwareCursor(crtcPort, static_cast<std::uint16_t>(cursor.row * columns + cursor.column));
    }
    BreakCheck();
}
