#include "terminal/run/emergency_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace terminal {

namespace {

constexpr std::size_t MostBytes = 2048;
constexpr std::size_t MostSizeBytes = 64;

volatile std::sig_atomic_t armed = 0;
int armedFd = -1;
termios armedSettings;

struct Restore {
    char bytes[MostBytes];
    std::size_t length = 0;
    char sizeBytes[MostSizeBytes];
    std::size_t sizeLength = 0;
    int askedColumns = 0, askedRows = 0;
};

// Two copies: the one a handler may be reading is never the one written.
Restore restores[2];
volatile std::sig_atomic_t activeRestore = 0;

// The active copy, copied for a change; Publish makes the change active.
Restore& NextRestore() {
    Restore& next = restores[1 - activeRestore];
    next = restores[activeRestore];
    return next;
}
void Publish() { activeRestore = 1 - activeRestore; }

long MillisecondsSince(const timespec& start) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Writes on a non-blocking descriptor until all is written, the terminal
// refuses, or limitMs (when not negative) have passed since start.
void WriteWithin(int fd, const char* bytes, std::size_t left, const timespec& start, int limitMs) {
    while (left > 0) {
        const ssize_t written = ::write(fd, bytes, left);
        if (written > 0) {
            bytes += written;
            left -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written == 0 || errno != EAGAIN) return;
        const long wait = limitMs < 0 ? -1 : limitMs - MillisecondsSince(start);
        if (limitMs >= 0 && wait <= 0) return;
        pollfd writable{fd, POLLOUT, 0};
        ::poll(&writable, 1, static_cast<int>(wait));
    }
}

}  // namespace

void ArmEmergencyRestore(int fd, const termios& saved) {
    armedFd = fd;
    armedSettings = saved;
    armed = 1;
}

void SetEmergencyBytes(std::string_view bytes) {
    Restore& next = NextRestore();
    next.length = std::min(bytes.size(), MostBytes);
    std::memcpy(next.bytes, bytes.data(), next.length);
    Publish();
}

void SetEmergencySizeRestore(int columns, int rows, std::string_view bytes) {
    Restore& next = NextRestore();
    next.sizeLength = bytes.size() <= MostSizeBytes ? bytes.size() : 0;
    std::memcpy(next.sizeBytes, bytes.data(), next.sizeLength);
    next.askedColumns = columns;
    next.askedRows = rows;
    Publish();
}

void DisarmEmergencyRestore() { armed = 0; }

void RestoreTerminalNow(int writeLimitMs) {
    if (!armed) return;
    const Restore& restore = restores[activeRestore];
    const int savedErrno = errno;
    // The descriptor is this program's own opening of /dev/tty: making it
    // non-blocking changes nothing for the shell or other programs.
    const int flags = ::fcntl(armedFd, F_GETFL);
    if (flags >= 0) ::fcntl(armedFd, F_SETFL, flags | O_NONBLOCK);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    WriteWithin(armedFd, restore.bytes, restore.length, start, writeLimitMs);
    if (restore.sizeLength > 0) {
        winsize size{};
        if (::ioctl(armedFd, TIOCGWINSZ, &size) == 0 && size.ws_col == restore.askedColumns &&
            size.ws_row == restore.askedRows)
            WriteWithin(armedFd, restore.sizeBytes, restore.sizeLength, start, writeLimitMs);
    }
    ::tcsetattr(armedFd, TCSANOW, &armedSettings);
    if (flags >= 0) ::fcntl(armedFd, F_SETFL, flags);
    // Disarmed only now: a signal before this point restores all again.
    armed = 0;
    errno = savedErrno;
}

}  // namespace terminal
