/*
 * Owns one descriptor on /dev/tty together with the settings read when it was opened. Open takes
 * that snapshot before anything is changed; EnterRawMode derives its settings from it and
 * RestoreSettings writes it back. Waiting, reading and writing throw TerminalLost when the
 * terminal fails, while Size falls back to a default. The destructor only closes the descriptor,
 * so RestoreSettings has to be called before it.
 */
#include "terminal/run/device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace terminal {

namespace {

// -1 matches no input byte, so a disabled character cannot be mistaken for a typed one.
int ControlByte(cc_t value) { return value == _POSIX_VDISABLE ? -1 : value; }

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::optional<TerminalDevice> TerminalDevice::Open(std::string& error) {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot open the controlling terminal /dev/tty");
        return std::nullopt;
    }
    termios saved{};
    if (::tcgetattr(fd, &saved) != 0) {
        // The message is built before close, which may change errno.
        error = SystemError("cannot read the settings of /dev/tty");
        ::close(fd);
        return std::nullopt;
    }
    return TerminalDevice(fd, saved);
}

TerminalDevice::TerminalDevice(TerminalDevice&& other) noexcept : fd_(other.fd_), saved_(other.saved_) {
    // Only one object may close the descriptor; the destructor skips -1.
    other.fd_ = -1;
}

TerminalDevice::~TerminalDevice() {
    if (fd_ >= 0) ::close(fd_);
}

ControlCharacters TerminalDevice::Controls() const {
    return {ControlByte(saved_.c_cc[VINTR]), ControlByte(saved_.c_cc[VSUSP])};
}

void TerminalDevice::EnterRawMode() {
    // Starting from the saved copy makes repeated calls give the same result.
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // Without ISIG the interrupt and suspend keys arrive as plain bytes, which is why Controls
    // reports their saved values.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    while (::tcsetattr(fd_, TCSADRAIN, &raw) != 0)
        if (errno != EINTR) throw TerminalLost(SystemError("cannot set raw mode on /dev/tty"));
}

void TerminalDevice::RestoreSettings() {
    while (::tcsetattr(fd_, TCSADRAIN, &saved_) != 0 && errno == EINTR) {
    }
}

TerminalSize TerminalDevice::Size() const {
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
    return {size.ws_col, size.ws_row};
}

bool TerminalDevice::WaitForInput(int timeoutMs, int wakeFd) const {
    // When only wakeFd is ready, poll returns 1 but the terminal's revents stay 0, so the result
    // is false.
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    pollfd& waiting = fds[0];
    const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0) {
        if (errno == EINTR) return false;
        throw TerminalLost(SystemError("cannot wait on /dev/tty"));
    }
    if (ready > 0 && (waiting.revents & (POLLERR | POLLNVAL))) throw TerminalLost("/dev/tty failed");
    // A hung-up terminal still reads: the read finds the end and reports it.
    return ready > 0 && waiting.revents != 0;
}

std::size_t TerminalDevice::ReadAvailable(std::uint8_t* buffer, std::size_t capacity) const {
    // The zero timeout keeps the read below from blocking, as raw mode's VMIN of 1 would when
    // nothing has arrived.
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP))) return 0;
    // Capacity must be above zero: a count of 0 is taken as the end of the terminal and throws.
    const ssize_t count = ::read(fd_, buffer, capacity);
    if (count > 0) return static_cast<std::size_t>(count);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    throw TerminalLost(count == 0 ? std::string("/dev/tty was closed") : SystemError("cannot read /dev/tty"));
}

void TerminalDevice::Write(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            // RestoreTerminalNow makes the descriptor it was armed with non-blocking for a while,
            // so a full terminal can show up here as EAGAIN; the poll waits up to 100 ms before
            // the next try.
            if (errno == EAGAIN) {
                pollfd writable{fd_, POLLOUT, 0};
                ::poll(&writable, 1, 100);
                continue;
            }
            throw TerminalLost(SystemError("cannot write to /dev/tty"));
        }
        // A write may take only part: 300 of 1000 bytes leaves 700 for the next round.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace terminal
