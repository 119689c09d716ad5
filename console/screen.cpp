/*
 * Settles a text screen at start-up and afterwards changes it through the BIOS or the adapter's
 * port, with Screen as the shared state. ConsoleInit has to run first, because clearing and
 * scrolling read the window it stores and SetBlinking reads the adapter kind. ClearScreen works
 * through ScrollWindowUp, which fills with CurrentAttribute, so a SetForeground call shows in
 * later blanks and not in cells already on the screen.
 */
#include "console/screen.h"

#include "console/ctrl_break.h"
#include "console/text_output.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"
#include "platform/pc_services.h"

namespace console {

ScreenState Screen;

namespace {

bool IsTextMode(std::uint8_t mode) { return mode <= 3 || mode == 7; }

void SettleVideoMode() {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::GetMode);
    pc::CallInterrupt(pc::VideoService, regs);
    // A text mode already in force is kept, which spares the screen the clearing that a mode set
    // brings.
    if (IsTextMode(regs.al())) return;
    // Bit 0 set would keep the EGA/VGA BIOS from sizing the cursor for the
    // new mode, so it is cleared before the mode is set.
    const std::uint8_t control = pc::PeekByte(pc::BiosDataSegment, pc::BdaVideoControl);
    pc::PokeByte(pc::BiosDataSegment, pc::BdaVideoControl, static_cast<std::uint8_t>(control & 0xFE));
    regs = pc::Registers{};
    regs.ax = pc::Ax(pc::video::SetMode, 0x03);
    pc::CallInterrupt(pc::VideoService, regs);
}

void SettleScreenSize() {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::GetMode);
    pc::CallInterrupt(pc::VideoService, regs);
    const std::uint8_t mode = regs.al();
    const std::uint8_t columns = regs.ah();

    // An EGA/VGA BIOS answers the rows less one in DL; a CGA BIOS leaves DL at 0.
    regs = pc::Registers{};
    // DL can be tested below only because the registers were just reset; a leftover value could
    // pass for a row count.
    regs.ax = pc::Ax(pc::video::Font, pc::video::FontInformation);
    pc::CallInterrupt(pc::VideoService, regs);
    if (regs.dl() == 0) {
        Screen.ScreenRows = 25;
        Screen.AvoidSnow = mode <= 3 ? 1 : 0;  // CGA class adapter in a text mode
        Screen.EgaOrVga = 0;
    } else {
        Screen.ScreenRows = static_cast<std::uint8_t>(regs.dl() + 1);
        Screen.AvoidSnow = 0;
        Screen.EgaOrVga = 1;
    }
    // The bounds are zero based and inclusive: 80 columns and DL = 24 give 25 rows, right 79 and
    // bottom 24.
    Screen.ConsoleWindow = {.left = 0,
                            .top = 0,
                            .right = static_cast<std::uint8_t>(columns - 1),
                            .bottom = static_cast<std::uint8_t>(Screen.ScreenRows - 1)};
}

void TakeAttributeUnderCursor() {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::ReadCharacterAndAttribute);
    pc::CallInterrupt(pc::VideoService, regs);
    // Bit 7 is dropped so that new text does not inherit blink: 87h becomes 07h.
    Screen.CurrentAttribute = static_cast<std::uint8_t>(regs.ah() & 0x7F);
}

}  // namespace

// The mode comes before the size and the attribute, since setting a mode can change both the
// dimensions and the cell under the cursor.
void ConsoleInit() {
    Screen.BlinkOff = 0;
    SettleVideoMode();
    SettleScreenSize();
    TakeAttributeUnderCursor();
    SetUpKeyboardAndBreak();
    BindStandardStreams();
}

void ClearScreen() {
    // Zero lines blanks the window but leaves the cursor where it was, so it is homed separately.
    ScrollWindowUp(0);
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::SetCursorPosition);
    regs.dx = pc::Registers::Word(Screen.ConsoleWindow.top, Screen.ConsoleWindow.left);
    pc::CallInterrupt(pc::VideoService, regs);
}

void SetForeground(std::uint8_t colour) {
    const std::uint8_t value = (colour & 0xF0) != 0 ? static_cast<std::uint8_t>((colour & 0x0F) | 0x80) : colour;
    // Mask 70h keeps the background and drops the old blink bit: with 17h current, colour 1Eh
    // becomes 8Eh and gives 9Eh.
    Screen.CurrentAttribute = static_cast<std::uint8_t>((Screen.CurrentAttribute & 0x70) | value);
}

void SetCursorShape(std::uint16_t shape) {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::SetCursorShape);
    regs.cx = shape;
    pc::CallInterrupt(pc::VideoService, regs);
}

void SetBlinking(bool on) {
    if (Screen.EgaOrVga != 0) {
        pc::Registers regs;
        regs.ax = pc::Ax(pc::video::Palette, pc::video::ToggleBlink);
        regs.bx = pc::Registers::Word(0, on ? pc::video::BlinkOn : pc::video::BlinkOff);
        pc::CallInterrupt(pc::VideoService, regs);
    } else {
        // The port is write only: the new value comes from the BIOS's copy,
        // which is then kept in step for whoever sets the mode next.
        const std::uint16_t port =
            static_cast<std::uint16_t>(pc::PeekWord(pc::BiosDataSegment, pc::BdaCrtcPort) + pc::ModeControlFromIndex);
        const std::uint8_t select = pc::PeekByte(pc::BiosDataSegment, pc::BdaModeSelect);
        // Only the blink bit changes; the other mode bits carry over from the BIOS copy.
        const std::uint8_t value =
            static_cast<std::uint8_t>(on ? (select | pc::ModeControlBlink) : (select & ~pc::ModeControlBlink));
        pc::OutByte(port, value);
        pc::PokeByte(pc::BiosDataSegment, pc::BdaModeSelect, value);
    }
    Screen.BlinkOff = on ? 0 : 1;
}

void ScrollWindowUp(std::uint8_t lines) {
    const WindowBounds& window = Screen.ConsoleWindow;
    pc::Registers regs;
    regs.ax = pc::Ax(pc::video::ScrollUp, lines);
    regs.bx = pc::Registers::Word(Screen.CurrentAttribute, 0);
    // Each corner is packed with the row in the high byte and the column in the low one.
    regs.cx = pc::Registers::Word(window.top, window.left);
    regs.dx = pc::Registers::Word(window.bottom, window.right);
    pc::CallInterrupt(pc::VideoService, regs);
}

}  // namespace console
