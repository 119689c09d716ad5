// Bytes and time the renderer spends on each program: a full sweep of the
// strip (from the left end to the right end and back, one key at a time)
// against a full repaint and against the byte floor of a pan, at each colour
// depth, on an 80x25 terminal and on larger ones (120x40, 200x60), these
// with and without left and right margins on the frame's columns. The
// programs run on the modelled PC as in the terminal; a scripted keyboard
// presses the keys.
//
// The "floor" of one pan step is a plain row-by-row pan, which the
// renderer's other orders beat: the frame's synchronized-update bracket,
// sent with every frame, and per row that changes the cursor move to the
// row's start (from the end of the row before: a carriage return and line
// feeds), the shift (delete or insert characters), the move to the columns
// it uncovers and the new cells with their colour changes in reading order
// (only the background for a blank).
//
// Then a vertical sweep of tall art (the programs' seven pages one below the
// other, 80x175 cells), one row a step from the top to the bottom and back,
// on the same terminals with and without margins and with and without a
// scrolling region on the frame's rows (on 80x25 the whole screen is that
// region), against the floor of a one-row scroll: the bracket, the region's
// scroll (the move to the row it uncovers, a line feed at the bottom or a
// reverse index at the top) and that row's cells with their colour changes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/tall_art.h"
#include "model/machine.h"
#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "terminal/output/cursor_moves.h"
#include "terminal/output/frame.h"
#include "terminal/output/pen.h"
#include "terminal/output/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::AppendCell;
using bench::ProgramPagesStacked;
using bench::ScrollFloorBytes;
using bench::SynchronizedUpdate;
using bench::TallArt;
using bench::ViewOfTallArt;
using terminal::Frame;
constexpr std::uint16_t RightKey = 0x4D00, LeftKey = 0x4B00, EscKey = 0x011B;

struct Figures {
    std::size_t repaintBytes = 0;
    double repaintMicroseconds = 0;
    std::vector<std::size_t> panBytes;
    std::vector<std::size_t> floorBytes;
    std::vector<double> panMicroseconds;
    // The largest share of a full repaint of the same frame a step sent.
    double mostOfARepaint = 0;
};

// The floor of the step from before to after, the content moved shift
// columns left (negative: right).
std::size_t FloorBytes(const Frame& before, const Frame& after, int shift, terminal::ColourDepth depth) {
    if (shift == 0) return 0;
    const int count = std::abs(shift);
    std::size_t bytes = std::char_traits<char>::length(SynchronizedUpdate);
    int lastRow = -1;
    terminal::Pen pen;
    for (int row = 0; row < terminal::FrameRows; ++row) {
        bool changed = false;
        for (int column = 0; column < terminal::FrameColumns && !changed; ++column)
            changed = before.At(row, column) != after.At(row, column);
        if (!changed) continue;
        std::string out;
        if (lastRow < 0) {
            terminal::AppendCursorMove(out, terminal::UnknownPosition, terminal::UnknownPosition, row, 0);
        } else {
            out += '\r';
            terminal::AppendCursorMove(out, lastRow, 0, row, 0);
        }
        out += "\x1b[" + (count == 1 ? std::string() : std::to_string(count)) + (shift > 0 ? 'P' : '@');
        const int first = shift > 0 ? terminal::FrameColumns - count : 0;
        terminal::AppendCursorMove(out, row, 0, row, first);
        for (int column = first; column < first + count; ++column) AppendCell(out, pen, after.At(row, column), depth);
        bytes += out.size();
        lastRow = row;
    }
    return bytes;
}

// From the top to the bottom of the art one row a step, and back.
Figures VerticalSweep(const TallArt& art, terminal::ColourDepth depth, int columns, int rows, bool margins,
                      bool region) {
    Figures figures;
    terminal::Renderer renderer(depth);
    renderer.SetTerminalSize(columns, rows);
    renderer.SetFrameMargins(margins);
    renderer.SetFrameRegion(region);
    std::vector<int> offsets;
    const int last = art.rows - terminal::FrameRows;
    for (int offset = 1; offset <= last; ++offset) offsets.push_back(offset);
    for (int offset = last - 1; offset >= 0; --offset) offsets.push_back(offset);
    auto start = Clock::now();
    figures.repaintBytes = renderer.Render(ViewOfTallArt(art, 0)).size();
    figures.repaintMicroseconds = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    int previous = 0;
    for (int offset : offsets) {
        const Frame frame = ViewOfTallArt(art, offset);
        start = Clock::now();
        const std::size_t bytes = renderer.Render(frame).size();
        figures.panMicroseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        figures.panBytes.push_back(bytes);
        figures.floorBytes.push_back(ScrollFloorBytes(frame, offset > previous, depth));
        terminal::Renderer fresh(depth);
        fresh.SetTerminalSize(columns, rows);
        figures.mostOfARepaint = std::max(figures.mostOfARepaint, double(bytes) / double(fresh.Render(frame).size()));
        previous = offset;
    }
    return figures;
}

