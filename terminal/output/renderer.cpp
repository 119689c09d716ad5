#include "terminal/output/renderer.h"

#include <algorithm>
#include <vector>

#include "codepage/cp437_glyphs.h"
#include "terminal/output/cursor_moves.h"
#include "terminal/output/scroll_detection.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

namespace sq = sequences;
using sq::BeginUpdate;
using sq::EndUpdate;
using sq::HideCursor;
using sq::ShowCursor;

std::size_t Index(int row, int column) { return static_cast<std::size_t>(row * FrameColumns + column); }

std::string Csi(int count, char final) { return sq::CountedSequence(count, final); }

// No foreground shows on a blank, so blanks that differ only in foreground
// and blink look alike: they are kept with the background alone (bit 7 with
// it while blink is off), and need no rewrite when only those differ.
Frame WithBlanksAlike(const Frame& frame) {
    Frame alike = frame;
    const std::uint8_t background = frame.blinking ? 0x70 : 0xF0;
    for (CellWord& cell : alike.cells)
        if (BlankCharacter(CharacterOf(cell))) cell = MakeCell(CharacterOf(cell), AttributeOf(cell) & background);
    return alike;
}

}  // namespace

Renderer::Renderer(ColourDepth depth) : depth_(depth) { screen_.cells.fill(UnknownCell); }

void Renderer::SetTerminalSize(int columns, int rows) {
    terminalColumns_ = std::max(columns, 1);
    terminalRows_ = std::max(rows, 1);
    width_ = std::min(terminalColumns_, FrameColumns);
    height_ = std::min(terminalRows_, FrameRows);
    valid_ = false;
}

void Renderer::SetFrameMargins(bool set) {
    frameMargins_ = set;
    rightMargin_ = FrameColumns;
    screen_.cursorRow = UnknownPosition;
    screen_.cursorColumn = UnknownPosition;
}

void Renderer::SetFrameRegion(bool set) {
    frameRegion_ = set;
    screen_.cursorRow = UnknownPosition;
    screen_.cursorColumn = UnknownPosition;
}

std::string Renderer::Render(const Frame& given, bool placeHiddenCursor) {
    const Frame frame = WithBlanksAlike(given);
    if (frame.blinking != blinking_) {
        // Bit 7 now means the other thing: the cells that have it must be
        // written again.
        for (ShownCell& cell : screen_.cells)
            if (cell != UnknownCell && (cell & 0x8000) != 0) cell = UnknownCell;
        blinking_ = frame.blinking;
    }
    std::string body;
    const bool repainting = !valid_;
    if (repainting) Repaint(body);

    bool cellsDiffer = false;
    for (int row = 0; row < height_ && !cellsDiffer; ++row)
        for (int column = 0; column < width_; ++column)
            if (screen_.cells[Index(row, column)] != frame.At(row, column)) {
                cellsDiffer = true;
                break;
            }

    if (cellsDiffer) {
        const int rows =
            RegionIsTheFrames() ? DetectScroll(screen_.cells, frame.cells, FrameColumns, width_, height_) : 0;
        const int shift = rows != 0 ? 0 : DetectPan(screen_.cells, frame.cells, FrameColumns, width_, height_);
        if (rows != 0)
            PaintScrolledOrNot(frame, rows, body);
        else if (shift == 0)
            PaintRows(frame, body);
        else if (frameMargins_)
            PaintPanWithMargins(frame, shift, body);
        else if (RightEdge() > FrameColumns)
            PaintPanPastTheFrame(frame, shift, body);
        else
            PaintPanWithinTheMargin(frame, shift, body);
    }

    const bool cursorWanted = frame.cursorShown && frame.cursorRow < height_ && frame.cursorColumn < width_;
    const int cursorRow = std::min(frame.cursorRow, height_ - 1);
    const int cursorColumn = std::min(frame.cursorColumn, width_ - 1);
    // A hidden cursor can stay wherever the drawing left it.
    if (cursorWanted || placeHiddenCursor) MoveTo(cursorRow, cursorColumn, body);
    if (body.empty() && cursorWanted == cursorVisible_) return {};

    std::string out = BeginUpdate;
    if (cursorVisible_ && (repainting || cellsDiffer)) {
        out += HideCursor;
        cursorVisible_ = false;
    }
    out += body;
    if (cursorWanted != cursorVisible_) {
        out += cursorWanted ? ShowCursor : HideCursor;
        cursorVisible_ = cursorWanted;
    }
    out += EndUpdate;
    return out;
}

