// Every interrupt service and function of the PC that this system calls or
// serves, by name: the console, the modelled PC, the DOS platform layer and
// the tests use these names and no bare numbers. docs/pc-services.md tells
// who calls each one and how the model, real hardware and DOSBox answer it.
#pragma once

#include <cstdint>

namespace pc {

// Interrupt vectors.
constexpr std::uint8_t VideoService = 0x10;      // BIOS video, INT 10h
constexpr std::uint8_t KeyboardService = 0x16;   // BIOS keyboard, INT 16h
constexpr std::uint8_t CtrlBreakVector = 0x1B;   // raised by the keyboard interrupt on Ctrl-Break
constexpr std::uint8_t ProgramTerminate = 0x20;  // DOS, INT 20h: the first instruction of every PSP
constexpr std::uint8_t DosService = 0x21;        // DOS, INT 21h

// INT 10h functions (AH).
namespace video {
constexpr std::uint8_t SetMode = 0x00;                     // AL = mode
constexpr std::uint8_t SetCursorShape = 0x01;              // CX = shape
constexpr std::uint8_t SetCursorPosition = 0x02;           // BH = page, DH = row, DL = column
constexpr std::uint8_t GetCursorPosition = 0x03;           // BH = page; DX = position, CX = shape
constexpr std::uint8_t ScrollUp = 0x06;                    // AL = lines (0: blank), BH = attribute, CX..DX = window
constexpr std::uint8_t ReadCharacterAndAttribute = 0x08;   // BH = page; AL = character, AH = attribute
constexpr std::uint8_t WriteCharacterAndAttribute = 0x09;  // AL, BL = attribute, BH = page, CX = count
constexpr std::uint8_t Teletype = 0x0E;                    // AL = character (07h: the beep)
constexpr std::uint8_t GetMode = 0x0F;                     // AL = mode, AH = columns, BH = page
constexpr std::uint8_t Palette = 0x10;                     // AL = subfunction (EGA/VGA)
constexpr std::uint8_t ToggleBlink = 0x03;                 // Palette subfunction: BL = BlinkOff or BlinkOn
constexpr std::uint8_t BlinkOff = 0x00;                    // ToggleBlink: bit 7 is background intensity
constexpr std::uint8_t BlinkOn = 0x01;                     // ToggleBlink: bit 7 blinks the character
constexpr std::uint8_t Font = 0x11;                        // AL = subfunction
constexpr std::uint8_t FontInformation = 0x30;             // Font subfunction: DL = rows less one (EGA/VGA)
}  // namespace video

// INT 16h functions (AH).
namespace keyboard {
constexpr std::uint8_t ReadKey = 0x00;            // waits; AX = key code
constexpr std::uint8_t KeyStatus = 0x01;          // ZF clear and AX = key code when one is queued
constexpr std::uint8_t ReadExtendedKey = 0x10;    // as ReadKey, on enhanced keyboards
constexpr std::uint8_t ExtendedKeyStatus = 0x11;  // as KeyStatus, on enhanced keyboards
}  // namespace keyboard

// INT 21h functions (AH).
namespace dos {
constexpr std::uint8_t SetVector = 0x25;   // AL = vector, DS:DX = handler
constexpr std::uint8_t GetVector = 0x35;   // AL = vector; ES:BX = handler
constexpr std::uint8_t EndProcess = 0x4C;  // AL = exit code; does not return
}  // namespace dos

// AX for a function and its AL (a subfunction, a vector, a character...).
constexpr std::uint16_t Ax(std::uint8_t function, std::uint8_t al = 0) {
    return static_cast<std::uint16_t>((function << 8) | al);
}

}  // namespace pc
