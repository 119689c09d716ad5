// The keyboard as a byte stream over the BIOS key codes: a character key
// gives its character, an extended key gives 0 and then its scan code, and
// key code 0000h (Ctrl-Break) gives 3.
#pragma once

#include <cstdint>

namespace console {

struct KeyboardState {
    std::uint8_t HeldScanByte;  // the scan code still to deliver after an extended key's 0
};
extern KeyboardState Keyboard;

bool KeyAvailable();
// The next byte; waits for a key when none is queued. Runs the break check
// before it returns.
std::uint8_t NextKeyByte();

}  // namespace console
