// The browser build's one program: the kit, the engine bound to the
// ViewerConfig of its data block, which the page fills from its own marked
// program data before the start. Here are the functions the page calls and
// the page functions the host calls.
#include <emscripten.h>

#include <cstring>
#include <memory>

#include "codepage/cp437_glyphs.h"
#include "model/machine.h"
#include "programs/kit/kit_program.h"
#include "web/host/browser_keys.h"
#include "web/host/web_host.h"

namespace {

// The JavaScript bodies keep their own layout.
// clang-format off
// The page's present(pixels, spans, blinks): spans holds first and last
// column of each of the 25 rows, first > last where nothing was repainted;
// blinks has bit 0 when a cursor shows, bit 1 when a cell has the blink bit.
EM_JS(void, PagePresent, (const std::uint32_t* pixels, const web::RowSpan* spans, int blinks), {
    Module["present"](pixels, spans, blinks);
});

// Gives the browser its thread until the page calls the wake-up it was given.
EM_JS(void, PageWaitForInput, (), {
    Asyncify.handleSleep(function(wakeUp) { Module["waitForInput"](wakeUp); });
});

EM_JS(void, PageProgramEnded, (int exitCode), {
    Module["ended"](exitCode);
});
// clang-format on

web::WebHost Host({
    [](const web::ScreenPainter& painter) {
        PagePresent(painter.Pixels(), painter.Repainted().data(),
                    (painter.CursorShown() ? 1 : 0) | (painter.BlinkingCells() > 0 ? 2 : 0));
    },
    [] { PageWaitForInput(); },
});

std::unique_ptr<model::Machine> Machine;
bool Running = false;

// key, a NUL, code, a NUL: written by the page before web_key.
char KeyText[128];

// The displayed screen's characters as the terminal host shows them.
char16_t ScreenText[web::ScreenRows * web::ScreenColumns];

}  // namespace

extern "C" {

// Where the page copies the program's data block before the first start,
// and how many bytes the block has.
EMSCRIPTEN_KEEPALIVE std::uint8_t* web_kit_block() { return kit::Storage.block; }
EMSCRIPTEN_KEEPALIVE int web_kit_block_size() { return static_cast<int>(kit::BlockBytes(kit::Storage.maxPages)); }

// What the page checks its program data against, from the block's layout:
// the marker that starts a block and its length, the header's length, where
// the header gives the layout version and the capacity, the version this
// program reads, and this program's capacity.
EMSCRIPTEN_KEEPALIVE const char* web_kit_marker() { return kit::Marker; }
EMSCRIPTEN_KEEPALIVE int web_kit_marker_bytes() { return kit::MarkerBytes; }
EMSCRIPTEN_KEEPALIVE int web_kit_header_bytes() { return kit::HeaderBytes; }
EMSCRIPTEN_KEEPALIVE int web_kit_version_at() { return kit::VersionAt; }
EMSCRIPTEN_KEEPALIVE int web_kit_version() { return kit::LayoutVersion; }
EMSCRIPTEN_KEEPALIVE int web_kit_capacity_at() { return kit::MaxPagesAt; }
EMSCRIPTEN_KEEPALIVE int web_kit_capacity() { return kit::Storage.maxPages; }

// 1 when the block's art is wider than the screen, so that the view pans.
EMSCRIPTEN_KEEPALIVE int web_can_pan() { return kit::ConfigFromBlock(kit::Storage).maxViewOffset > 0 ? 1 : 0; }

// 1 when the block's art is taller than the screen, so that the view scrolls.
EMSCRIPTEN_KEEPALIVE int web_can_scroll() {
    return viewer::MaxRowOffsetOf(kit::ConfigFromBlock(kit::Storage)) > 0 ? 1 : 0;
}

// Starts the program on a newly powered-on machine (mode 3, 80 x 25, grey on
// black); returns when it first waits for a key, and tells the page its exit
// code when it ends. The last screen stays shown.
EMSCRIPTEN_KEEPALIVE void web_start() {
    if (Running) return;
    Running = true;
    Host.Reset();
    Machine = std::make_unique<model::Machine>();
    Machine->SetHost(&Host);
    const int exitCode = Machine->Run([] { kit::KitMain(); });
    Host.Refresh(*Machine);
    Running = false;
    PageProgramEnded(exitCode);
}

EMSCRIPTEN_KEEPALIVE char* web_key_text() { return KeyText; }

// A key event whose key and code are in web_key_text(); gives 1 when it is a
// key of the PC keyboard (the page then keeps it from the browser).
EMSCRIPTEN_KEEPALIVE int web_key(int modifiers) {
    KeyText[sizeof KeyText - 1] = '\0';
    const std::size_t keyLength = std::strlen(KeyText);
    const char* code = keyLength + 1 < sizeof KeyText ? KeyText + keyLength + 1 : "";
    const web::BrowserKey key = web::TranslateBrowserKey(KeyText, code, modifiers);
    if (key.kind == web::BrowserKey::None) return 0;
    if (!Running) return 1;
    if (key.kind == web::BrowserKey::Break) {
        Host.AddBreak();
    } else {
        Host.AddKey(key.keyCode);
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE void web_break() {
    if (Running) Host.AddBreak();
}

// A blink phase: step counts the display's frames in eights.
EMSCRIPTEN_KEEPALIVE void web_blink(int step) {
    if (Machine) Host.Blink(*Machine, (step & 1) == 0, (step & 2) == 0);
}

// The 80 x 25 characters of the displayed screen as UTF-16 code units, row
// after row; blanks before the first start.
EMSCRIPTEN_KEEPALIVE const char16_t* web_screen_text() {
    for (int index = 0; index < web::ScreenRows * web::ScreenColumns; ++index) {
        const std::uint8_t character =
            Machine ? Machine->Word(Machine->DisplayedSegment(), static_cast<std::uint16_t>(2 * index)) & 0xFF : 0;
        ScreenText[index] = static_cast<char16_t>(codepage::Cp437CodePoint(character));
    }
    return ScreenText;
}

}  // extern "C"
