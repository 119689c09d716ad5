// INT 10h: the BIOS video services on the modelled adapter.
#include "model/machine.h"
#include "platform/pc_addresses.h"

namespace model {

namespace {

// The graphics modes 4, 5, 0Dh and 13h are 320 pixels wide, so cells of 8 pixels give them 40
// columns as well. Every mode not named here, known or not, counts as 80 columns wide.
constexpr std::uint8_t ModeColumns(std::uint8_t mode) {
    return (mode == 0 || mode == 1 || mode == 4 || mode == 5 || mode == 0x0D || mode == 0x13) ? 40 : 80;
}

// The mode control value a CGA or MDA BIOS writes for modes 0 to 7 (bit 5:
// blink on) and keeps at 0040:0065; an EGA/VGA BIOS keeps the same copy.
constexpr std::uint8_t ModeSelectOf(std::uint8_t mode) {
    constexpr std::uint8_t values[8] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E, 0x29};
    // A mode above 7 has no entry in the table and takes 29h, the value of mode 3.
    return mode < 8 ? values[mode] : 0x29;
}

}  // namespace

void Machine::SetBlinking(bool on) {
    // The comparison must come before the assignment; setting the state already in force then
    // reports no change.
    if (blinking_ != on) ChangedScreen();
    blinking_ = on;
}

// The new mode reaches the rest of the machine only through the data area words written first, so
// those writes must precede the questions to TextMode and DisplayedSegment.
void Machine::SetMode(std::uint8_t mode) {
    const std::uint8_t columns = ModeColumns(mode);
    SetByte(pc::BiosDataSegment, pc::BdaVideoMode, mode);
    SetWord(pc::BiosDataSegment, pc::BdaColumns, columns);
    // A page of 25 rows at two bytes a cell takes 2000 or 4000 bytes, rounded up here to 2048 or
    // 4096.
    SetWord(pc::BiosDataSegment, pc::BdaPageSize, static_cast<std::uint16_t>(columns == 40 ? 0x0800 : 0x1000));
    SetWord(pc::BiosDataSegment, pc::BdaPageStart, 0);
    SetByte(pc::BiosDataSegment, pc::BdaActivePage, 0);
    SetWord(pc::BiosDataSegment, pc::BdaCrtcPort, mode == 7 ? pc::MonoCrtcIndexPort : pc::ColourCrtcIndexPort);
    SetByte(pc::BiosDataSegment, pc::BdaModeSelect, ModeSelectOf(mode));
    SetBlinking(true);
    // Function 11h answers from these two bytes; without the font service they keep whatever they
    // held.
    if (fontService_) {
        SetByte(pc::BiosDataSegment, pc::BdaRowsLessOne, 24);
        SetByte(pc::BiosDataSegment, pc::BdaCharHeight, 16);
    }
    for (std::uint16_t page = 0; page < 8; ++page)
        SetWord(pc::BiosDataSegment, static_cast<std::uint16_t>(pc::BdaCursorPage0 + 2 * page), 0);

    // A mode set clears the mode's memory: blanks in grey on black for text,
    // zero pixels for graphics.
    const bool text = TextMode();
    const std::uint16_t segment = DisplayedSegment();
    for (std::uint32_t offset = 0; offset < 0x8000; offset += 2)
        SetWord(segment, static_cast<std::uint16_t>(offset), text ? 0x0720 : 0x0000);

    // Clearing the registers has to come first, since SetShape and SetCursor then fill in their
    // own; the other way round the cursor would lose its shape.
    crtc_.fill(0);
    SetShape(mode == 7 ? 0x0B0C : 0x0607);
    SetCursor(0, 0);
    ChangedScreen();
}

// The position is kept twice, as row and column in the data area and as a linear cell number in
// the CRTC, and both must change together. With 80 columns, row 2, column 5 is stored as 0205h and
// as cell 165 (00A5h).
void Machine::SetCursor(int row, int column) {
    SetWord(pc::BiosDataSegment, pc::BdaCursorPage0,
            pc::Registers::Word(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)));
    const std::uint16_t address = static_cast<std::uint16_t>(row * Columns() + column);
    crtc_[pc::CrtcCursorHigh] = static_cast<std::uint8_t>(address >> 8);
    crtc_[pc::CrtcCursorLow] = static_cast<std::uint8_t>(address & 0xFF);
    ChangedScreen();
}

