#include "terminal/probe/probe.h"

#include <chrono>

#include "terminal/input/key_decoder.h"
#include "terminal/run/device.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

namespace sq = sequences;
using sq::Esc;
// A reply longer than this is not one: an unended control sequence's bytes
// go to the keys, an unended string is dropped.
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

bool TerminalAnswers::Xterm() const { return terminalVersion.rfind("XTerm(", 0) == 0; }

void KeepNewestKeys(std::string& keys, std::size_t limit) {
    if (keys.size() <= limit) return;
    // A quarter more than needed goes, so that a flood is not moved for each
    // read.
    const std::size_t from = keys.size() - (limit - limit / 4);
    // A key begins at an Esc, and at a character byte that no Esc of a
    // sequence still open comes before.
    std::size_t lastEscape = std::string::npos;
    for (std::size_t at = from; at-- > 0 && from - at <= LongestKeySequence;)
        if (keys[at] == Esc) {
            lastEscape = at;
            break;
        }
    std::size_t cut = from;
    for (; cut < keys.size(); ++cut) {
        const auto byte = static_cast<unsigned char>(keys[cut]);
        if (byte == Esc) break;
        const bool characterStart = byte < 0x80 || byte >= 0xC0;
        if (characterStart && (lastEscape == std::string::npos || cut - lastEscape > LongestKeySequence)) break;
    }
    keys.erase(0, cut);
}

