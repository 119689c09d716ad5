/*
 * Plays the terminal for a child process from a single thread, so the child's queries are answered
 * only while a test is inside ReadUntil or WaitForExit. Both go through ReadSome, which appends
 * what the child wrote to output_ and calls Answer; that looks for queries beyond scanned_ and
 * types the replies into master_, where the child reads them as input. The functions at the top
 * fill the table of replies, and a field they leave empty makes its query go unanswered. The
 * parent also holds slave_, the child's side, for stopping output and reading settings.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

FakeAnswers XtermAnswers() {
    FakeAnswers answers;
    answers.name = "xterm";
    answers.firstCursorReport = "\x1b[5;1R";
    answers.secondCursorReport = "\x1b[5;2R";
    answers.directColour = "\x1bP1$r0;48:2::1:2:3m\x1b\\";
    answers.palette = "";
    // The entry number is padded to four digits and becomes the blue part, so the sixteen replies
    // all differ: entry 3 ends in 0003 and entry 10 in 0010, its decimal digits standing as
    // hexadecimal ones.
    for (int entry = 0; entry < 16; ++entry)
        answers.palette += "\x1b]4;" + std::to_string(entry) + ";rgb:cdcd/cdcd/" + (entry < 10 ? "000" : "00") +
                           std::to_string(entry) + "\x07";
    answers.marginMode = "\x1b[?69;2$y";
    // After "CSI ? 69 h CSI 1;80 s" and "CSI 1;25 r".
    answers.leftRightMargins = "\x1bP1$r1;80s\x1b\\";
    answers.topBottomMargins = "\x1bP1$r1;25r\x1b\\";
    answers.deviceAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
    answers.terminalVersion = "\x1bP>|XTerm(379)\x1b\\";
    return answers;
}

FakeAnswers XtermNotUtf8Answers() {
    FakeAnswers answers = XtermAnswers();
    answers.name = "xterm_not_utf8";
    // The column goes from 1 to 3 between the two reports, where the UTF-8 table has it go from 1
    // to 2.
    answers.secondCursorReport = "\x1b[5;3R";
    return answers;
}

FakeAnswers TmuxAnswers() {
    FakeAnswers answers;
    answers.name = "tmux";
    answers.firstCursorReport = "\x1b[1;1R";
    answers.secondCursorReport = "\x1b[1;2R";
    answers.deviceAttributes = "\x1b[?1;2c";
    answers.terminalVersion = "\x1bP>|tmux 3.3a\x1b\\";
    return answers;
}

FakeAnswers DeviceAttributesOnly() {
    FakeAnswers answers;
    answers.name = "device_attributes_only";
    answers.deviceAttributes = "\x1b[?1;2c";
    return answers;
}

FakeAnswers NoAnswers() {
    FakeAnswers answers;
    answers.name = "no_answers";
    return answers;
}

PtyTerminal::PtyTerminal(int columns, int rows, FakeAnswers answers, const Environment& environment,
                         const std::function<int()>& body)
    : answers_(std::move(answers)) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        for (const auto& [name, value] : environment) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        // _exit ends the child without running the exit handlers and stream flushes it copied from
        // the test process.
        _exit(body());
    }
    // O_NOCTTY keeps this from becoming the test's own controlling terminal. After a failed fork
    // slave_ stays -1, and the destructor passes over it.
    if (pid_ > 0) slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
}

PtyTerminal::~PtyTerminal() {
    // A status_ other than -1 means WaitForExit has already reaped the child, and its process
    // number may by then belong to another process.
    if (pid_ > 0 && status_ == -1) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

void PtyTerminal::ReadSome(int timeoutMs) {
    pollfd readable{master_, POLLIN, 0};
    if (poll(&readable, 1, timeoutMs) <= 0) return;
    char buffer[65536];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) {
        // A closed terminal makes poll return at once, so without this sleep the callers' loops
        // would spin until their deadlines.
        usleep(static_cast<useconds_t>(timeoutMs) * 1000);  // the child has closed its side
        return;
    }
    output_.append(buffer, static_cast<std::size_t>(count));
    Answer();
}

void PtyTerminal::Answer() {
    // The code below picks cases by position in this table: 0 is the cursor report, 1 the SGR
    // query, 4 the device attributes, 5 the size request, 8 and 9 the margins. Moving a row means
    // changing those numbers. The two rows with nullptr must be handled before the reply member is
    // used.
    const struct {
        const char* query;
        std::string FakeAnswers::*reply;
    } queries[] = {
        {"\x1b[6n", nullptr},
        {"\x1bP$qm\x1b\\", &FakeAnswers::directColour},
        {"\x1bP+q", &FakeAnswers::capabilities},
        {"\x1b]4;0;?", &FakeAnswers::palette},
        {"\x1b[c", &FakeAnswers::deviceAttributes},
        {"\x1b[8;", nullptr},
        {"\x1b[?69$p", &FakeAnswers::marginMode},
        {"\x1b[>0q", &FakeAnswers::terminalVersion},
        {"\x1bP$qs\x1b\\", &FakeAnswers::leftRightMargins},
        {"\x1bP$qr\x1b\\", &FakeAnswers::topBottomMargins},
    };
    // Queries are answered in the order the child sent them, whatever their order in the table.
    // One that has only partly arrived matches nothing and leaves scanned_ before it, so the next
    // read completes it.
    for (;;) {
        std::size_t earliest = std::string::npos;
        int which = -1;
        for (int index = 0; index < static_cast<int>(std::size(queries)); ++index) {
            const std::size_t at = output_.find(queries[index].query, scanned_);
            if (at < earliest) {
                earliest = at;
                which = index;
            }
        }
        if (which < 0) return;
        scanned_ = earliest + std::strlen(queries[which].query);
        std::string reply;
        if (which == 0) {
            reply = cursorReports_++ == 0 ? answers_.firstCursorReport : answers_.secondCursorReport;
        } else if (which == 5) {
            // "CSI 8 ; rows ; columns t"
            const std::size_t end = output_.find('t', scanned_);
            if (end == std::string::npos) {
                // Steps back to the start of the request, so that it is found again once its final
                // "t" has come.
                scanned_ = earliest;
                return;
            }
            int rows = 0, columns = 0;
            // For "CSI 8;25;80t" scanned_ is at "25;80t", giving 25 rows and 80 columns; Resize
            // takes them the other way round.
            if (answers_.honoursSizeRequest && std::sscanf(output_.c_str() + scanned_, "%d;%d", &rows, &columns) == 2) {
                Resize(columns, rows);
                if (answers_.signalAfterResize != 0) kill(pid_, answers_.signalAfterResize);
            }
            scanned_ = end + 1;
            continue;
        } else {
            reply = answers_.*(queries[which].reply);
        }
        if (which == 1 && !answers_.typedFirst.empty()) {
            Type(answers_.typedFirst);
        }
        // Only the child's output is held up; the reply below is input to it and still arrives.
        if (which == 4 && answers_.stallBeforeDeviceAttributes) StopOutput();
        if ((which == 8 || which == 9) && answers_.marginReportsDelayMs > 0)
            usleep(static_cast<useconds_t>(answers_.marginReportsDelayMs) * 1000);
        if (answers_.pieceBytes == 0) {
            Type(reply);
        } else {
            // A reply of 12 bytes in pieces of 5 goes out as 5, 5 and 2.
            for (std::size_t at = 0; at < reply.size(); at += answers_.pieceBytes) {
                Type(std::string_view(reply).substr(at, answers_.pieceBytes));
                usleep(static_cast<useconds_t>(answers_.pieceDelayMs) * 1000);
            }
        }
    }
}

bool PtyTerminal::ReadUntil(std::string_view needle, int timeoutMs, std::size_t from) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The search comes before the deadline check, so text already read is found even with a
    // timeout of 0. Searching again from the same place also finds a needle split between two
    // reads.
    while (output_.find(needle, from) == std::string::npos) {
        if (Clock::now() >= deadline) return false;
        ReadSome(20);
    }
    return true;
}

int PtyTerminal::WaitForExit(int timeoutMs, bool reading) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (status_ == -1 && Clock::now() < deadline) {
        int status = 0;
        // The result is the raw wait status, to be taken apart with WIFEXITED and the like. It is
        // kept in status_, so a later call doesn't wait for the child again.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            break;
        }
        if (reading)
            ReadSome(20);
        else
            usleep(20000);
    }
    if (!reading) return status_;
    // What the child wrote last.
    for (int more = 0; more < 5; ++more) ReadSome(5);
    return status_;
}

void PtyTerminal::Type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(master_, bytes.data(), bytes.size());
        // An error drops the rest of the bytes without telling the caller.
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::size_t PtyTerminal::TypeWithoutWaiting(std::string_view bytes) {
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    // The flags belong to the open terminal, not to one call: left non-blocking, a later Type
    // would drop bytes whenever the terminal's input is full.
    fcntl(master_, F_SETFL, flags);
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

void PtyTerminal::StopOutput() { tcflow(slave_, TCOOFF); }

void PtyTerminal::ResumeOutput() { tcflow(slave_, TCOON); }

void PtyTerminal::Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // When the size changes, the kernel sends SIGWINCH to the terminal's foreground process group.
    ioctl(master_, TIOCSWINSZ, &size);
}

termios PtyTerminal::Settings() const {
    termios settings{};
    tcgetattr(slave_, &settings);
    return settings;
}

termios DefaultPtySettings() {
    int master = -1, slave = -1;
    termios settings{};
    // No settings are passed in, so the kernel's own defaults are read back; if no terminal can be
    // opened, the result is all zeros.
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &settings);
        close(master);
        close(slave);
    }
    return settings;
}

bool SameSettings(const termios& a, const termios& b) {
    // Line speeds aren't compared.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
