#include "web/host/screen_painter.h"

#include <algorithm>

#include "font/vga_font.h"
#include "palette/vga_palette.h"
#include "platform/pc_addresses.h"

namespace web {

namespace {

// Opaque RGBA as ImageData reads it from little-endian memory.
constexpr std::uint32_t Rgba(std::uint32_t rgb) {
    return 0xFF000000u | palette::Blue(rgb) << 16 | palette::Green(rgb) << 8 | palette::Red(rgb);
}

}  // namespace

ScreenPainter::ScreenPainter() : pixels_(new std::uint32_t[PixelCount]) {
    // A plain loop over the array: a vector's filling constructor builds
    // element by element in a small-code build, about 5 ms of the page's
    // start for 256,000 pixels.
    const std::uint32_t black = Rgba(palette::Vga[0]);
    std::uint32_t* const pixels = pixels_.get();
    for (std::size_t at = 0; at < PixelCount; ++at) pixels[at] = black;
}

void ScreenPainter::Invalidate() {
    for (Drawn& drawn : drawn_) drawn.valid = false;
}

void ScreenPainter::SetBlinkPhases(bool cursorOn, bool charactersOn) {
    cursorOn_ = cursorOn;
    charactersOn_ = charactersOn;
}

bool ScreenPainter::AnythingRepainted() const {
    return std::any_of(repainted_.begin(), repainted_.end(), [](RowSpan span) { return span.first <= span.last; });
}

void ScreenPainter::Paint(const model::Machine& machine) {
    repainted_.fill(RowSpan{});
    // The cursor: the CRTC's location and scan lines; none when its start
    // register hides it or its first line lies below its last.
    const int start = machine.CrtcRegister(pc::CrtcCursorStart);
    const int first = start & 0x1F;
    const int last = std::min(machine.CrtcRegister(pc::CrtcCursorEnd) & 0x1F, CellHeight - 1);
    const int address = machine.CrtcCursorAddress();
    cursorShown_ = (start & 0x20) == 0 && first <= last && address < ScreenRows * ScreenColumns;
    const int cursorAt = cursorShown_ && cursorOn_ ? address : -1;

    const std::uint16_t segment = machine.DisplayedSegment();
    const bool blinking = machine.Blinking();
    blinkingCells_ = 0;
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const int index = row * ScreenColumns + column;
            Drawn wanted;
            wanted.cell = machine.Word(segment, static_cast<std::uint16_t>(2 * index));
            wanted.valid = true;
            if ((wanted.cell & 0x8000) != 0 && blinking) {
                ++blinkingCells_;
                wanted.blinkOn = charactersOn_;
            } else if ((wanted.cell & 0x8000) != 0) {
                wanted.brightBackground = true;
            }
            if (index == cursorAt) {
                wanted.cursorFirst = static_cast<std::int8_t>(first);
                wanted.cursorLast = static_cast<std::int8_t>(last);
            }
            if (drawn_[index] == wanted) continue;
            DrawCell(row, column, wanted);
            drawn_[index] = wanted;
            RowSpan& span = repainted_[row];
            if (span.first > span.last) span.first = static_cast<std::int16_t>(column);
            span.last = static_cast<std::int16_t>(column);
        }
    }
}

void ScreenPainter::DrawCell(int row, int column, const Drawn& wanted) {
    const std::uint8_t character = wanted.cell & 0xFF;
    const std::uint8_t attribute = wanted.cell >> 8;
    const std::uint32_t foreground = Rgba(palette::Vga[attribute & 0x0F]);
    // Bit 7 is blink, and the background has 8 colours, unless the
    // adapter's blink is off.
    const std::uint32_t background = Rgba(palette::Vga[(attribute >> 4) & (wanted.brightBackground ? 0x0F : 0x07)]);
    const std::uint8_t* glyph = font::Vga8x16[character];
    for (int line = 0; line < CellHeight; ++line) {
        std::uint8_t bits = wanted.blinkOn ? glyph[line] : 0;
        if (line >= wanted.cursorFirst && line <= wanted.cursorLast) bits = 0xFF;
        std::uint32_t* out =
            &pixels_[static_cast<std::size_t>(row * CellHeight + line) * PictureWidth + column * CellWidth];
        for (int bit = 0; bit < CellWidth; ++bit) out[bit] = (bits >> (7 - bit)) & 1 ? foreground : background;
    }
}

}  // namespace web
