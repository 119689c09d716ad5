#include "terminal/emergency_restore.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace terminal {

namespace {

// CAN ends an escape sequence that an interrupted write left open; then the
// synchronized update ends so that the terminal shows what it has, and the
// cursor goes below the 80x25 screen, where the shell's next words belong.
constexpr char EmergencyBytes[] = "\x18\x1b[?2026l\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H\r\n";

volatile std::sig_atomic_t armed = 0;
int armedFd = -1;
termios armedSettings;

}  // namespace

const char OrderlyResetBytes[] = "\x1b[0m\x1b[?7h\x1b[?25h";

void ArmEmergencyRestore(int fd, const termios& saved) {
    armedFd = fd;
    armedSettings = saved;
    armed = 1;
}

void DisarmEmergencyRestore() { armed = 0; }

void RestoreTerminalNow() {
    if (!armed) return;
    armed = 0;
    ssize_t ignored = ::write(armedFd, EmergencyBytes, sizeof EmergencyBytes - 1);
    (void)ignored;
    ::tcsetattr(armedFd, TCSADRAIN, &armedSettings);
}

}  // namespace terminal
