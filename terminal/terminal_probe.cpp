#include "terminal/terminal_probe.h"

#include <chrono>

#include "terminal/terminal_device.h"

namespace terminal {

namespace {

constexpr char Esc = '\x1b';
// A reply longer than this is not one: its bytes go to the keys.
constexpr std::size_t LongestReply = 1024;

bool Digits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The colour value of an OSC 4 reply, as it may be sent back to the terminal:
// letters, digits and the separators of "rgb:rrrr/gggg/bbbb" or "#rrggbb".
bool SafeColourValue(const std::string& value) {
    if (value.empty() || value.size() > 40) return false;
    for (char c : value)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' || c == '/' ||
              c == '#' || c == '.'))
            return false;
    return true;
}

}  // namespace

bool TerminalAnswers::PaletteRead() const {
    for (const auto& entry : palette)
        if (!entry) return false;
    return true;
}

std::string ProbeQueries(bool strings) {
    // Save the cursor, report it, write a two-byte character and report it
    // again; then put the cursor back and erase what the character drew.
    std::string queries =
        "\x1b"
        "7\x1b[6n\xc3\xa9\x1b[6n\x1b"
        "8\x1b[K";
    if (strings) {
        // A direct colour set and read back, then reset.
        queries += "\x1b[48:2::1:2:3m\x1bP$qm\x1b\\\x1b[0m";
        // XTGETTCAP for "RGB" and "Tc", in hexadecimal.
        queries += "\x1bP+q524742;5463\x1b\\";
        queries += "\x1b]4";
        for (int entry = 0; entry < 16; ++entry) queries.append(";").append(std::to_string(entry)).append(";?");
        queries += "\x1b\\";
        // DECRQM for the left and right margin mode; the Linux console, which
        // has no margins, is not asked.
        queries += "\x1b[?69$p";
    }
    queries += "\x1b[c";
    return queries;
}

void ProbeReplyReader::Feed(const std::uint8_t* bytes, std::size_t count, std::string& keys) {
    for (std::size_t at = 0; at < count; ++at) {
        if (Complete()) {
            keys.push_back(static_cast<char>(bytes[at]));
            continue;
        }
        held_.push_back(static_cast<char>(bytes[at]));
        while (!held_.empty() && !Complete()) {
            const std::size_t taken = TakeOne(keys);
            if (taken == 0) break;
            held_.erase(0, taken);
        }
        if (Complete()) {
            keys += held_;
            held_.clear();
        }
    }
}

void ProbeReplyReader::Finish(std::string& keys) {
    keys += held_;
    held_.clear();
}

std::size_t ProbeReplyReader::TakeOne(std::string& keys) {
    if (held_[0] != Esc) {
        keys.push_back(held_[0]);
        return 1;
    }
    if (held_.size() < 2) return 0;
    const char kind = held_[1];
    if (kind == '[') {
        std::size_t at = 2;
        while (at < held_.size() && held_[at] >= 0x20 && held_[at] <= 0x3F) ++at;
        if (at == held_.size()) {
            if (held_.size() <= LongestReply) return 0;
            keys += held_;
            return held_.size();
        }
        const char final = held_[at];
        const std::string parameters = held_.substr(2, at - 2);
        const bool reply =
            (final == 'R' && cursorReports_ < 2 && parameters.find(';') != std::string::npos && parameters[0] != '?') ||
            (final == 'c' && !parameters.empty() && parameters[0] == '?') ||
            (final == 'y' && parameters.starts_with("?69;") && parameters.ends_with('$'));
        if (reply)
            ControlSequence(parameters, final);
        else
            keys.append(held_, 0, at + 1);
        return at + 1;
    }
    if (kind == 'P' || kind == ']') {
        // A string up to ST (Esc \), or BEL after an OSC.
        for (std::size_t at = 2; at < held_.size(); ++at) {
            const bool bel = kind == ']' && held_[at] == '\x07';
            if (bel || (held_[at] == Esc && at + 1 < held_.size() && held_[at + 1] == '\\')) {
                const std::string body = held_.substr(2, at - 2);
                if (kind == 'P')
                    DeviceControlString(body);
                else
                    OperatingSystemCommand(body);
                return at + (bel ? 1 : 2);
            }
        }
        if (held_.size() > LongestReply) {
            keys += held_;
            return held_.size();
        }
        return 0;
    }
    // Esc before anything else is a key.
    keys.push_back(Esc);
    return 1;
}