int Renderer::CellsToWrite(const Frame& frame, int row, int shift) const {
    int count = 0;
    for (int column = 0; column < width_; ++column) {
        const int from = column + shift;
        count += from < 0 || from >= width_ || screen_.cells[Index(row, from)] != frame.At(row, column);
    }
    return count;
}

void Renderer::PaintRowShiftedOrNot(const Frame& frame, int row, int shift, std::string& out) {
    const int plainWrites = CellsToWrite(frame, row, 0);
    if (plainWrites == 0) return;
    // Where the shift leaves far fewer cells to write, it is the cheaper way.
    if (CellsToWrite(frame, row, shift) + 8 < plainWrites) {
        ShiftRow(row, shift, out);
        PaintRow(frame, row, out);
        return;
    }
    // Otherwise both ways are tried and the shorter one kept.
    const RowState before = SaveRow(row);
    std::string plainBytes;
    PaintRow(frame, row, plainBytes);
    const RowState plain = SaveRow(row);
    LoadRow(row, before);
    std::string shiftedBytes;
    ShiftRow(row, shift, shiftedBytes);
    PaintRow(frame, row, shiftedBytes);
    if (shiftedBytes.size() < plainBytes.size()) {
        out += shiftedBytes;
    } else {
        LoadRow(row, plain);
        out += plainBytes;
    }
}

void Renderer::PaintPanWithinTheMargin(const Frame& frame, int shift, std::string& out) {
    const Screen before = screen_;
    std::string rowByRow;
    for (int row = 0; row < height_; ++row) PaintRowShiftedOrNot(frame, row, shift, rowByRow);
    const Screen afterRowByRow = screen_;
    screen_ = before;
    // A shift's bytes when the rows are shifted one after the other: the
    // line feed to the next row's start and the shift.
    const std::size_t shiftBytes =
        Csi(std::abs(shift), shift > 0 ? sq::DeleteCharactersFinal : sq::InsertCharactersFinal).size() + 1;
    std::array<bool, FrameRows> shifted{};
    for (int row = 0; row < height_; ++row)
        shifted[static_cast<std::size_t>(row)] = ShiftPays(frame, row, shift, shiftBytes);
    std::string shiftsFirst;
    for (int row = 0; row < height_; ++row)
        if (shifted[static_cast<std::size_t>(row)]) ShiftRow(row, shift, shiftsFirst);
    PaintRows(frame, shiftsFirst);
    if (shiftsFirst.size() < rowByRow.size()) {
        out += shiftsFirst;
    } else {
        screen_ = afterRowByRow;
        out += rowByRow;
    }
}

void Renderer::PaintPanWithMargins(const Frame& frame, int shift, std::string& out) {
    const Screen before = screen_;
    const int margin = rightMargin_;
    std::string within;
    SetRightMargin(FrameColumns, within);
    PaintPanWithinTheMargin(frame, shift, within);
    const Screen afterWithin = screen_;
    screen_ = before;
    rightMargin_ = margin;
    std::string past;
    SetRightMargin(FrameColumns + 1, past);
    PaintPanPastTheFrame(frame, shift, past);
    if (past.size() < within.size()) {
        out += past;
    } else {
        screen_ = afterWithin;
        rightMargin_ = FrameColumns;
        out += within;
    }
}

void Renderer::SetRightMargin(int column, std::string& out) {
    if (rightMargin_ == column) return;
    out += sq::LeftRightMargins(1, column);
    rightMargin_ = column;
    screen_.cursorRow = UnknownPosition;
    screen_.cursorColumn = UnknownPosition;
}

