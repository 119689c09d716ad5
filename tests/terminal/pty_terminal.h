// A child process whose controlling terminal is a pseudo-terminal, and the
// test on the other side acting as the terminal: it reads what the child
// draws and answers the probe's queries as a table of answers says.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the terminal answers to each query; an empty string is no answer.
struct FakeAnswers {
    const char* name = "";
    std::string firstCursorReport, secondCursorReport;  // to "CSI 6n", in order
    std::string directColour;                           // to DECRQSS of the SGR
    std::string capabilities;                           // to XTGETTCAP
    std::string palette;                                // to the OSC 4 query
    std::string marginMode;                             // to DECRQM of mode 69
    std::string leftRightMargins;                       // to DECRQSS of DECSLRM, once set
    std::string topBottomMargins;                       // to DECRQSS of DECSTBM, once set
    std::string deviceAttributes;                       // to Primary DA
    std::string terminalVersion;                        // to XTVERSION
    // The answers are written in pieces of this many bytes, each a write of
    // its own pieceDelayMs after the last (0: all of them in one write),
    // with these keys typed before.
    std::size_t pieceBytes = 0;
    int pieceDelayMs = 2;
    std::string typedFirst;
    // The margin reports, and what is answered after them, come this late.
    int marginReportsDelayMs = 0;
    // Grows the pseudo-terminal when asked for a window size, and sends the
    // child this signal right after (0: none).
    bool honoursSizeRequest = false;
    int signalAfterResize = 0;
    // Stops taking the child's output (as a frozen terminal does) just
    // before it answers the device attributes request.
    bool stallBeforeDeviceAttributes = false;
};

// Debian 12's xterm in UTF-8, as measured: its left and right margin mode
// known and reset, and the margins the host sets reported as kept.
FakeAnswers XtermAnswers();
// The same xterm started with LANG=C.
FakeAnswers XtermNotUtf8Answers();
// tmux 3.3a: no margin mode answer, no DECRQSS reply.
FakeAnswers TmuxAnswers();
// A terminal that knows only the device attributes, and one that answers
// nothing at all.
FakeAnswers DeviceAttributesOnly();
FakeAnswers NoAnswers();

class PtyTerminal {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;
    // Starts body in a child on a new pseudo-terminal of this size, with
    // these variables set (an empty value unsets one); body's result is the
    // child's exit status.
    PtyTerminal(int columns, int rows, FakeAnswers answers, const Environment& environment,
                const std::function<int()>& body);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Reads the child's output, answering queries, until it holds needle
    // (anywhere after from) or timeoutMs passed; false then.
    bool ReadUntil(std::string_view needle, int timeoutMs = 10000, std::size_t from = 0);
    // Reads until the child has ended; its wait status, or -1 after timeoutMs.
    // Without reading, the terminal stays as stalled as it is.
    int WaitForExit(int timeoutMs = 10000, bool reading = true);
    void Type(std::string_view bytes);
    // Types what the terminal takes at once; the bytes written.
    std::size_t TypeWithoutWaiting(std::string_view bytes);
    void Resize(int columns, int rows);
    // The child's writes block from StopOutput to ResumeOutput, as on a
    // terminal that stopped reading.
    void StopOutput();
    void ResumeOutput();

    pid_t Pid() const { return pid_; }
    const std::string& Output() const { return output_; }
    // The settings of the terminal as the child's side sees them.
    termios Settings() const;

private:
    void ReadSome(int timeoutMs);
    void Answer();

    FakeAnswers answers_;
    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;  // kept open to read the settings after the child ends
    std::string output_;
    std::size_t scanned_ = 0;
    int cursorReports_ = 0;
    int status_ = -1;
};

// The settings of a new pseudo-terminal, as every way out leaves them.
termios DefaultPtySettings();

// The settings compared field by field.
bool SameSettings(const termios& a, const termios& b);
