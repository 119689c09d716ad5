// Bytes and time the renderer spends on each program: a full sweep of the
// strip (from the left end to the right end and back, one key at a time)
// against a full repaint, at each colour depth, on an 80x25 terminal and on
// a larger one. The programs run on the modelled PC as in the terminal; a
// scripted keyboard presses the keys.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/machine.h"
#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "terminal/frame.h"
#include "terminal/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint16_t RightKey = 0x4D00, LeftKey = 0x4B00, EscKey = 0x011B;

struct Figures {
    std::size_t repaintBytes = 0;
    double repaintMicroseconds = 0;
    std::vector<std::size_t> panBytes;
    std::vector<double> panMicroseconds;
};

// Renders every frame the program shows while the keys are pressed one by
// one, each after the previous one's frame.
class SweepingKeyboard : public model::MachineHost {
public:
    SweepingKeyboard(terminal::Renderer& renderer, std::vector<std::uint16_t> keys, Figures& figures)
        : renderer_(renderer), keys_(std::move(keys)), figures_(figures) {}

    void KeyboardPolled(model::Machine& machine, bool) override {
        if (machine.ScreenGeneration() != drawn_) {
            drawn_ = machine.ScreenGeneration();
            const terminal::Frame frame = terminal::CaptureFrame(machine);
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
            }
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
    Figures& figures_;
    std::uint64_t drawn_ = ~0ull;
    std::uint64_t queuedAt_ = ~0ull;
    std::size_t next_ = 0;
    bool first_ = true;
};

Figures Sweep(void (*program)(), int stepsToTheEnd, terminal::ColourDepth depth, int columns, int rows) {
    std::vector<std::uint16_t> keys(static_cast<std::size_t>(stepsToTheEnd), RightKey);
    keys.insert(keys.end(), static_cast<std::size_t>(stepsToTheEnd), LeftKey);
    keys.push_back(EscKey);
    Figures figures;
    terminal::Renderer renderer(depth);
    renderer.SetTerminalSize(columns, rows);
    SweepingKeyboard keyboard(renderer, keys, figures);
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
    };
    const Program programs[] = {{"strip280", [] { Strip280Main(); }, 199}, {"strip240", [] { Strip240Main(); }, 80}};
    const terminal::ColourDepth depths[] = {terminal::ColourDepth::TrueColour, terminal::ColourDepth::Palette256,
                                            terminal::ColourDepth::Ansi16};
    std::printf("Full sweep of each strip, left end to right end and back, one key per frame.\n");
    std::printf("%-9s %-7s %-8s %6s %11s %10s %10s %11s %11s\n", "program", "colours", "terminal", "steps",
                "bytes/step", "worst", "repaint", "us/step", "us/repaint");
    for (const Program& program : programs)
        for (terminal::ColourDepth depth : depths)
            for (auto [columns, rows] : {std::pair{80, 25}, std::pair{120, 40}}) {
                const Figures figures = Sweep(program.entry, program.stepsToTheEnd, depth, columns, rows);
                std::size_t total = 0, worst = 0;
                for (std::size_t bytes : figures.panBytes) {
                    total += bytes;
                    worst = std::max(worst, bytes);
                }
                const double average = figures.panBytes.empty() ? 0 : double(total) / double(figures.panBytes.size());
                const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
                std::printf("%-9s %-7s %-8s %6zu %11.0f %10zu %10zu %11.1f %11.1f\n", program.name, DepthName(depth),
                            size.c_str(), figures.panBytes.size(), average, worst, figures.repaintBytes,
                            Mean(figures.panMicroseconds), figures.repaintMicroseconds);
            }
    std::printf("Goal: a one-column pan of strip280 in 24-bit colour costs at most 1500 bytes on average.\n");
    return 0;
}
