// The modelled PC's displayed text screen as a VGA shows it: 80 x 25 cells of
// 8 x 16 pixels in the VGA palette, the hardware cursor where the CRTC puts
// it and as tall as its scan lines, characters with the blink bit and the
// cursor in their current blink phase (or, while the adapter's blink is
// off, the blink bit as a bright background). Keeps the picture as RGBA pixels and
// repaints only the cells that changed since the last paint.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/machine.h"

namespace web {

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;
constexpr int PictureWidth = ScreenColumns * CellWidth;  // 640
constexpr int PictureHeight = ScreenRows * CellHeight;   // 400
constexpr std::size_t PixelCount = static_cast<std::size_t>(PictureWidth) * PictureHeight;

// The columns of one row repainted by the last paint; first > last when none.
struct RowSpan {
    std::int16_t first = 0;
    std::int16_t last = -1;
};

class ScreenPainter {
public:
    ScreenPainter();

    // The next paint draws every cell.
    void Invalidate();
    // Blink phases: the cursor's (on for 8 frames, off for 8) and the
    // characters' (on for 16, off for 16).
    void SetBlinkPhases(bool cursorOn, bool charactersOn);
    // Repaints what differs from the picture: cells, cursor, blink phases.
    void Paint(const model::Machine& machine);

    // Pixels in memory order R, G, B, A; PictureWidth x PictureHeight.
    const std::uint32_t* Pixels() const { return pixels_.get(); }
    const std::array<RowSpan, ScreenRows>& Repainted() const { return repainted_; }
    bool AnythingRepainted() const;
    // Whether the picture changes with a blink phase: a cursor shows, or a
    // cell has the blink bit while the adapter blinks.
    bool Blinks() const { return cursorShown_ || blinkingCells_ > 0; }
    bool CursorShown() const { return cursorShown_; }
    int BlinkingCells() const { return blinkingCells_; }

private:
    struct Drawn {
        std::uint16_t cell = 0;
        std::int8_t cursorFirst = -1;  // cursor scan lines drawn in the cell, -1 none
        std::int8_t cursorLast = -1;
        bool blinkOn = true;
        bool brightBackground = false;  // bit 7 as background intensity: blink is off
        bool valid = false;
        bool operator==(const Drawn&) const = default;
    };

    void DrawCell(int row, int column, const Drawn& wanted);

    std::unique_ptr<std::uint32_t[]> pixels_;
    std::array<Drawn, ScreenRows * ScreenColumns> drawn_{};
    std::array<RowSpan, ScreenRows> repainted_{};
    bool cursorOn_ = true;
    bool charactersOn_ = true;
    bool cursorShown_ = false;
    int blinkingCells_ = 0;
};

}  // namespace web