void Renderer::PaintScrolledOrNot(const Frame& frame, int rows, std::string& out) {
    const Screen before = screen_;
    std::string plain;
    PaintRows(frame, plain);
    const Screen painted = screen_;
    screen_ = before;
    std::string scrolled;
    ScrollFrameRows(rows, scrolled);
    PaintRows(frame, scrolled);
    if (scrolled.size() < plain.size()) {
        out += scrolled;
    } else {
        screen_ = painted;
        out += plain;
    }
}

void Renderer::ScrollFrameRows(int rows, std::string& out) {
    // The rows that come in are blanks in the pen's background (or the
    // terminal's): past the frame's columns, where the region reaches
    // without margins, they must be in the terminal's own colours.
    if (RightEdge() > FrameColumns) SetPen(TerminalBackgroundPen(), out);
    const int count = std::abs(rows);
    if (rows > 0) {
        MoveTo(height_ - 1, 0, out);
        out.append(static_cast<std::size_t>(count), sq::LineFeed);
    } else {
        MoveTo(0, 0, out);
        for (int row = 0; row < count; ++row) out += sq::ReverseIndex;
    }
    ShownCell* cells = screen_.cells.data();
    const std::size_t moved = static_cast<std::size_t>((height_ - count) * FrameColumns);
    const std::size_t uncovered = static_cast<std::size_t>(count * FrameColumns);
    if (rows > 0) {
        std::copy(cells + uncovered, cells + uncovered + moved, cells);
        std::fill(cells + moved, cells + moved + uncovered, UnknownCell);
    } else {
        std::copy_backward(cells, cells + moved, cells + moved + uncovered);
        std::fill(cells, cells + uncovered, UnknownCell);
    }
}

void Renderer::PaintPanPastTheFrame(const Frame& frame, int shift, std::string& out) {
    const int count = std::abs(shift);
    // A shift's bytes: the move to the row's start and the shift; after an
    // insertion, the move past the frame and the erase there besides.
    const std::size_t shiftBytes = Csi(count, sq::InsertCharactersFinal).size() + (shift < 0 ? 5 : 1);
    std::array<bool, FrameRows> shifted{};
    bool anyShifted = false;
    for (int row = 0; row < height_; ++row) {
        shifted[static_cast<std::size_t>(row)] = ShiftPays(frame, row, shift, shiftBytes);
        anyShifted = anyShifted || shifted[static_cast<std::size_t>(row)];
    }
    if (shift > 0) {
        // Deleting characters at a row's start moves the row left, and blanks
        // in the pen's background come in at the terminal's right edge, where
        // they must be in the terminal's own colours: all rows are shifted
        // under that one pen, then painted.
        if (anyShifted) SetPen(TerminalBackgroundPen(), out);
        for (int row = 0; row < height_; ++row)
            if (shifted[static_cast<std::size_t>(row)]) {
                MoveTo(row, 0, out);
                out += Csi(count, sq::DeleteCharactersFinal);
                ShiftCells(row, shift);
            }
        PaintRows(frame, out);
        return;
    }
    // Inserting characters at a row's start pushes the frame's last cells
    // past its right edge: once all rows are shifted and painted, those are
    // erased under one pen in the terminal's own colours.
    for (int row = 0; row < height_; ++row) {
        if (shifted[static_cast<std::size_t>(row)]) ShiftRow(row, shift, out);
        PaintRow(frame, row, out);
    }
    if (!anyShifted) return;
    SetPen(TerminalBackgroundPen(), out);
    for (int row = 0; row < height_; ++row)
        if (shifted[static_cast<std::size_t>(row)]) {
            MoveTo(row, FrameColumns, out);
            out += sq::EraseToLineEnd;
        }
}

bool Renderer::ShiftPays(const Frame& frame, int row, int shift, std::size_t shiftBytes) {
    const int plainWrites = CellsToWrite(frame, row, 0);
    const int shiftedWrites = CellsToWrite(frame, row, shift);
    if (plainWrites == 0 || shiftedWrites >= plainWrites) return false;
    if (shiftedWrites + 8 < plainWrites) return true;
    // Close: the row painted both ways from the same place, and compared.
    const RowState before = SaveRow(row);
    std::string plainBytes, shiftedBytes;
    PaintRow(frame, row, plainBytes);
    LoadRow(row, before);
    ShiftCells(row, shift);
    PaintRow(frame, row, shiftedBytes);
    LoadRow(row, before);
    return shiftedBytes.size() + shiftBytes < plainBytes.size();
}

