// What the two tools share on the command line: --help and --version, usage
// errors (status 2), whole numbers, and messages that are safe to show in a
// terminal.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// A command line the tool cannot take: usage goes to standard error, status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// The text with every control character (C0, DEL, C1) and every byte that
// is not UTF-8 written as \xHH, so a message cannot steer the terminal.
std::string Printable(std::string_view text);

// The whole of `text` as a decimal number from `least` to `most`, or nothing
// ("12abc", "", "+1", "2147483648" with most 200 are nothing).
std::optional<long> WholeNumber(std::string_view text, long least, long most);

// The value of --width: an even whole number from 2 to the tools' widest
// art; throws UsageError naming the option and the value otherwise.
int WidthOption(const std::string& value);

struct ToolDescription {
    const char* name;      // "artc"
    const char* synopsis;  // the usage lines, each ending in a line end
    const char* details;   // what --help adds after them
};

// Runs `body` with the arguments after the tool's name, after answering
// --help (synopsis and details on standard output, status 0) and
// --version. A UsageError prints its message and the usage of the command
// the arguments name (the whole synopsis when they name none) on standard
// error with status 2; any other error prints its message, escaped, with
// status 1.
int RunTool(const ToolDescription& tool, int argc, char** argv,
            const std::function<int(std::vector<std::string>&)>& body);

}  // namespace art
