// What a signal handler does to give the terminal back: precomputed bytes
// that end any sequence cut short and reset colours, wrapping and the
// cursor, and the settings found at start. Async-signal-safe.
#pragma once

#include <termios.h>

namespace terminal {

// From now on RestoreTerminalNow puts back these settings on fd.
void ArmEmergencyRestore(int fd, const termios& saved);
// The terminal is back in its own settings: nothing to do for a signal.
void DisarmEmergencyRestore();
// Writes the reset bytes and puts back the saved settings, once per arming;
// only write(2) and tcsetattr(3).
void RestoreTerminalNow();

// The bytes an orderly exit writes after the last frame: colours reset,
// wrapping on, cursor shown.
extern const char OrderlyResetBytes[];

}  // namespace terminal