// Renders every frame the program shows while the keys are pressed one by
// one, each after the previous one's frame.
class SweepingKeyboard : public model::MachineHost {
public:
    SweepingKeyboard(terminal::Renderer& renderer, std::vector<std::uint16_t> keys, int panStep,
                     terminal::ColourDepth depth, Figures& figures)
        : renderer_(renderer), keys_(std::move(keys)), panStep_(panStep), depth_(depth), figures_(figures) {}

    void KeyboardPolled(model::Machine& machine, bool) override {
        if (machine.ScreenGeneration() != drawn_) {
            drawn_ = machine.ScreenGeneration();
            const Frame frame = terminal::CaptureFrame(machine);
            const auto start = Clock::now();
            const std::string bytes = renderer_.Render(frame);
            const double microseconds = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            if (first_) {
                figures_.repaintBytes = bytes.size();
                figures_.repaintMicroseconds = microseconds;
                first_ = false;
            } else if (keys_[next_ - 1] != EscKey) {
                figures_.panBytes.push_back(bytes.size());
                figures_.panMicroseconds.push_back(microseconds);
                const bool changed = frame.cells != previous_.cells;
                const int shift = !changed ? 0 : keys_[next_ - 1] == RightKey ? panStep_ : -panStep_;
                figures_.floorBytes.push_back(FloorBytes(previous_, frame, shift, depth_));
            }
            previous_ = frame;
        }
        // The next key only once the last one has been drawn.
        if (drawn_ != queuedAt_ && machine.QueuedKeys() == 0 && next_ < keys_.size()) {
            machine.QueueKey(keys_[next_++]);
            queuedAt_ = drawn_;
        }
    }

private:
    terminal::Renderer& renderer_;
    std::vector<std::uint16_t> keys_;
    int panStep_;
    terminal::ColourDepth depth_;
    Figures& figures_;
    Frame previous_;
    std::uint64_t drawn_ = ~0ull;
    std::uint64_t queuedAt_ = ~0ull;
    std::size_t next_ = 0;
    bool first_ = true;
};

// Presses Right to the right end and Left back to offset 0, then Esc. The
// last step each way may be clamped short, as the viewer clamps it.
Figures Sweep(void (*program)(), int stepsToTheEnd, int panStep, terminal::ColourDepth depth, int columns, int rows,
              bool margins) {
    std::vector<std::uint16_t> keys(static_cast<std::size_t>(stepsToTheEnd), RightKey);
    keys.insert(keys.end(), static_cast<std::size_t>(stepsToTheEnd), LeftKey);
    keys.push_back(EscKey);
    Figures figures;
    terminal::Renderer renderer(depth);
    renderer.SetTerminalSize(columns, rows);
    renderer.SetFrameMargins(margins);
    SweepingKeyboard keyboard(renderer, keys, panStep, depth, figures);
    model::Machine machine;
    machine.SetHost(&keyboard);
    machine.Run(program);
    return figures;
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

const char* DepthName(terminal::ColourDepth depth) {
    switch (depth) {
        case terminal::ColourDepth::TrueColour: return "24-bit";
        case terminal::ColourDepth::Palette256: return "256   ";
        case terminal::ColourDepth::Ansi16: return "16    ";
    }
    return "";
}

}  // namespace

