// Turns frames of the modelled screen into terminal output. It remembers
// what the terminal shows, so that each frame sends only what changed:
// cells that differ, colours only when they change, short cursor moves,
// and a horizontal pan as a shift of each row plus the cells it uncovers.
#pragma once

#include <array>
#include <string>

#include "terminal/output/frame.h"
#include "terminal/output/pan_detection.h"
#include "terminal/output/pen.h"
#include "terminal/probe/colour_depth.h"

namespace terminal {

class Renderer {
public:
    explicit Renderer(ColourDepth depth);

    // The terminal's size; the frame is drawn at its top-left, clipped to
    // it. Forgets what the terminal shows.
    void SetTerminalSize(int columns, int rows);

    // The next Render repaints the whole terminal: after the terminal was
    // cleared, resized or handed to another program.
    void Invalidate() { valid_ = false; }

    // The terminal's left and right margins are set to the frame's columns
    // (or given back): a row's shift then stays inside them, and a write in
    // the frame's last column leaves the cursor there. Setting the margins
    // moves the cursor home, so where it stands is forgotten.
    void SetFrameMargins(bool set);

    // The bytes that bring the terminal from what it shows to frame, in one
    // synchronized update; empty when it already shows frame.
    std::string Render(const Frame& frame);

private:
    // What the terminal shows and where its cursor and pen stand.
    struct Screen {
        std::array<ShownCell, FrameColumns * FrameRows> cells;
        Pen pen;
        bool penKnown = false;
        int cursorRow = -1;
        int cursorColumn = -1;
    };

    // What painting one row changes: that row's cells, the pen, the cursor.
    struct RowState {
        std::array<ShownCell, FrameColumns> cells;
        Pen pen;
        bool penKnown;
        int cursorRow, cursorColumn;
    };
    RowState SaveRow(int row) const;
    // Cells of the row that differ from what the terminal shows moved by shift.
    int CellsToWrite(const Frame& frame, int row, int shift) const;
    void LoadRow(int row, const RowState& state);

    void Repaint(std::string& out);
    void PaintRow(const Frame& frame, int row, std::string& out);
    // A row after a pan: shifted and then painted, or painted as it is,
    // whichever sends fewer bytes.
    void PaintRowShiftedOrNot(const Frame& frame, int row, int shift, std::string& out);
    // A pan on a terminal wider than the frame without margins: the shifts
    // of all rows that take one, then the uncovered cells, so that keeping
    // the columns past the frame blank costs colour changes once a frame,
    // not on every row.
    void PaintPanPastTheFrame(const Frame& frame, int shift, std::string& out);
    // Whether shifting the row leaves so much less to paint that it pays for
    // the shift's own bytes (about shiftBytes).
    bool ShiftPays(const Frame& frame, int row, int shift, std::size_t shiftBytes);
    void ShiftRow(int row, int shift, std::string& out);
    // What the terminal shows after the row's shift.
    void ShiftCells(int row, int shift);
    // The column after the last the terminal writes in on a row: its right
    // margin.
    int RightEdge() const { return frameMargins_ ? width_ : terminalColumns_; }
    void MoveTo(int row, int column, std::string& out);
    void SetPen(const Pen& pen, std::string& out);
    // The pen that draws the cell, changing the least of the present one.
    Pen PenForCell(CellWord cell) const;
    // The cursor's column after a write at the terminal's last column.
    static constexpr int AtRightMargin = -2;
    void PutCell(int row, int column, CellWord cell, std::string& out);
    // Rewrites the unchanged cells between the cursor and column when that is
    // shorter than moving over them; true when it did.
    bool RewriteGap(const Frame& frame, int row, int column, std::string& out);

    ColourDepth depth_;
    int terminalColumns_ = FrameColumns;
    int terminalRows_ = FrameRows;
    int width_ = FrameColumns;  // frame columns that fit on the terminal
    int height_ = FrameRows;    // frame rows that fit on the terminal
    bool valid_ = false;
    bool frameMargins_ = false;  // left and right margins on the frame's columns
    bool cursorVisible_ = true;  // as the terminal shows it; unknown counts as visible
    bool blinking_ = true;       // what bit 7 of the shown cells means
    Screen screen_;
};

}  // namespace terminal
