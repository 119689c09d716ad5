/*
 * Keeps everything a signal handler needs to reset the terminal ready in static storage, so that
 * RestoreTerminalNow builds no strings and allocates nothing. Normal code arms it and refreshes
 * the bytes; disarming turns a later restore into a no-op.
 */
#include "terminal/emergency_restore.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "terminal/frame.h"

namespace terminal {

namespace {

constexpr std::size_t MostBytes = 2048;

volatile std::sig_atomic_t armed = 0;
int armedFd = -1;
termios armedSettings;

// Two buffers: the one a handler may be reading is never the one written.
char bytesBuffers[2][MostBytes];
std::size_t bytesLengths[2] = {0, 0};
volatile std::sig_atomic_t activeBuffer = 0;

}  // namespace

std::string EmergencyResetBytes(std::string_view margins) {
    // CAN comes first to abort a sequence cut short; synchronized output then ends so that the
    // resets show.
    return "\x18\x1b[?2026l" + std::string(margins) + "\x1b[0m\x1b[?7h\x1b[?25h\x1b[" + std::to_string(FrameRows) +
           ";1H\r\n";
}
const char OrderlyResetBytes[] = "\x1b[0m\x1b[?7h\x1b[?25h";

void ArmEmergencyRestore(int fd, const termios& saved) {
    armedFd = fd;
    armedSettings = saved;
    armed = 1;
}

void SetEmergencyBytes(std::string_view bytes) {
    const int next = 1 - activeBuffer;
    const std::size_t length = std::min(bytes.size(), MostBytes);
    std::memcpy(bytesBuffers[next], bytes.data(), length);
    bytesLengths[next] = length;
    // Switching comes after the copy, so the index never names a half-written buffer.
    activeBuffer = next;
}

void DisarmEmergencyRestore() { armed = 0; }

void RestoreTerminalNow() {
    if (!armed) return;
    // Cleared before the work, so a second signal does not repeat it.
    armed = 0;
    const int buffer = activeBuffer;
    const char* bytes = bytesBuffers[buffer];
    std::size_t left = bytesLengths[buffer];
    while (left > 0) {
        const ssize_t written = ::write(armedFd, bytes, left);
        // A failed write ends only the output; the settings are still put back.
        if (written <= 0) break;
        bytes += written;
        left -= static_cast<std::size_t>(written);
    }
    ::tcsetattr(armedFd, TCSADRAIN, &armedSettings);
}

}  // namespace terminal
