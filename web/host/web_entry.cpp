// The program's entry in the browser build: the functions the page calls and
// the page functions the host calls. WEB_PROGRAM_MAIN names the program's
// entry (Strip280Main, Strip240Main) and WEB_PROGRAM_HEADER its header.
#include <emscripten.h>

#include <cstring>
#include <memory>

#include "model/machine.h"
#include "web/host/browser_keys.h"
#include "web/host/web_host.h"
#include WEB_PROGRAM_HEADER

namespace {

// The JavaScript bodies keep their own layout.
// clang-format off
// The page's present(pixels, spans, blinks): spans holds first and last
// column of each of the 25 rows, first > last where nothing was repainted.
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
        PagePresent(painter.Pixels(), painter.Repainted().data(), painter.Blinks() ? 1 : 0);
    },
    [] { PageWaitForInput(); },
});

std::unique_ptr<model::Machine> Machine;
bool Running = false;

// key, a NUL, code, a NUL: written by the page before web_key.
char KeyText[128];

}  // namespace

extern "C" {

// Starts the program on a newly powered-on machine (mode 3, 80 x 25, grey on
// black); returns when it first waits for a key, and tells the page its exit
// code when it ends. The last screen stays shown.
EMSCRIPTEN_KEEPALIVE void web_start() {
    if (Running) return;
    Running = true;
    Host.Reset();
    Machine = std::make_unique<model::Machine>();
    Machine->SetHost(&Host);
    const int exitCode = Machine->Run([] { WEB_PROGRAM_MAIN(); });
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

}  // extern "C"
