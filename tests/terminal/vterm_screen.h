// A real terminal emulator (libvterm) that the renderer's output is fed
// into, what it then shows in each cell, and whether that is a frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/output/frame.h"
#include "terminal/probe/colour_depth.h"

struct VTerm;
struct VTermScreen;

struct SeenCell {
    char32_t character = 0;        // 0 for a cell never written
    std::uint32_t foreground = 0;  // 0xRRGGBB
    std::uint32_t background = 0;
    int foregroundEntry = -1;  // palette entry when the colour was given as one
    int backgroundEntry = -1;
    bool defaultBackground = false;
    bool blink = false;
};

class VtermScreen {
public:
    VtermScreen(int columns, int rows);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void Feed(std::string_view bytes);
    // From now on the emulator acts as a terminal that reports the left and
    // right margin mode but does not keep the margins: it drops every
    // request to set the mode.
    void IgnoreMarginMode() { ignoreMarginMode_ = true; }
    // Sets palette entries 0-15 (ANSI order) to the VGA colours, as a
    // terminal themed after the PC would.
    void UseVgaAnsiPalette();

    SeenCell Cell(int row, int column) const;
    int CursorRow() const;
    int CursorColumn() const;
    bool CursorVisible() const { return cursorVisible_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

private:
    static int SetTerminalProperty(int property, void* value, void* user);
    VTerm* vterm_;
    VTermScreen* screen_;
    int columns_, rows_;
    bool cursorVisible_ = true;
    bool ignoreMarginMode_ = false;
};

// Why the emulator's cell differs from the frame's ("" when it does not):
// inside the 80x25 screen the character, colours and blink as the colour
// depth shows them; outside it nothing but blanks in the terminal's own
// colours.
std::string CellMismatch(const VtermScreen& screen, int row, int column, const terminal::Frame& frame,
                         terminal::ColourDepth depth);
// Every cell of the emulator and its cursor against the frame; the first
// mismatches listed.
::testing::AssertionResult ShowsFrame(const VtermScreen& screen, const terminal::Frame& frame,
                                      terminal::ColourDepth depth);