std::string ProbeQueries(bool strings) {
    // Save the cursor; from column 1, report it, write a two-byte character
    // and report it again; then erase what the character drew and put the
    // cursor back.
    std::string queries = std::string(sq::SaveCursor) + "\r" + sq::ReportCursorPosition + "\xc3\xa9" +
                          sq::ReportCursorPosition + "\r" + sq::EraseTwoCharacters + sq::RestoreCursor +
                          sq::EraseToLineEnd;
    if (strings) {
        // XTVERSION: the terminal's name and version, as a DCS string.
        queries += sq::RequestVersion;
        // A direct colour set and read back, then reset.
        queries.append(sq::DirectColourTest).append(sq::RequestRendition).append(sq::ResetAttributes);
        // XTGETTCAP for "RGB" and "Tc", in hexadecimal.
        queries += sq::RequestRgbCapabilities;
        std::string pairs;
        for (int entry = 0; entry < 16; ++entry) pairs.append(";").append(std::to_string(entry)).append(";?");
        queries += sq::SetPalette(pairs);
        // DECRQM for the left and right margin mode; the Linux console, which
        // has no margins, is not asked.
        queries += sq::RequestMarginMode;
    }
    queries += sq::RequestDeviceAttributes;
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

void ProbeReplyReader::ExpectAnotherBatch() {
    // The probe's cursor reports are all that any batch asks for: past
    // them, a report is a key (F3 with modifiers looks alike).
    if (Complete()) cursorReports_ = 2;
    ++awaitedReplies_;
    answers_.leftRightMargins.clear();
    answers_.topBottomMargins.clear();
}

void ProbeReplyReader::Finish(std::string& keys) {
    // While an overlong string is dropped only a lone Esc is held: a key.
    skippingString_ = 0;
    keys += held_;
    held_.clear();
}

bool ProbeReplyReader::ExpectedCursorReport(const std::string& parameters) const {
    const std::size_t separator = parameters.find(';');
    if (cursorReports_ >= 2 || separator == std::string::npos) return false;
    const std::string row = parameters.substr(0, separator), column = parameters.substr(separator + 1);
    if (!Digits(row) || !Digits(column) || row.size() > 5 || column.size() > 5) return false;
    if (cursorReports_ == 0) return std::stoi(column) == 1;
    return std::stoi(row) == firstReportRow_ && std::stoi(column) >= 1 && std::stoi(column) <= 3;
}

std::size_t ProbeReplyReader::TakeOne(std::string& keys) {
    if (skippingString_ != 0) {
        // The rest of an overlong string, up to its end, is dropped.
        std::size_t at = 0;
        for (; at < held_.size() && held_[at] != Esc; ++at)
            if (skippingString_ == sq::OscIntroducer && held_[at] == sq::Bel) {
                skippingString_ = 0;
                return at + 1;
            }
        if (at > 0) return at;
        if (held_.size() < 2) return 0;
        skippingString_ = 0;
        if (held_[1] == sq::StFinal) return 2;
        // Any other Esc ends the string and begins what follows.
    }
    if (held_[0] != Esc) {
        keys.push_back(held_[0]);
        return 1;
    }
    if (held_.size() < 2) return 0;
    const char kind = held_[1];
    if (kind == sq::CsiIntroducer) {
        std::size_t at = 2;
        while (at < held_.size() && held_[at] >= 0x20 && held_[at] <= 0x3F) ++at;
        if (at == held_.size()) {
            if (held_.size() <= LongestReply) return 0;
            keys += held_;
            return held_.size();
        }
        const char final = held_[at];
        if (final < 0x40 || final > 0x7E) {
            // Broken off (Alt+[ typed before a reply, say): keys up to here,
            // and the byte begins afresh.
            keys.append(held_, 0, at);
            return at;
        }
        const std::string parameters = held_.substr(2, at - 2);
        const bool reply =
            (final == sq::CursorReportFinal && ExpectedCursorReport(parameters)) ||
            (final == sq::DeviceAttributesFinal && !parameters.empty() && parameters[0] == sq::PrivateMarker) ||
            (final == sq::ModeReportFinal && parameters.starts_with(sq::MarginModeReportPrefix) &&
             parameters.ends_with(sq::ModeReportIntermediate));
        if (reply)
            ControlSequence(parameters, final);
        else
            keys.append(held_, 0, at + 1);
        return at + 1;
    }
    if (kind == sq::DcsIntroducer || kind == sq::OscIntroducer) {
        // A string up to ST (Esc \), or BEL after an OSC.
        for (std::size_t at = 2; at < held_.size(); ++at) {
            if (kind == sq::OscIntroducer && held_[at] == sq::Bel) {
                OperatingSystemCommand(held_.substr(2, at - 2));
                return at + 1;
            }
            if (held_[at] != Esc) continue;
            if (at + 1 == held_.size()) return 0;
            if (held_[at + 1] == sq::StFinal) {
                const std::string body = held_.substr(2, at - 2);
                if (kind == sq::DcsIntroducer)
                    DeviceControlString(body);
                else
                    OperatingSystemCommand(body);
                return at + 2;
            }
            // An Esc that does not begin ST ends the string: no reply holds
            // one, so it was typed (Alt+P, Alt+]) and its bytes are keys.
            keys.append(held_, 0, at);
            return at;
        }
        // Longer than any reply and not ended: dropped, with the rest of it.
        if (held_.size() > LongestReply) {
            skippingString_ = kind;
            return held_.size();
        }
        return 0;
    }
    // Esc before anything else is a key.
    keys.push_back(Esc);
    return 1;
}

void ProbeReplyReader::ControlSequence(const std::string& parameters, char final) {
    if (final == sq::DeviceAttributesFinal) {
        answers_.deviceAttributes = true;
        if (awaitedReplies_ > 0 && --awaitedReplies_ > 0) {
            // The end of an earlier batch: the margins reported belong to it.
            answers_.leftRightMargins.clear();
            answers_.topBottomMargins.clear();
        }
        return;
    }
    if (final == sq::ModeReportFinal) {
        // DECRPM "?69;Ps$": the state of the left and right margin mode.
        const std::string state = parameters.substr(4, parameters.size() - 5);
        if (Digits(state) && state.size() == 1) answers_.leftRightMarginMode = state[0] - '0';
        return;
    }
    // A report ExpectedCursorReport let through.
    const std::size_t separator = parameters.find(';');
    const int row = std::stoi(parameters.substr(0, separator)), column = std::stoi(parameters.substr(separator + 1));
    if (++cursorReports_ == 1)
        firstReportRow_ = row;
    else if (column > 1)  // the character took no column: no answer
        answers_.testCharacterWidth = column - 1;
}

void ProbeReplyReader::DeviceControlString(const std::string& body) {
    // DECRQSS: "1$r" and the setting in effect, ended by the final of the
    // sequence that sets it: the SGR, which holds the direct colour where
    // the terminal keeps one, or the margins; "0$r" for a setting not known.
    if (body.rfind(sq::StatusReplyPrefix, 0) == 0) {
        answers_.statusReports = true;
        const std::string setting = body.substr(std::char_traits<char>::length(sq::StatusReplyPrefix));
        const std::string margins = setting.substr(0, setting.empty() ? 0 : setting.size() - 1);
        if (setting.ends_with(sq::LeftRightMarginsFinal))
            answers_.leftRightMargins = margins;
        else if (setting.ends_with(sq::TopBottomMarginsFinal))
            answers_.topBottomMargins = margins;
        else
            for (const char* form : sq::DirectColourEchoes)
                if (body.find(form) != std::string::npos) answers_.directColour = true;
    }
    if (body.rfind(sq::InvalidStatusReplyPrefix, 0) == 0) answers_.statusReports = true;
    // XTGETTCAP: "1+r" for a capability the terminal has.
    if (body.rfind(sq::CapabilityReplyPrefix, 0) == 0) answers_.directColour = true;
    // XTVERSION: ">|" and the terminal's name and version.
    if (body.rfind(sq::VersionReplyPrefix, 0) == 0) answers_.terminalVersion = body.substr(2);
}

void ProbeReplyReader::OperatingSystemCommand(const std::string& body) {
    if (body.rfind(sq::PaletteReplyPrefix, 0) != 0) return;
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

ProbeOutcome ProbeTerminal(const TerminalDevice& device, bool strings) {
    ProbeOutcome outcome;
    ProbeReplyReader& reader = outcome.replies;
    device.Write(ProbeQueries(strings));
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    outcome.lateRepliesEnd = start + std::chrono::milliseconds(LateRepliesMs);
    const auto last = start + std::chrono::milliseconds(ProbeLongestMs);
    auto deadline = start + std::chrono::milliseconds(ProbeWaitMs);
    while (!reader.Complete()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(deadline, last) - Clock::now()).count();
        if (left <= 0) break;
        if (!device.WaitForInput(static_cast<int>(left))) continue;
        std::uint8_t buffer[1024];
        const std::size_t count = device.ReadAvailable(buffer, sizeof buffer);
        reader.Feed(buffer, count, outcome.typedAhead);
        KeepNewestKeys(outcome.typedAhead, TypedAheadLimit);
        // Replies still coming over a slow link: the wait goes on from here.
        if (count > 0) deadline = Clock::now() + std::chrono::milliseconds(ProbeWaitMs);
    }
    // What the reader still holds may begin a late reply: the host goes on
    // reading with it.
    return outcome;
}

}  // namespace terminal