Renderer::RowState Renderer::SaveRow(int row) const {
    RowState state{{}, screen_.pen, screen_.penKnown, screen_.cursorRow, screen_.cursorColumn};
    std::copy_n(&screen_.cells[Index(row, 0)], FrameColumns, state.cells.begin());
    return state;
}

void Renderer::LoadRow(int row, const RowState& state) {
    std::copy(state.cells.begin(), state.cells.end(), &screen_.cells[Index(row, 0)]);
    screen_.pen = state.pen;
    screen_.penKnown = state.penKnown;
    screen_.cursorRow = state.cursorRow;
    screen_.cursorColumn = state.cursorColumn;
}

void Renderer::Repaint(std::string& out) {
    // Blank the whole terminal in its own colours: outside the 80x25 screen
    // it shows nothing.
    out += std::string(sq::ResetAttributes) + sq::CursorHome + sq::EraseScreen;
    screen_.cells.fill(UnknownCell);
    screen_.pen = Pen{};
    screen_.penKnown = true;
    screen_.cursorRow = 0;
    screen_.cursorColumn = 0;
    valid_ = true;
    cursorVisible_ = true;
}

void Renderer::PaintRows(const Frame& frame, std::string& out) {
    // The cells to write, by attribute, each list in reading order.
    std::vector<CellsOfAttribute> lists;
    std::size_t count = 0;
    for (int row = 0; row < height_ && count <= MostCellsReordered; ++row)
        for (int column = 0; column < width_; ++column) {
            const CellWord cell = frame.At(row, column);
            if (screen_.cells[Index(row, column)] == cell) continue;
            auto list = std::find_if(lists.begin(), lists.end(), [cell](const CellsOfAttribute& cells) {
                return cells.attribute == AttributeOf(cell);
            });
            if (list == lists.end()) list = lists.insert(lists.end(), {AttributeOf(cell), {}, 0});
            list->places.push_back({row, column});
            ++count;
        }
    const Screen before = screen_;
    std::string inReadingOrder;
    for (int row = 0; row < height_; ++row) PaintRow(frame, row, inReadingOrder);
    if (count < 2 || count > MostCellsReordered || lists.size() < 2) {
        out += inReadingOrder;
        return;
    }
    const Screen afterReadingOrder = screen_;
    screen_ = before;
    // Each time the next cell that costs the fewest bytes to reach and draw:
    // the first cell left of one attribute.
    std::string reordered, trial;
    for (std::size_t left = count; left > 0; --left) {
        CellsOfAttribute* best = nullptr;
        std::size_t bestBytes = 0;
        for (CellsOfAttribute& cells : lists) {
            if (cells.next == cells.places.size()) continue;
            const auto [row, column] = cells.places[cells.next];
            trial.clear();
            AppendMove(row, column, trial);
            AppendPenChange(trial, screen_.pen, screen_.penKnown, PenForCell(frame.At(row, column)), depth_);
            if (best == nullptr || trial.size() < bestBytes) {
                best = &cells;
                bestBytes = trial.size();
            }
        }
        const auto [row, column] = best->places[best->next++];
        MoveTo(row, column, reordered);
        PutCell(row, column, frame.At(row, column), reordered);
    }
    if (reordered.size() < inReadingOrder.size()) {
        out += reordered;
    } else {
        screen_ = afterReadingOrder;
        out += inReadingOrder;
    }
}

void Renderer::PaintRow(const Frame& frame, int row, std::string& out) {
    for (int column = 0; column < width_; ++column) {
        const CellWord cell = frame.At(row, column);
        if (screen_.cells[Index(row, column)] == cell) continue;
        if (!RewriteGap(frame, row, column, out)) MoveTo(row, column, out);
        PutCell(row, column, cell, out);
    }
}

