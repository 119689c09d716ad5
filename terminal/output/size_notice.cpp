#include "terminal/output/size_notice.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "terminal/sequences.h"

namespace terminal {

namespace {

void AppendCentred(std::string& out, const std::string& line, int row, TerminalSize size) {
    const std::string shown = line.substr(0, static_cast<std::size_t>(size.columns));
    const int column = (size.columns - static_cast<int>(shown.size())) / 2;
    out += sequences::CursorRowColumn(row + 1, column + 1) + shown;
}

// How to get the size: the window-size request in the form a user types at
// the shell; for xterm, which ignores the request unless allowed, the
// command line that starts it at that size or allows the request.
std::vector<std::string> HowToGetTheSize(bool xterm) {
    const std::string rows = std::to_string(NeededSize.rows), columns = std::to_string(NeededSize.columns);
    if (xterm)
        return {"resize the window, or start it with: xterm -geometry " + columns + "x" + rows,
                "or allow the size request: xterm -xrm 'XTerm*allowWindowOps: true'"};
    return {"resize the window, or: printf '\\033[8;" + rows + ";" + columns + "t'"};
}

std::string SizeLine(TerminalSize size) {
    return "needs " + std::to_string(NeededSize.columns) + "x" + std::to_string(NeededSize.rows) + ", has " +
           std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

}  // namespace

bool TooSmall(TerminalSize size) { return size.columns < NeededSize.columns || size.rows < NeededSize.rows; }

std::string SizeNoticeBytes(TerminalSize size, bool xterm) {
    std::vector<std::string> lines = {"Terminal too small", SizeLine(size)};
    for (std::string& line : HowToGetTheSize(xterm)) lines.push_back(std::move(line));
    lines.push_back("Esc leaves");
    const int shown = std::min(static_cast<int>(lines.size()), std::max(size.rows, 1));
    std::string out = std::string(sequences::BeginUpdate) + sequences::ResetAttributes + sequences::HideCursor +
                      sequences::CursorHome + sequences::EraseScreen;
    const int top = std::max(0, (size.rows - shown) / 2);
    for (int line = 0; line < shown; ++line)
        AppendCentred(out, lines[static_cast<std::size_t>(line)], top + line, size);
    out += sequences::EndUpdate;
    return out;
}

}  // namespace terminal
