// Tall art for the benches' vertical sweeps (the programs' seven pages one
// below the other, 80x175 cells), its 80x25 views, and the byte floor of a
// one-row scroll: the frame's synchronized-update bracket, the region's
// scroll (the move to the row it uncovers, a line feed at the bottom or a
// reverse index at the top) and that row's cells with their colour changes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "codepage/cp437_glyphs.h"
#include "programs/strip240/page_records.h"
#include "programs/strip280/page_records.h"
#include "terminal/output/cursor_moves.h"
#include "terminal/output/frame.h"
#include "terminal/output/pen.h"
#include "viewer/page_format.h"

namespace bench {

// The bracket around every frame: begin and end of a synchronized update.
inline constexpr const char* SynchronizedUpdate = "\x1b[?2026h\x1b[?2026l";

// One cell with the colour change it needs from `pen` (only the background
// for a blank).
inline void AppendCell(std::string& out, terminal::Pen& pen, terminal::CellWord cell, terminal::ColourDepth depth) {
    terminal::Pen wanted = terminal::PenForAttribute(terminal::AttributeOf(cell));
    if (terminal::BlankCharacter(terminal::CharacterOf(cell))) {
        wanted.foreground = pen.foreground;
        wanted.blink = pen.blink;
    }
    terminal::AppendPenChange(out, pen, true, wanted, depth);
    pen = wanted;
    out += codepage::Cp437Glyph(terminal::CharacterOf(cell));
}

// The cells of a row from the default pen on, with their colour changes.
inline std::size_t CellBytes(const terminal::Frame& frame, int row, terminal::ColourDepth depth) {
    std::string out;
    terminal::Pen pen;
    for (int column = 0; column < terminal::FrameColumns; ++column) AppendCell(out, pen, frame.At(row, column), depth);
    return out.size();
}

// The floor of a scroll by one row, down (the view moves down, the rows
// up) or up.
inline std::size_t ScrollFloorBytes(const terminal::Frame& after, bool down, terminal::ColourDepth depth) {
    std::string scroll;
    terminal::AppendCursorMove(scroll, terminal::UnknownPosition, terminal::UnknownPosition,
                               down ? terminal::FrameRows - 1 : 0, 0);
    scroll += down ? "\n" : "\x1bM";
    return std::char_traits<char>::length(SynchronizedUpdate) + scroll.size() +
           CellBytes(after, down ? terminal::FrameRows - 1 : 0, depth);
}

struct TallArt {
    int rows = 0;
    std::vector<terminal::CellWord> cells;  // 80 a row
};

// The pages of both programs one below the other.
inline TallArt ProgramPagesStacked() {
    TallArt art;
    for (auto [records, count] :
         {std::pair{Strip280PageRecords, Strip280PageCount}, std::pair{Strip240PageRecords, Strip240PageCount}})
        for (int page = 0; page < count; ++page) {
            const std::uint8_t* cells = records + page * viewer::PageRecordBytes + viewer::PageHeaderBytes;
            for (int at = 0; at < viewer::PageWidth * viewer::PageDepth; ++at)
                art.cells.push_back(terminal::MakeCell(cells[2 * at], cells[2 * at + 1]));
            art.rows += viewer::PageDepth;
        }
    return art;
}

// The 80x25 view from rowOffset down, the cursor hidden as the programs keep it.
inline terminal::Frame ViewOfTallArt(const TallArt& art, int rowOffset) {
    terminal::Frame frame;
    frame.cursorShown = false;
    std::copy_n(art.cells.begin() + rowOffset * terminal::FrameColumns, frame.cells.size(), frame.cells.begin());
    return frame;
}

}  // namespace bench
