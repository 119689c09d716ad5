// Asks the terminal what it can do, in one batch of queries ended by a
// Primary Device Attributes request, which every terminal answers: whether
// it is in UTF-8 (the columns a two-byte character takes, from two cursor
// position reports), whether it shows 24-bit colour (DECRQSS after setting a
// direct colour, and XTGETTCAP "RGB" and "Tc"), what its palette entries
// 0-15 are (OSC 4), whether it has left and right margins (DECRQM for
// mode 69), and its name and version (XTVERSION). The replies are taken out
// of what the terminal sends; keys typed meanwhile are kept, in order, for
// the key decoder.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace terminal {

struct TerminalAnswers {
    bool deviceAttributes = false;          // the DA reply came: all replies are in
    std::optional<int> testCharacterWidth;  // columns "é" in UTF-8 took (1: UTF-8)
    bool directColour = false;              // the direct colour set was echoed, or RGB/Tc known
    // Palette entries 0-15 as the terminal gave them ("rgb:cdcd/cdcd/0000").
    std::array<std::optional<std::string>, 16> palette;
    // The left and right margin mode (DECLRMM) as DECRQM reported it: 1 set,
    // 2 reset (both: the terminal has the margins), 0 when not answered.
    int leftRightMarginMode = 0;
    // The XTVERSION answer ("XTerm(379)", "tmux 3.3a"); empty without one.
    std::string terminalVersion;
    // A DECRQSS reply came (to any setting, known or not): the terminal can
    // say which margins it keeps.
    bool statusReports = false;
    // The margins DECRQSS reported after the last batch of queries was
    // sent: "left;right" (DECSLRM) and "top;bottom" (DECSTBM); empty when
    // not reported.
    std::string leftRightMargins;
    std::string topBottomMargins;
    bool PaletteRead() const;
    // xterm, known by its XTVERSION answer.
    bool Xterm() const;
};

// The queries; strings false leaves out those sent as DCS and OSC strings,
// for a terminal that would show them as text (the Linux console), and the
// margin query, which such a terminal has no use for.
std::string ProbeQueries(bool strings);

// Takes the terminal's replies out of its input, read by read.
class ProbeReplyReader {
public:
    // Appends to keys the bytes that are not replies, in order.
    void Feed(const std::uint8_t* bytes, std::size_t count, std::string& keys);
    // The DA reply has come: the rest of the input is keys.
    bool Complete() const { return awaitedReplies_ == 0; }
    // Another batch of queries ended by a DA request was sent: replies are
    // taken out of the input again until its DA reply too; the margins
    // reported are those of its replies.
    void ExpectAnotherBatch();
    // The probe is over: bytes held as a possible reply go to keys.
    void Finish(std::string& keys);
    // No more replies are waited for: the rest of the input is keys.
    void StopAwaiting() { awaitedReplies_ = 0; }
    // Bytes are held that may begin a reply.
    bool Holding() const { return !held_.empty(); }
    const TerminalAnswers& Answers() const { return answers_; }

private:
    // Decodes from the start of held_: the bytes taken, or 0 when more are
    // needed to decide; taken bytes that are not a reply go to keys.
    std::size_t TakeOne(std::string& keys);
    void ControlSequence(const std::string& parameters, char final);
    void DeviceControlString(const std::string& body);
    void OperatingSystemCommand(const std::string& body);

    // Whether a cursor position report at row and column is one the queries
    // can give: the first from column 1, the second on its row at most two
    // columns on.
    bool ExpectedCursorReport(const std::string& parameters) const;

    std::string held_;
    TerminalAnswers answers_;
    // DA replies still to come, one for each batch of queries.
    int awaitedReplies_ = 1;
    int cursorReports_ = 0;
    int firstReportRow_ = 0;
    // 'P' or ']' while the rest of an overlong string is dropped, up to its end.
    char skippingString_ = 0;
};

// Keeps at most limit bytes of keys, the newest: the oldest are dropped up to
// a place where a key begins, so that no escape sequence is cut.
void KeepNewestKeys(std::string& keys, std::size_t limit);

class TerminalDevice;

// The longest the probe waits for the DA reply when nothing comes, and in
// all while replies keep coming (a slow link).
constexpr int ProbeWaitMs = 500;
constexpr int ProbeLongestMs = 2000;
// Keys typed during the probe are kept up to this many bytes, the newest.
constexpr std::size_t TypedAheadLimit = 64 * 1024;
// Without the DA reply, replies may still come late: until it comes, and
// for at most LateRepliesMs after the probe began, whole replies are taken
// out of the input, and an Esc counts only after LateEscapeWaitMs without
// the rest of a reply.
constexpr int LateRepliesMs = 5000;
constexpr int LateEscapeWaitMs = 500;

struct ProbeOutcome {
    // The answers; without the DA reply, still holding what may begin a late
    // reply.
    ProbeReplyReader replies;
    // Keys typed meanwhile, at most TypedAheadLimit bytes, the newest.
    std::string typedAhead;
    // The end of the time late replies are looked for.
    std::chrono::steady_clock::time_point lateRepliesEnd;
    const TerminalAnswers& Answers() const { return replies.Answers(); }
};

// Sends the queries and reads the replies until the DA reply, or until
// ProbeWaitMs pass with nothing read, or ProbeLongestMs in all; the terminal
// must be in raw mode.
ProbeOutcome ProbeTerminal(const TerminalDevice& device, bool strings);

}  // namespace terminal