void Machine::SetShape(std::uint16_t shape) {
    SetWord(pc::BiosDataSegment, pc::BdaCursorShape, shape);
    crtc_[pc::CrtcCursorStart] = pc::Registers::High(shape);
    crtc_[pc::CrtcCursorEnd] = pc::Registers::Low(shape);
    ChangedScreen();
}

void Machine::PutCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    // The character is the low byte and lies at the even address, the attribute follows it. With
    // 80 columns, row 1, column 0 is at offset 160.
    SetWord(DisplayedSegment(), static_cast<std::uint16_t>(2 * (row * Columns() + column)),
            pc::Registers::Word(attribute, character));
    ChangedScreen();
}

// The corners are inclusive. Only the right and bottom edges are cut to the screen; a window that
// starts beyond them then has its corners crossed and changes nothing.
void Machine::ScrollUp(int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
    if (right >= Columns()) right = Columns() - 1;
    if (bottom >= Rows()) bottom = Rows() - 1;
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    // Zero lines, or more than the window has, blanks it whole: for rows 5 to 9, a count of 12
    // becomes 5, so no row finds a source inside the window.
    if (lines == 0 || lines > height) lines = height;
    const std::uint16_t segment = DisplayedSegment();
    // Going from the top down reads each source row before it is overwritten, as the source always
    // lies below its target.
    for (int row = top; row <= bottom; ++row) {
        const int from = row + lines;
        for (int column = left; column <= right; ++column) {
            const std::uint16_t cell =
                from <= bottom ? Cell(segment, from, column) : pc::Registers::Word(attribute, ' ');
            SetWord(segment, static_cast<std::uint16_t>(2 * (row * Columns() + column)), cell);
        }
    }
    ChangedScreen();
}

void Machine::Teletype(std::uint8_t character) {
    const std::uint16_t cursor = CursorWord();
    int row = pc::Registers::High(cursor);
    int column = pc::Registers::Low(cursor);
    switch (character) {
        // The beep is only counted, and returning here leaves the cursor and the screen untouched.
        case 0x07: ++beeps_; return;
        // Backspace moves without erasing and stops at column 0; it never climbs to the row above.
        case 0x08:
            if (column > 0) --column;
            break;
        case 0x0D: column = 0; break;
        case 0x0A: ++row; break;
        default: {
            // The call carries no attribute, so the character takes on the colours already in its
            // cell.
            const std::uint8_t attribute = pc::Registers::High(Cell(DisplayedSegment(), row, column));
            PutCell(row, column, character, attribute);
            if (++column >= Columns()) {
                column = 0;
                ++row;
            }
            break;
        }
    }
    // A line feed or a wrap can both lead below the last row. The new blank row takes its
    // attribute from the last row at the new column, read before the scroll moves it.
    if (row >= Rows()) {
        row = Rows() - 1;
        ScrollUp(1, pc::Registers::High(Cell(DisplayedSegment(), row, column)), 0, 0, row, Columns() - 1);
    }
    SetCursor(row, column);
}

