// Ctrl-Break in two halves: BreakHook, the INT 1Bh service, only records the
// break; BreakCheck acts on it at the end of the next key byte read or
// output flush.
#pragma once

#include <cstdint>

namespace console {

struct BreakState {
    volatile std::uint8_t BreakPending;  // set by BreakHook, cleared by BreakCheck
    volatile std::uint8_t BreakEnabled;  // BreakHook records only while 1
};
extern BreakState Break;

// Resets the keyboard and break state and installs BreakHook on INT 1Bh.
void SetUpKeyboardAndBreak();
void BreakHook();
// On a recorded break: drops the queued keys, writes "^C" and a line end at
// the cursor through the BIOS and ends the program with 255.
void BreakCheck();

}  // namespace console