int main() {
    struct Program {
        const char* name;
        void (*entry)();
        int stepsToTheEnd;  // Right presses from offset 0 to the right end
        int panStep;
    };
    const Program programs[] = {{"strip280", [] { Strip280Main(); }, 199, 1},
                                {"strip240", [] { Strip240Main(); }, 80, 2}};
    const terminal::ColourDepth depths[] = {terminal::ColourDepth::TrueColour, terminal::ColourDepth::Palette256,
                                            terminal::ColourDepth::Ansi16};
    std::printf("Full sweep of each strip, left end to right end and back, one key per frame.\n");
    std::printf(
        "bytes/step: what the renderer sends; floor: a plain row-by-row pan of the same steps; x: the ratio.\n");
    std::printf("margins: left and right margins on the frame's 80 columns (only wider terminals have them).\n");
    std::printf("%-9s %-7s %-8s %-7s %6s %11s %8s %6s %8s %9s %9s %11s\n", "program", "colours", "terminal", "margins",
                "steps", "bytes/step", "floor", "x", "worst", "repaint", "us/step", "us/repaint");
    const struct {
        int columns, rows;
        bool margins;
    } terminals[] = {{80, 25, false}, {120, 40, false}, {120, 40, true}, {200, 60, false}, {200, 60, true}};
    for (const Program& program : programs)
        for (terminal::ColourDepth depth : depths)
            for (auto [columns, rows, margins] : terminals) {
                const Figures figures =
                    Sweep(program.entry, program.stepsToTheEnd, program.panStep, depth, columns, rows, margins);
                std::size_t total = 0, worst = 0, floor = 0;
                for (std::size_t bytes : figures.panBytes) {
                    total += bytes;
                    worst = std::max(worst, bytes);
                }
                for (std::size_t bytes : figures.floorBytes) floor += bytes;
                const double steps = figures.panBytes.empty() ? 1.0 : double(figures.panBytes.size());
                const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
                std::printf("%-9s %-7s %-8s %-7s %6zu %11.1f %8.1f %6.3f %8zu %9zu %9.1f %11.1f\n", program.name,
                            DepthName(depth), size.c_str(), margins ? "yes" : "no", figures.panBytes.size(),
                            double(total) / steps, double(floor) / steps,
                            floor == 0 ? 0.0 : double(total) / double(floor), worst, figures.repaintBytes,
                            Mean(figures.panMicroseconds), figures.repaintMicroseconds);
            }
    std::printf(
        "Goals: on 80x25 a one-column pan (strip280) within 1.15 x the floor; on the larger terminals\n"
        "every sweep within 1.05 x the floor with margins and 1.4 x without; strip280 at 24-bit at most\n"
        "350 bytes a step on 80x25 and with margins, strip240 at most 490.\n\n");

    const TallArt art = ProgramPagesStacked();
    std::printf("Vertical sweep of tall art (both programs' pages one below the other, 80x%d), top to bottom\n",
                art.rows);
    std::printf("and back, one row per frame; floor: the floor of a one-row scroll; region: a scrolling region on\n");
    std::printf("the frame's 25 rows (80x25: the whole screen), else the rows are sent.\n");
    std::printf("worst/repaint: the most a step sent against a full repaint of the same frame.\n");
    std::printf("%-7s %-8s %-7s %-7s %6s %11s %8s %6s %8s %9s %14s %9s %11s\n", "colours", "terminal", "margins",
                "region", "steps", "bytes/step", "floor", "x", "worst", "repaint", "worst/repaint", "us/step",
                "us/repaint");
    const struct {
        int columns, rows;
        bool margins, region;
    } tallTerminals[] = {{80, 25, false, true},  {120, 40, true, true},   {120, 40, false, true},
                         {120, 40, true, false}, {120, 40, false, false}, {200, 60, true, true},
                         {200, 60, false, true}, {200, 60, true, false},  {200, 60, false, false}};
    for (terminal::ColourDepth depth : depths)
        for (auto [columns, rows, margins, region] : tallTerminals) {
            const Figures figures = VerticalSweep(art, depth, columns, rows, margins, region && rows > 25);
            std::size_t total = 0, worst = 0, floor = 0;
            for (std::size_t bytes : figures.panBytes) {
                total += bytes;
                worst = std::max(worst, bytes);
            }
            for (std::size_t bytes : figures.floorBytes) floor += bytes;
            const double steps = double(figures.panBytes.size());
            const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
            std::printf("%-7s %-8s %-7s %-7s %6zu %11.1f %8.1f %6.3f %8zu %9zu %14.3f %9.1f %11.1f\n", DepthName(depth),
                        size.c_str(), margins ? "yes" : "no", region ? "yes" : "no", figures.panBytes.size(),
                        double(total) / steps, double(floor) / steps, double(total) / double(floor), worst,
                        figures.repaintBytes, figures.mostOfARepaint, Mean(figures.panMicroseconds),
                        figures.repaintMicroseconds);
        }
    std::printf("Goals: within 1.05 x the floor on every size with the region; never above a full repaint a step.\n");
    return 0;
}
