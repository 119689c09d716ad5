// Fixed addresses of the PC that the console and the modelled PC share; the
// interrupt services are named in platform/pc_services.h.
#pragma once

#include <cstdint>

namespace pc {

constexpr std::uint16_t BiosDataSegment = 0x0040;
constexpr std::uint16_t ColourTextSegment = 0xB800;
constexpr std::uint16_t MonoTextSegment = 0xB000;

// Offsets into the BIOS data area (segment 0040h).
constexpr std::uint16_t BdaKeyBufferHead = 0x001A;
constexpr std::uint16_t BdaKeyBufferTail = 0x001C;
constexpr std::uint16_t BdaKeyBufferStart = 0x001E;  // 16 words; one always stays free
constexpr std::uint16_t BdaKeyBufferEnd = 0x003E;
constexpr std::uint16_t BdaVideoMode = 0x0049;
constexpr std::uint16_t BdaColumns = 0x004A;
constexpr std::uint16_t BdaPageSize = 0x004C;
constexpr std::uint16_t BdaPageStart = 0x004E;
constexpr std::uint16_t BdaCursorPage0 = 0x0050;  // column low byte, row high byte
constexpr std::uint16_t BdaCursorShape = 0x0060;  // last scan line low byte, first high byte
constexpr std::uint16_t BdaActivePage = 0x0062;
constexpr std::uint16_t BdaCrtcPort = 0x0063;
constexpr std::uint16_t BdaModeSelect = 0x0065;             // the last value written to the mode control port
constexpr std::uint16_t BdaBreakFlag = 0x0071;              // bit 7: Ctrl-Break was pressed
constexpr std::uint16_t BdaKeyBufferStartPointer = 0x0080;  // where the key buffer starts
constexpr std::uint16_t BdaKeyBufferEndPointer = 0x0082;
constexpr std::uint16_t BdaRowsLessOne = 0x0084;
constexpr std::uint16_t BdaCharHeight = 0x0085;
constexpr std::uint16_t BdaVideoControl = 0x0087;

// The CRTC's index port on a colour and on a monochrome adapter (its data
// port is the next one); the BIOS keeps the one in use at 0040:0063.
constexpr std::uint16_t ColourCrtcIndexPort = 0x03D4;
constexpr std::uint16_t MonoCrtcIndexPort = 0x03B4;

// CRTC registers that place the hardware cursor and give its shape.
constexpr std::uint8_t CrtcCursorStart = 0x0A;
constexpr std::uint8_t CrtcCursorEnd = 0x0B;
constexpr std::uint8_t CrtcCursorHigh = 0x0E;
constexpr std::uint8_t CrtcCursorLow = 0x0F;
constexpr std::uint16_t CrtcStatusFromIndex = 6;  // status port = index port + 6
constexpr std::uint8_t StatusRetrace = 0x01;

// The CGA's and MDA's mode control port (write only; the BIOS keeps the
// value at 0040:0065): 3D8h on a colour adapter, 3B8h on a monochrome one.
// Bit 5 set: attribute bit 7 blinks the character; clear: it brightens the
// background.
constexpr std::uint16_t ModeControlFromIndex = 4;  // mode control port = index port + 4
constexpr std::uint16_t ColourModeControlPort = ColourCrtcIndexPort + ModeControlFromIndex;
constexpr std::uint16_t MonoModeControlPort = MonoCrtcIndexPort + ModeControlFromIndex;
constexpr std::uint8_t ModeControlBlink = 0x20;

}  // namespace pc