void Machine::VideoBios(pc::Registers& regs) {
    namespace video = pc::video;
    const std::uint16_t cursor = CursorWord();
    const int row = pc::Registers::High(cursor);
    const int column = pc::Registers::Low(cursor);
    // Only page 0 of a text mode is modelled; the programs use no other.
    const bool pageZeroText = TextMode() && regs.bh() == 0;
    switch (regs.ah()) {
        // Bit 7 of AL is dropped, so 83h sets mode 3 and clears its memory just as 03h does.
        case video::SetMode: SetMode(regs.al() & 0x7F); break;
        case video::SetCursorShape: SetShape(regs.cx); break;
        case video::SetCursorPosition:
            if (regs.bh() != 0) {
                RecordUnserved(pc::VideoService, regs, "for a page other than 0");
                break;
            }
            SetCursor(regs.dh(), regs.dl());
            break;
        case video::GetCursorPosition:
            if (regs.bh() != 0) RecordUnserved(pc::VideoService, regs, "for a page other than 0");
            // Another page reports position 0, yet CX still receives the shape, which is shared by
            // the pages.
            regs.dx = regs.bh() == 0 ? cursor : 0;
            regs.cx = CursorShape();
            break;
        case video::ScrollUp:
            if (!TextMode()) {
                RecordUnserved(pc::VideoService, regs, "in a graphics mode");
                break;
            }
            ScrollUp(regs.al(), regs.bh(), regs.ch(), regs.cl(), regs.dh(), regs.dl());
            break;
        case video::ReadCharacterAndAttribute:
            if (!pageZeroText) RecordUnserved(pc::VideoService, regs, "outside page 0 of a text mode");
            regs.ax = pageZeroText ? Cell(DisplayedSegment(), row, column) : 0;
            break;
        case video::WriteCharacterAndAttribute: {
            if (!pageZeroText) {
                RecordUnserved(pc::VideoService, regs, "outside page 0 of a text mode");
                break;
            }
            // The run continues over row ends but stops at the end of the screen, and the cursor
            // stays put. On 80 by 25, from row 24, column 78, a count of 5 writes two cells; a
            // count of 0 writes none.
            int at = row * Columns() + column;
            for (std::uint16_t n = 0; n < regs.cx && at < Rows() * Columns(); ++n, ++at)
                PutCell(at / Columns(), at % Columns(), regs.al(), regs.bl());
            break;
        }
        case video::Teletype: Teletype(regs.al()); break;
        case video::GetMode:
            regs.ax = pc::Registers::Word(static_cast<std::uint8_t>(Columns()), VideoMode());
            // Only BH is replaced; the caller's BL survives.
            regs.bx =
                static_cast<std::uint16_t>((regs.bx & 0x00FF) | (Byte(pc::BiosDataSegment, pc::BdaActivePage) << 8));
            break;
        case video::Font:
            if (regs.al() != video::FontInformation) {
                RecordUnserved(pc::VideoService, regs);
                break;
            }
            // Only an EGA/VGA BIOS answers; a CGA BIOS leaves the registers
            // as they were, which is how the model serves it there.
            if (fontService_) {
                regs.cx = Byte(pc::BiosDataSegment, pc::BdaCharHeight);
                regs.dx =
                    static_cast<std::uint16_t>((regs.dx & 0xFF00) | Byte(pc::BiosDataSegment, pc::BdaRowsLessOne));
                // Vector 1Fh holds the address of font data and not of a handler; it is returned
                // whatever BH asks for.
                const pc::FarPointer font = Vector(0x1F);
                regs.es = font.segment;
                regs.bp = font.offset;
            }
            break;
        case video::Palette:
            if (regs.al() != video::ToggleBlink || (regs.bl() != video::BlinkOff && regs.bl() != video::BlinkOn)) {
                RecordUnserved(pc::VideoService, regs);
                break;
            }
            // A CGA or MDA BIOS has no function 10h and changes nothing; an
            // EGA/VGA BIOS sets the attribute controller and keeps bit 5 of
            // its mode control copy in step.
            if (fontService_) {
                const bool on = regs.bl() == video::BlinkOn;
                // Reading the old value first preserves the other mode bits: blink off turns 29h
                // into 09h, and blink on restores 29h.
                const std::uint8_t select = Byte(pc::BiosDataSegment, pc::BdaModeSelect);
                SetByte(
                    pc::BiosDataSegment, pc::BdaModeSelect,
                    static_cast<std::uint8_t>(on ? (select | pc::ModeControlBlink) : (select & ~pc::ModeControlBlink)));
                SetBlinking(on);
            }
            break;
        default: RecordUnserved(pc::VideoService, regs); break;
    }
}

}  // namespace model
