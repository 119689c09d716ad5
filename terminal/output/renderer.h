// Turns frames of the modelled screen into terminal output. It remembers
// what the terminal shows, so that each frame sends only what changed:
// cells that differ, colours only when they change, short cursor moves, a
// horizontal pan as a shift of each row plus the cells it uncovers, and a
// vertical scroll as a scroll of the frame's rows plus the rows it uncovers.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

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
    // (or given back): a row's shift then stays inside them. Setting the
    // margins moves the cursor home, so where it stands is forgotten. While
    // they are set, the renderer moves the right margin one column past the
    // frame and back as a pan needs.
    void SetFrameMargins(bool set);

    // The terminal's scrolling region is set to the frame's rows (or given
    // back): a scroll of the frame's rows then leaves the rows below alone.
    // On a terminal of exactly the frame's rows the whole screen is that
    // region already. Setting it moves the cursor home.
    void SetFrameRegion(bool set);

    // The bytes that bring the terminal from what it shows to frame, in one
    // synchronized update; empty when it already shows frame. A hidden
    // cursor is left where the drawing ends, unless placeHiddenCursor (the
    // last frame, after which the terminal's cursor shows where the
    // modelled one is).
    std::string Render(const Frame& frame, bool placeHiddenCursor = false);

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
    // Every row: in reading order, or, where few cells change, cell by cell
    // in the order that changes colours the least (each time the cell that
    // costs the fewest bytes to reach and draw), whichever sends fewer bytes.
    void PaintRows(const Frame& frame, std::string& out);
    struct CellsOfAttribute {
        std::uint8_t attribute;
        std::vector<std::pair<int, int>> places;  // row and column, in reading order
        std::size_t next;                         // the first not yet drawn
    };
    // Past this many changed cells a frame is drawn in reading order only.
    static constexpr std::size_t MostCellsReordered = 64;
    // A pan within the terminal's right margin (the frame's, or an 80-column
    // terminal's edge): row by row, each row shifted and then painted, or
    // all rows shifted first and the uncovered cells painted after, column
    // by column, whichever sends fewer bytes.
    void PaintPanWithinTheMargin(const Frame& frame, int shift, std::string& out);
    // A pan with margins: within the frame's columns, or with the right
    // margin one column past them as a pan past the frame (a right margin
    // just past the last column written leaves the cursor where it is
    // known), whichever sends fewer bytes, the margin's move included.
    void PaintPanWithMargins(const Frame& frame, int shift, std::string& out);
    // Moves the right margin to column (counted from 1) where it is not.
    void SetRightMargin(int column, std::string& out);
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
    // A vertical scroll of the frame's rows: the rows scrolled and the
    // uncovered ones painted, or all rows painted as they are, whichever
    // sends fewer bytes.
    void PaintScrolledOrNot(const Frame& frame, int rows, std::string& out);
    // Scrolls the frame's rows: up by rows (down by -rows), with line feeds
    // at its bottom row or reverse indexes at its top.
    void ScrollFrameRows(int rows, std::string& out);
    // Whether a scroll of the terminal's region scrolls the frame's rows and
    // no others.
    bool RegionIsTheFrames() const { return frameRegion_ || terminalRows_ == FrameRows; }
    // The present pen with the terminal's own background: blanks that come
    // in past the frame's columns must be in the terminal's colours.
    Pen TerminalBackgroundPen() const { return Pen{screen_.pen.foreground, DefaultColour, screen_.pen.blink}; }
    void ShiftRow(int row, int shift, std::string& out);
    // What the terminal shows after the row's shift.
    void ShiftCells(int row, int shift);
    // The column after the last the terminal writes in on a row: its right
    // margin.
    int RightEdge() const { return frameMargins_ ? rightMargin_ : terminalColumns_; }
    void MoveTo(int row, int column, std::string& out);
    // The bytes of MoveTo, without moving.
    void AppendMove(int row, int column, std::string& out) const;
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
    bool frameMargins_ = false;       // left and right margins on the frame's columns
    int rightMargin_ = FrameColumns;  // while they are set: the right margin, from 1
    bool frameRegion_ = false;        // the scrolling region on the frame's rows
    bool cursorVisible_ = true;       // as the terminal shows it; unknown counts as visible
    bool blinking_ = true;            // what bit 7 of the shown cells means
    Screen screen_;
};

}  // namespace terminal