void ProbeReplyReader::ControlSequence(const std::string& parameters, char final) {
    if (final == 'c') {
        answers_.deviceAttributes = true;
        return;
    }
    if (final == 'y') {
        // DECRPM "?69;Ps$": the state of the left and right margin mode.
        const std::string state = parameters.substr(4, parameters.size() - 5);
        if (Digits(state) && state.size() == 1) answers_.leftRightMarginMode = state[0] - '0';
        return;
    }
    const std::size_t separator = parameters.find(';');
    const std::string row = parameters.substr(0, separator), column = parameters.substr(separator + 1);
    if (!Digits(row) || !Digits(column) || row.size() > 5 || column.size() > 5) return;
    ++cursorReports_;
    if (cursorReports_ == 1) {
        firstReportRow_ = std::stoi(row);
        firstReportColumn_ = std::stoi(column);
    } else if (std::stoi(row) == firstReportRow_) {
        answers_.testCharacterWidth = std::stoi(column) - firstReportColumn_;
    }
}

void ProbeReplyReader::DeviceControlString(const std::string& body) {
    // DECRQSS: "1$r" and the SGR in effect, which holds the direct colour
    // where the terminal keeps one.
    if (body.rfind("1$r", 0) == 0) {
        for (const char* form : {"48:2::1:2:3", "48:2:1:2:3", "48;2;1;2;3"})
            if (body.find(form) != std::string::npos) answers_.directColour = true;
    }
    // XTGETTCAP: "1+r" for a capability the terminal has.
    if (body.rfind("1+r", 0) == 0) answers_.directColour = true;
}

void ProbeReplyReader::OperatingSystemCommand(const std::string& body) {
    if (body.rfind("4;", 0) != 0) return;
    // "4;n;value", possibly with more "n;value" pairs.
    std::size_t at = 2;
    while (at < body.size()) {
        const std::size_t afterIndex = body.find(';', at);
        if (afterIndex == std::string::npos) return;
        const std::size_t afterValue = body.find(';', afterIndex + 1);
        const std::string index = body.substr(at, afterIndex - at);
        const std::string value = body.substr(
            afterIndex + 1, afterValue == std::string::npos ? std::string::npos : afterValue - afterIndex - 1);
        if (Digits(index) && index.size() <= 3 && std::stoi(index) < 16 && SafeColourValue(value))
            answers_.palette[static_cast<std::size_t>(std::stoi(index))] = value;
        if (afterValue == std::string::npos) return;
        at = afterValue + 1;
    }
}

TerminalAnswers ProbeTerminal(const TerminalDevice& device, bool strings, std::string& keys) {
    ProbeReplyReader reader;
    device.Write(ProbeQueries(strings));
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto last = start + std::chrono::milliseconds(ProbeLongestMs);
    auto deadline = start + std::chrono::milliseconds(ProbeWaitMs);
    while (!reader.Complete()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(deadline, last) - Clock::now()).count();
        if (left <= 0) break;
        if (!device.WaitForInput(static_cast<int>(left))) continue;
        std::uint8_t buffer[1024];
        const std::size_t count = device.ReadAvailable(buffer, sizeof buffer);
        reader.Feed(buffer, count, keys);
        // Replies still coming over a slow link: the wait goes on from here.
        if (count > 0) deadline = Clock::now() + std::chrono::milliseconds(ProbeWaitMs);
    }
    reader.Finish(keys);
    return reader.Answers();
}

}  // namespace terminal
