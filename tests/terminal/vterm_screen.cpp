/*
 * Runs terminal output through libvterm and compares the screen that results with the frame it
 * should show. Feed writes bytes into the emulator, and Cell and the cursor functions read its
 * state back at the time of the call. Cursor visibility is the exception: libvterm reports it
 * through a callback, which stores it in the object. CellMismatch judges one cell, and ShowsFrame
 * applies it to the whole grid and then checks the cursor.
 */
#include "vterm_screen.h"

#include <vterm.h>

#include <sstream>

#include "codepage/cp437_glyphs.h"
#include "palette/vga_palette.h"
#include "terminal/output/colour_approximation.h"

namespace {

// The colour is taken by value because libvterm converts it in place; the caller's copy keeps its
// palette index. Red AA, green 55, blue 00 gives 0xAA5500.
std::uint32_t ToRgb(VTermScreen* screen, VTermColor colour) {
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return static_cast<std::uint32_t>(colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
}

// In 256 colours the palette entry counts (the emulator's cube is not
// xterm's); otherwise the colour as the terminal shows it.
bool SameColour(std::uint32_t seen, int seenEntry, int vga, terminal::ColourDepth depth) {
    // A colour sent as RGB has entry -1, so it fails here however close it looks.
    if (depth == terminal::ColourDepth::Palette256) return seenEntry == terminal::Nearest256Colour(vga);
    return seen == palette::Vga[static_cast<std::size_t>(vga)];
}

}  // namespace

VtermScreen::VtermScreen(int columns, int rows) : columns_(columns), rows_(rows) {
    // libvterm takes rows first, the constructor columns first.
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    // Static because libvterm keeps the pointer, not a copy. All screens share the table, and the
    // user pointer tells them apart.
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp property, VTermValue* value, void* user) {
        return SetTerminalProperty(property, value, user);
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // The emulator needs a reset before use. The callbacks are set first, so the properties it
    // reports during the reset arrive too.
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vterm_); }

int VtermScreen::SetTerminalProperty(int property, void* value, void* user) {
    if (property == VTERM_PROP_CURSORVISIBLE)
        static_cast<VtermScreen*>(user)->cursorVisible_ = static_cast<VTermValue*>(value)->boolean != 0;
    return 1;
}

void VtermScreen::Feed(std::string_view bytes) {
    // Declared outside the block because bytes may point into it until the write below is done.
    std::string kept;
    if (ignoreMarginMode_) {
        // Whole sequences only: a frame's bytes never end inside one.
        constexpr std::string_view ModeOn = "\x1b[?69h";
        kept = bytes;
        for (std::size_t at; (at = kept.find(ModeOn)) != std::string::npos;) kept.erase(at, ModeOn.size());
        bytes = kept;
    }
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VtermScreen::UseVgaAnsiPalette() {
    VTermState* state = vterm_obtain_state(vterm_);
    for (int vga = 0; vga < 16; ++vga) {
        const std::uint32_t rgb = palette::Vga[static_cast<std::size_t>(vga)];
        VTermColor colour;
        vterm_color_rgb(&colour, palette::Red(rgb), palette::Green(rgb), palette::Blue(rgb));
        // The low three bits are reordered and the brightness bit kept: VGA 4 (red) becomes ANSI
        // 1, and VGA 12 becomes 9.
        vterm_state_set_palette_color(state, palette::AnsiOfPc[static_cast<std::size_t>(vga & 7)] + (vga & 8), &colour);
    }
}

SeenCell VtermScreen::Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    SeenCell seen;
    seen.character = cell.chars[0];
    seen.defaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
    if (VTERM_COLOR_IS_INDEXED(&cell.fg)) seen.foregroundEntry = cell.fg.indexed.idx;
    if (VTERM_COLOR_IS_INDEXED(&cell.bg)) seen.backgroundEntry = cell.bg.indexed.idx;
    seen.foreground = ToRgb(screen_, cell.fg);
    seen.background = ToRgb(screen_, cell.bg);
    seen.blink = cell.attrs.blink != 0;
    return seen;
}

int VtermScreen::CursorRow() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.row;
}

int VtermScreen::CursorColumn() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.col;
}

std::string CellMismatch(const VtermScreen& screen, int row, int column, const terminal::Frame& frame,
                         terminal::ColourDepth depth) {
    const SeenCell seen = screen.Cell(row, column);
    std::ostringstream why;
    if (row >= terminal::FrameRows || column >= terminal::FrameColumns) {
        if (seen.character != 0 && seen.character != U' ') why << "character outside the screen ";
        if (!seen.defaultBackground) why << "coloured background outside the screen ";
    } else {
        const terminal::CellWord cell = frame.At(row, column);
        const std::uint8_t attribute = terminal::AttributeOf(cell);
        const char32_t wanted = codepage::Cp437CodePoint(terminal::CharacterOf(cell));
        // No foreground or blink shows on a blank.
        const bool blank = terminal::BlankCharacter(terminal::CharacterOf(cell));
        // A cell never written reads as 0, which is accepted where the frame has a blank.
        if (seen.character != wanted && !(blank && seen.character == 0)) why << "character ";
        if (!blank && !SameColour(seen.foreground, seen.foregroundEntry, attribute & 0x0F, depth)) why << "foreground ";
        // Bit 7 blinks, or with the adapter's blink off brightens the background.
        const int background = frame.blinking ? (attribute >> 4) & 0x07 : attribute >> 4;
        // The terminal's default background is a mismatch even if it looks right, because inside
        // the frame each cell must be given its colour.
        if (seen.defaultBackground || !SameColour(seen.background, seen.backgroundEntry, background, depth))
            why << "background ";
        if (!blank && seen.blink != (frame.blinking && (attribute & 0x80) != 0)) why << "blink ";
    }
    if (why.str().empty()) return "";
    std::ostringstream where;
    where << "(" << row << "," << column << "): " << why.str() << "\n";
    return where.str();
}

::testing::AssertionResult ShowsFrame(const VtermScreen& screen, const terminal::Frame& frame,
                                      terminal::ColourDepth depth) {
    std::string mismatches;
    int count = 0;
    for (int row = 0; row < screen.Rows(); ++row)
        for (int column = 0; column < screen.Columns(); ++column) {
            const std::string mismatch = CellMismatch(screen, row, column, frame, depth);
            // Every differing cell is counted, but only the first eight are described.
            if (!mismatch.empty() && ++count <= 8) mismatches += mismatch;
        }
    if (frame.cursorShown != screen.CursorVisible()) mismatches += "cursor visibility\n";
    // A hidden cursor may be anywhere, so its position is compared only when the frame shows it.
    if (frame.cursorShown && (screen.CursorRow() != frame.cursorRow || screen.CursorColumn() != frame.cursorColumn))
        mismatches += "cursor position\n";
    if (mismatches.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " cells differ\n" << mismatches;
}
