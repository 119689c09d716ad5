// Asks the terminal what it can do, in one batch of queries ended by a
// Primary Device Attributes request, which every terminal answers: whether
// it is in UTF-8 (the columns a two-byte character takes, from two cursor
// position reports), whether it shows 24-bit colour (DECRQSS after setting a
// direct colour, and XTGETTCAP "RGB" and "Tc"), what its palette entries
// 0-15 are (OSC 4), and whether it has left and right margins (DECRQM for
// mode 69). The replies are taken out of what the terminal sends;
// keys typed meanwhile are kept, in order, for the key decoder.
#pragma once

#include <array>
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
    bool PaletteRead() const;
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
    bool Complete() const { return answers_.deviceAttributes; }
    // The probe is over: bytes held as a possible reply go to keys.
    void Finish(std::string& keys);
    const TerminalAnswers& Answers() const { return answers_; }

private:
    // Decodes from the start of held_: the bytes taken, or 0 when more are
    // needed to decide; taken bytes that are not a reply go to keys.
    std::size_t TakeOne(std::string& keys);
    void ControlSequence(const std::string& parameters, char final);
    void DeviceControlString(const std::string& body);
    void OperatingSystemCommand(const std::string& body);

    std::string held_;
    TerminalAnswers answers_;
    int cursorReports_ = 0;
    int firstReportColumn_ = 0, firstReportRow_ = 0;
};

class TerminalDevice;

// The longest the probe waits for the DA reply when nothing comes, and in
// all while replies keep coming (a slow link).
constexpr int ProbeWaitMs = 500;
constexpr int ProbeLongestMs = 2000;

// Sends the queries and reads the replies until the DA reply, or until
// ProbeWaitMs pass with nothing read, or ProbeLongestMs in all; the terminal
// must be in raw mode. Keys typed meanwhile go to keys.
TerminalAnswers ProbeTerminal(const TerminalDevice& device, bool strings, std::string& keys);

}  // namespace terminal