bool Renderer::RewriteGap(const Frame& frame, int row, int column, std::string& out) {
    if (screen_.cursorRow != row || screen_.cursorColumn < 0 || screen_.cursorColumn >= column || !screen_.penKnown)
        return false;
    std::string move;
    AppendCursorMove(move, screen_.cursorRow, screen_.cursorColumn, row, column);
    std::string gap;
    for (int between = screen_.cursorColumn; between < column; ++between) {
        const CellWord cell = frame.At(row, between);
        if (PenForCell(cell) != screen_.pen) return false;
        gap += codepage::Cp437Glyph(CharacterOf(cell));
        if (gap.size() >= move.size()) return false;
    }
    out += gap;
    screen_.cursorColumn = column;
    return true;
}

void Renderer::ShiftRow(int row, int shift, std::string& out) {
    // Delete characters at the row's start (the row moves left, blanks come
    // in at the right margin) or insert them there (it moves right, and its
    // last cells leave at the right margin).
    MoveTo(row, 0, out);
    out += Csi(std::abs(shift), shift > 0 ? sq::DeleteCharactersFinal : sq::InsertCharactersFinal);
    ShiftCells(row, shift);
}

void Renderer::ShiftCells(int row, int shift) {
    const int count = std::abs(shift);
    ShownCell* cells = &screen_.cells[Index(row, 0)];
    if (shift > 0) {
        std::copy(cells + count, cells + width_, cells);
        std::fill(cells + width_ - count, cells + width_, UnknownCell);
    } else {
        std::copy_backward(cells, cells + width_ - count, cells + width_);
        std::fill(cells, cells + count, UnknownCell);
    }
}

Pen Renderer::PenForCell(CellWord cell) const {
    Pen pen = PenForAttribute(AttributeOf(cell), blinking_);
    // A blank shows only its background: the foreground and blink stay.
    if (BlankCharacter(CharacterOf(cell)) && screen_.penKnown) {
        pen.foreground = screen_.pen.foreground;
        pen.blink = screen_.pen.blink;
    }
    return pen;
}

void Renderer::MoveTo(int row, int column, std::string& out) {
    AppendMove(row, column, out);
    screen_.cursorRow = row;
    screen_.cursorColumn = column;
}

void Renderer::AppendMove(int row, int column, std::string& out) const {
    if (screen_.cursorColumn == AtRightMargin && screen_.cursorRow != UnknownPosition) {
        std::string best = "\r";
        AppendCursorMove(best, screen_.cursorRow, 0, row, column);
        const auto consider = [&best](std::string candidate) {
            if (candidate.size() < best.size()) best = std::move(candidate);
        };
        std::string absolute;
        AppendCursorMove(absolute, UnknownPosition, UnknownPosition, row, column);
        consider(std::move(absolute));
        // At the terminal's own last column every terminal keeps the cursor
        // in that column, waiting to wrap or not, and a move up or down
        // leaves it there, no longer waiting: from there on it moves as from
        // any column. (At a right margin inside the screen some terminals
        // let the cursor pass beyond the margin.)
        if (RightEdge() == terminalColumns_ && row != screen_.cursorRow) {
            std::string vertical;
            AppendCursorMove(vertical, screen_.cursorRow, RightEdge() - 1, row, column);
            consider(std::move(vertical));
        }
        out += best;
    } else {
        AppendCursorMove(out, screen_.cursorRow, screen_.cursorColumn, row, column);
    }
}

void Renderer::SetPen(const Pen& pen, std::string& out) {
    AppendPenChange(out, screen_.pen, screen_.penKnown, pen, depth_);
    screen_.pen = pen;
    screen_.penKnown = true;
}

void Renderer::PutCell(int row, int column, CellWord cell, std::string& out) {
    SetPen(PenForCell(cell), out);
    out += codepage::Cp437Glyph(CharacterOf(cell));
    screen_.cells[Index(row, column)] = cell;
    // At the terminal's last column (its right margin) the cursor stays
    // (line wrap is off) or waits to wrap: on the same row, where a carriage
    // return finds column 0.
    if (column + 1 >= RightEdge()) {
        screen_.cursorColumn = AtRightMargin;
    } else {
        screen_.cursorColumn = column + 1;
    }
}

}  // namespace terminal
