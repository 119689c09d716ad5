// What a signal handler does to give the terminal back: bytes prepared in
// advance (terminal/run/restore.h says which) and the settings found at
// start. Async-signal-safe, and never
// blocked by a terminal that has stopped reading.
#pragma once

#include <termios.h>

#include <string_view>

namespace terminal {

// From now on RestoreTerminalNow puts back these settings on fd; it writes
// no bytes until SetEmergencyBytes gives some.
void ArmEmergencyRestore(int fd, const termios& saved);
// The bytes RestoreTerminalNow writes before the settings: the host's
// screen reset and what else it must put back. At most 2048 bytes.
void SetEmergencyBytes(std::string_view bytes);
// Bytes written after those only while the terminal has columns x rows,
// the size the host asked for: the request that gives the old size back,
// which a size the user chose since must not undo. At most 64 bytes; empty
// bytes clear it.
void SetEmergencySizeRestore(int columns, int rows, std::string_view bytes);
// The terminal is back in its own settings: nothing to do for a signal.
void DisarmEmergencyRestore();
// Writes the bytes and puts back the saved settings, once per arming; only
// write(2), poll(2), fcntl(2), ioctl(2), clock_gettime(2) and tcsetattr(3).
// The bytes are written without blocking for at most writeLimitMs in all
// (a stalled terminal gets what it takes by then; negative: until all are
// written, for the program's own way out such as a suspend); the settings
// are put back at once, without waiting for the output to drain. A signal
// that comes meanwhile does the whole restore itself.
constexpr int RestoreWriteMs = 100;
void RestoreTerminalNow(int writeLimitMs = RestoreWriteMs);

}  // namespace terminal
