/*
 * Builds the notice as one string of escape sequences and leaves the writing to the caller. The
 * text sits between the synchronized output markers (mode 2026), so a terminal that knows them
 * shows it in one step. Rows and columns count from 0 here, and AppendCentred adds the 1 that
 * cursor addressing needs.
 */
#include "terminal/size_notice.h"

#include <algorithm>

namespace terminal {

namespace {

void AppendCentred(std::string& out, const std::string& line, int row, TerminalSize size) {
    const std::string shown = line.substr(0, static_cast<std::size_t>(size.columns));
    // With 60 columns the 18 characters of "Terminal too small" start at (60 - 18) / 2 = 21, sent
    // as 22.
    const int column = (size.columns - static_cast<int>(shown.size())) / 2;
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H" + shown;
}

// The window-size request in the form a user types at the shell.
std::string HowToGetTheSize() {
    return "resize the window, or: printf '\\033[8;" + std::to_string(NeededSize.rows) + ";" +
           std::to_string(NeededSize.columns) + "t'";
}

std::string SizeLine(TerminalSize size) {
    return "needs " + std::to_string(NeededSize.columns) + "x" + std::to_string(NeededSize.rows) + ", has " +
           std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

}  // namespace

bool TooSmall(TerminalSize size) { return size.columns < NeededSize.columns || size.rows < NeededSize.rows; }

std::string SizeNoticeBytes(TerminalSize size) {
    std::string out = "\x1b[?2026h\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    // 20 rows give top 8. A single row gives -1, which max raises to 0.
    const int top = std::max(0, (size.rows - 3) / 2);
    AppendCentred(out, "Terminal too small", top, size);
    if (size.rows > 1) AppendCentred(out, SizeLine(size), top + 1, size);
    if (size.rows > 2) AppendCentred(out, HowToGetTheSize(), top + 2, size);
    out += "\x1b[?2026l";
    return out;
}

}  // namespace terminal
