/*
 * Answers --help and --version, otherwise runs the tool's body on the arguments and turns
 * exceptions into a message on standard error and an exit status. RunTool drives this; when the
 * body throws UsageError, UsageOf picks from the synopsis the lines of the command that was typed.
 * WholeNumber and WidthOption parse option values, and Printable escapes exception text before it
 * is shown.
 */
#include "tools/common/command_line.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "tools/common/art_limits.h"
#include "tools/common/utf8.h"

#ifndef STRIP_VERSION
#define STRIP_VERSION "0"
#endif

namespace art {

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    static const char* Hex = "0123456789abcdef";
    out += "\\x";
    out.push_back(Hex[byte >> 4]);
    out.push_back(Hex[byte & 15]);
}

// The usage lines of the command the arguments name. Each synopsis entry
// has the tool's name in column 8 (after "usage: " or blanks) and its
// command as the first word after the name that is no [option]; a line
// indented further goes on with the entry. The whole synopsis when the
// arguments name no command.
std::string UsageOf(const ToolDescription& tool, const std::vector<std::string>& args) {
    constexpr std::size_t Column = 7;
    struct Entry {
        std::string command, lines;
    };
    std::vector<Entry> entries;
    const std::string name = std::string(tool.name) + " ";
    std::string_view rest = tool.synopsis;
    while (!rest.empty()) {
        const std::size_t lineEnd = rest.find('\n');
        const std::string_view line = rest.substr(0, lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1);
        rest.remove_prefix(line.size());
        // The length test comes first because substr throws when its start lies past the end, as
        // it would on a very short line.
        if (line.size() > Column && line.substr(Column, name.size()) == name) {
            std::string_view words = line.substr(Column + name.size());
            std::string_view word;
            // Skips bracketed options: after the tool's name, "[-q] import FILE" gives "[-q]",
            // then "import". At the end of the line the word is empty, which also stops the loop.
            do {
                words.remove_prefix(std::min(words.find_first_not_of(' '), words.size()));
                word = words.substr(0, std::min(words.find_first_of(" \n"), words.size()));
                words.remove_prefix(word.size());
            } while (!word.empty() && word[0] == '[');
            entries.push_back({std::string(word), std::string(line)});
        } else if (!entries.empty()) {
            entries.back().lines += line;
        }
    }
    // Arguments are tried in the order typed, so the first one equal to a command decides. Cutting
    // seven characters drops the entry's own "usage: " or blanks, so an entry from the middle of
    // the synopsis reads like the first.
    for (const std::string& arg : args)
        for (const Entry& entry : entries)
            if (!entry.command.empty() && entry.command[0] != '-' && arg == entry.command)
                return "usage: " + entry.lines.substr(Column);
    return tool.synopsis;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                AppendEscaped(out, byte);
            else
                out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        // One UTF-8 sequence at most four bytes long; a C1 control (U+0080-U+009F) or a bad sequence is escaped byte by
        // byte.
        std::size_t length = 1;
        while (length < 4 && i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        std::optional<std::u32string> decoded;
        // Longest first, so a stray continuation byte does not spoil the character before it: C3
        // A9 80 fails at three bytes, passes at two as U+00E9, and 80 is escaped on the next
        // round.
        for (std::size_t take = length; take >= 2 && !decoded; --take) {
            decoded = DecodeUtf8(text.substr(i, take));
            if (decoded && decoded->size() == 1 && (*decoded)[0] > 0x9F) {
                out.append(text.substr(i, take));
                i += take;
                break;
            }
            // Cleared so that a decoded C1 control counts as a failure below: C2 85 decodes to
            // U+0085 and comes out as \xc2\x85.
            decoded.reset();
        }
        if (!decoded) {
            AppendEscaped(out, byte);
            ++i;
        }
    }
    return out;
}

std::optional<long> WholeNumber(std::string_view text, long least, long most) {
    // Eighteen digits stay below 10^18, so the sum cannot overflow a 64-bit long before the range
    // is checked. Leading zeros count towards the eighteen.
    if (text.empty() || text.size() > 18) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most) return std::nullopt;
    return value;
}

int WidthOption(const std::string& value) {
    const auto width = WholeNumber(value, 2, MaxArtWidth);
    if (!width || *width % 2 != 0)
        throw UsageError("--width must be an even whole number from 2 to " + std::to_string(MaxArtWidth) + ", not '" +
                         value + "'");
    return static_cast<int>(*width);
}

int RunTool(const ToolDescription& tool, int argc, char** argv,
            const std::function<int(std::vector<std::string>&)>& body) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::vector<std::string> given = args;  // the body may take options out of args
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(tool.synopsis, stdout);
        std::fputs(tool.details, stdout);
        // Output may be buffered, so a full disk can show only at the flush; testing it keeps the
        // status from claiming success.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (!args.empty() && args[0] == "--version") {
        std::printf("%s %s\n", tool.name, STRIP_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // UsageError and bad_alloc both derive from std::exception, so their handlers must come before
    // the general one.
    try {
        return body(args);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s: %s\n%s(%s --help tells more)\n", tool.name, Printable(error.what()).c_str(),
                     UsageOf(tool, given).c_str(), tool.name);
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", tool.name);
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", Printable(error.what()).c_str());
        return 1;
    }
}

}  // namespace art
