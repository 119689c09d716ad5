// The controlling terminal, /dev/tty: opened for reading and writing
// whatever standard input and output are, put into raw mode, read and
// written directly.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal/input/key_decoder.h"

namespace terminal {

// The terminal went away (hung up, closed) or refused a read or write.
struct TerminalLost : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TerminalSize {
    int columns = 80;
    int rows = 25;
    bool operator==(const TerminalSize&) const = default;
};

class TerminalDevice {
public:
    // Opens /dev/tty; nothing, with a reason in error, when there is no
    // controlling terminal.
    static std::optional<TerminalDevice> Open(std::string& error);

    TerminalDevice(TerminalDevice&& other) noexcept;
    TerminalDevice& operator=(TerminalDevice&&) = delete;
    ~TerminalDevice();

    int Descriptor() const { return fd_; }
    // The settings found at start, which every way out puts back.
    const termios& SavedSettings() const { return saved_; }
    // The terminal's interrupt and suspend characters as found at start.
    ControlCharacters Controls() const;

    // Raw input and output: no echo, no line editing, no signals from keys,
    // no output processing; reads return what has arrived.
    void EnterRawMode();
    // Puts back the settings found at start.
    void RestoreSettings();

    // The size the terminal reports; 80x25 when it reports none.
    TerminalSize Size() const;

    // Waits up to timeoutMs (negative: without limit) for input; false when
    // none came, a signal cut the wait short or wakeFd became readable.
    bool WaitForInput(int timeoutMs, int wakeFd = -1) const;
    // Reads what has arrived, at most capacity bytes, without waiting.
    std::size_t ReadAvailable(std::uint8_t* buffer, std::size_t capacity) const;
    // Writes all of bytes, in one write where the terminal takes it.
    void Write(std::string_view bytes) const;

private:
    TerminalDevice(int fd, const termios& saved) : fd_(fd), saved_(saved) {}
    int fd_;
    termios saved_;
};

}  // namespace terminal
