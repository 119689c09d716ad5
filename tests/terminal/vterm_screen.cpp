#include "vterm_screen.h"

#include <vterm.h>

#include "palette/vga_palette.h"

namespace {

std::uint32_t ToRgb(VTermScreen* screen, VTermColor colour) {
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return static_cast<std::uint32_t>(colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
}

}  // namespace

VtermScreen::VtermScreen(int columns, int rows) : columns_(columns), rows_(rows) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp property, VTermValue* value, void* user) {
        return SetTerminalProperty(property, value, user);
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vterm_); }

int VtermScreen::SetTerminalProperty(int property, void* value, void* user) {
    if (property == VTERM_PROP_CURSORVISIBLE)
        static_cast<VtermScreen*>(user)->cursorVisible_ = static_cast<VTermValue*>(value)->boolean != 0;
    return 1;
}

void VtermScreen::Feed(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VtermScreen::UseVgaAnsiPalette() {
    VTermState* state = vterm_obtain_state(vterm_);
    for (int vga = 0; vga < 16; ++vga) {
        const std::uint32_t rgb = palette::Vga[static_cast<std::size_t>(vga)];
        VTermColor colour;
        vterm_color_rgb(&colour, palette::Red(rgb), palette::Green(rgb), palette::Blue(rgb));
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
