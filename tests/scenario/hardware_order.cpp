#include "tests/scenario/hardware_order.h"

#include <cstdio>

#include "platform/pc_addresses.h"
#include "platform/pc_services.h"

namespace scenario {

namespace {

constexpr std::uint16_t CrtcIndexPort = pc::ColourCrtcIndexPort;
constexpr std::uint16_t CrtcDataPort = 0x03D5;
constexpr std::uint16_t StatusPort = CrtcIndexPort + pc::CrtcStatusFromIndex;

std::string At(const Record& record, std::size_t i, const std::string& what) {
    return what + " at event " + std::to_string(i) + " (" + (i < record.size() ? Describe(record[i]) : "end") + ")";
}

bool IsVideoStore(const Event& e) {
    return e.kind == Event::Store && (e.segment == pc::ColourTextSegment || e.segment == pc::MonoTextSegment);
}
// The console's direct path stores one word per character; DrawView copies
// whole rows (one store of 160 on the host, double words on the .COM).
bool IsCharacterStore(const Event& e) { return IsVideoStore(e) && e.count == 2; }
bool IsStatusRead(const Event& e) { return e.kind == Event::PortIn && e.port == StatusPort; }
bool InRetrace(const Event& e) { return (e.value & pc::StatusRetrace) != 0; }

// The BIOS cursor word and the hardware cursor are placed once per flush,
// after the flush's last character: the exit screen's credit line is the
// only text flushed, so there is one of each, after its last store.
std::string CursorPlacedOncePerFlush(const Record& record) {
    std::size_t lastCharacter = 0, cursorWords = 0, cursorWordAt = 0, crtcWrites = 0, firstCrtc = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const Event& e = record[i];
        if (IsCharacterStore(e)) lastCharacter = i;
        if (e.IsStore(pc::BiosDataSegment, pc::BdaCursorPage0)) {
            ++cursorWords;
            cursorWordAt = i;
        }
        if (e.kind == Event::PortOut && (e.port == CrtcIndexPort || e.port == CrtcDataPort)) {
            if (crtcWrites++ == 0) firstCrtc = i;
        }
    }
    if (lastCharacter == 0) return "no character stored";
    if (cursorWords != 1) return "the BIOS cursor word was written " + std::to_string(cursorWords) + " times, not once";
    if (cursorWordAt < lastCharacter) return At(record, cursorWordAt, "cursor word written before the last character");
    if (crtcWrites != 4) return "the CRTC had " + std::to_string(crtcWrites) + " port writes, not 4";
    if (firstCrtc < lastCharacter) return At(record, firstCrtc, "CRTC written before the last character");
    return "";
}

// The hardware cursor: register 0Eh (high byte) first, then 0Fh (low byte),
// each index write followed by its data write.
std::string CursorHighThenLow(const Record& record) {
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
    for (const Event& e : record)
        if (e.kind == Event::PortOut) writes.emplace_back(e.port, e.value);
    // The credit line leaves the cursor at row 1, column 0: address 80.
    const std::vector<std::pair<std::uint16_t, std::uint8_t>> want = {{CrtcIndexPort, pc::CrtcCursorHigh},
                                                                      {CrtcDataPort, 0x00},
                                                                      {CrtcIndexPort, pc::CrtcCursorLow},
                                                                      {CrtcDataPort, 0x50}};
    if (writes == want) return "";
    std::string text = "CRTC writes:";
    for (const auto& [port, value] : writes) {
        char one[20];
        std::snprintf(one, sizeof one, " %04Xh<-%02X", port, value);
        text += one;
    }
    return text + "; want 03D4h<-0E 03D5h<-00 03D4h<-0F 03D5h<-50";
}

// On a CGA every character store waits for the start of a retrace: status
// reads with interrupts on until one finds no retrace, then reads with
// interrupts off until one finds a retrace, then the store with interrupts
// still off, and interrupts on again right after it.
std::string RetraceWaitBeforeEachStore(const Record& record) {
    std::size_t stores = 0;
    std::size_t since = 0;  // first event after the previous character store
    for (std::size_t i = 0; i < record.size(); ++i) {
        const Event& store = record[i];
        if (!IsCharacterStore(store)) continue;
        ++stores;
        // The reads since the previous store, in order.
        std::size_t lastOn = record.size(), lastOff = record.size(), firstOff = record.size();
        for (std::size_t j = since; j < i; ++j) {
            if (!IsStatusRead(record[j])) continue;
            if (record[j].interruptsEnabled) {
                if (firstOff != record.size()) return At(record, j, "status read with interrupts on after the CLI");
                lastOn = j;
            } else {
                if (firstOff == record.size()) firstOff = j;
                lastOff = j;
            }
        }
        if (lastOn == record.size()) return At(record, i, "no wait with interrupts on before the store");
        if (InRetrace(record[lastOn])) return At(record, lastOn, "the first wait ended inside a retrace");
        if (lastOff == record.size()) return At(record, i, "no wait with interrupts off before the store");
        if (!InRetrace(record[lastOff])) return At(record, lastOff, "the second wait ended outside a retrace");
        if (store.interruptsEnabled) return At(record, i, "store with interrupts on");
        if (i + 1 < record.size() && !record[i + 1].interruptsEnabled)
            return At(record, i + 1, "interrupts still off after the store");
        since = i + 1;
    }
    // The credit line: 53 characters.
    if (stores != 53) return std::to_string(stores) + " character stores, not 53";
    return "";
}

// DrawView copies rows with no retrace wait: no status read is answered by
// a row store, only by a character store of the console.
std::string NoRetraceWaitInDrawView(const Record& record) {
    std::size_t views = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (IsVideoStore(record[i]) && record[i].offset == 0 && !IsCharacterStore(record[i])) ++views;
        if (!IsStatusRead(record[i])) continue;
        std::size_t next = i + 1;
        while (next < record.size() && !IsVideoStore(record[next])) ++next;
        if (next == record.size()) return At(record, i, "status read with no store after it");
        if (!IsCharacterStore(record[next])) return At(record, next, "a row of the view stored after a retrace wait");
    }
    if (views != 2) return std::to_string(views) + " views drawn, not 2";
    return "";
}

// Leaving a graphics mode: bit 0 of the video control byte is cleared
// before mode 3 is set, so that the BIOS sizes the cursor for the new mode.
std::string VideoControlClearedBeforeModeSet(const Record& record) {
    std::size_t controlAt = record.size(), modeSetAt = record.size(), modeSets = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (record[i].IsStore(pc::BiosDataSegment, pc::BdaVideoControl) && controlAt == record.size()) controlAt = i;
        if (record[i].IsService(pc::VideoService, pc::video::SetMode)) {
            if (modeSets++ == 0) modeSetAt = i;
        }
    }
    if (modeSets != 1) return std::to_string(modeSets) + " mode sets, not 1";
    if (record[modeSetAt].al() != 0x03) return At(record, modeSetAt, "mode set to other than 3");
    if (controlAt == record.size()) return "the video control byte was not written";
    if ((record[controlAt].value & 0x01) != 0)
        return At(record, controlAt, "bit 0 of the video control byte still set");
    if (controlAt > modeSetAt) return At(record, controlAt, "video control byte written after the mode set");
    return "";
}

// The Ctrl-Break echo goes through the BIOS: for each of "^", "C", CR, LF
// the cursor is read (03h), a glyph is written with 09h (CX = 1), and the
// cursor is set (02h); nothing goes into video memory directly. Then the
// saved vector is put back and the process ends.
std::string BreakEchoThroughTheBios(const Record& record) {
    std::size_t start = record.size();
    for (std::size_t i = 0; i < record.size(); ++i)
        if (record[i].IsService(pc::VideoService, pc::video::GetCursorPosition)) {
            start = i;
            break;
        }
    if (start == record.size()) return "no cursor read: the echo did not go through the BIOS";
    struct Want {
        std::uint8_t function;
        std::uint8_t al;
    };
    const Want want[] = {
        {pc::video::GetCursorPosition, 0},
        {pc::video::WriteCharacterAndAttribute, '^'},
        {pc::video::SetCursorPosition, 0},
        {pc::video::GetCursorPosition, 0},
        {pc::video::WriteCharacterAndAttribute, 'C'},
        {pc::video::SetCursorPosition, 0},
        {pc::video::GetCursorPosition, 0},
        {pc::video::SetCursorPosition, 0},  // CR
        {pc::video::GetCursorPosition, 0},
        {pc::video::SetCursorPosition, 0},  // LF
    };
    std::size_t at = start;
    for (const Want& w : want) {
        while (at < record.size() && record[at].kind != Event::Service) {
            if (IsVideoStore(record[at])) return At(record, at, "video memory written during the echo");
            ++at;
        }
        if (at == record.size()) return "the echo ended early";
        const Event& e = record[at];
        if (!e.IsService(pc::VideoService, w.function)) return At(record, at, "not the next step of the echo");
        if (w.function == pc::video::WriteCharacterAndAttribute && (e.al() != w.al || e.cx != 1))
            return At(record, at, "not the echo's character");
        ++at;
    }
    for (; at < record.size(); ++at) {
        if (IsVideoStore(record[at])) return At(record, at, "video memory written after the echo");
        if (record[at].kind == Event::Service && record[at].vector == pc::VideoService)
            return At(record, at, "video service after the echo");
    }
    if (record.size() < 2 || !record[record.size() - 2].IsService(pc::DosService, pc::dos::SetVector) ||
        !record.back().IsService(pc::DosService, pc::dos::EndProcess))
        return "the echo is not followed by the vector put back and the end";
    return "";
}

model::PowerOn Cga() {
    model::PowerOn powerOn;
    powerOn.fontService = false;
    return powerOn;
}

model::PowerOn GraphicsWithCursorEmulationOff() {
    model::PowerOn powerOn;
    powerOn.videoMode = 0x13;
    powerOn.videoControl = 0x61;
    return powerOn;
}

// A blink call as the record shows it: INT 10h AX=1003h (BL = on), or a
// write of the mode control port followed by the same value stored in the
// BIOS's copy at 0040:0065.
struct BlinkCall {
    std::size_t first, last;  // the call's events
    bool on;
    std::uint16_t port;  // 0 for the BIOS form
    std::uint8_t value;  // the mode control value
};

bool IsModeControlWrite(const Event& e) {
    return e.kind == Event::PortOut && (e.port == pc::ColourModeControlPort || e.port == pc::MonoModeControlPort);
}

// The blink calls of a record, or a text saying what is wrong with one.
std::string FindBlinkCalls(const Record& record, std::vector<BlinkCall>& calls) {
    for (std::size_t i = 0; i < record.size(); ++i) {
        const Event& e = record[i];
        if (e.IsService(pc::VideoService, pc::video::Palette)) {
            if (e.al() != pc::video::ToggleBlink) return At(record, i, "palette function other than 03h");
            const std::uint8_t bl = pc::Registers::Low(e.bx);
            if (bl != pc::video::BlinkOff && bl != pc::video::BlinkOn) return At(record, i, "BL neither 00h nor 01h");
            calls.push_back({i, i, bl == pc::video::BlinkOn, 0, 0});
        } else if (IsModeControlWrite(e)) {
            if (i + 1 >= record.size() || !record[i + 1].IsStore(pc::BiosDataSegment, pc::BdaModeSelect) ||
                record[i + 1].count != 1 || record[i + 1].value != e.value)
                return At(record, i, "mode control written without its BIOS copy right after");
            calls.push_back({i, i + 1, (e.value & pc::ModeControlBlink) != 0, e.port, e.value});
            ++i;
        } else if (e.IsStore(pc::BiosDataSegment, pc::BdaModeSelect)) {
            return At(record, i, "the mode control copy stored without a port write");
        }
    }
    return "";
}

// What a made program of iCE art must do on an adapter: port 0 for the
// BIOS form, else the mode control port and the values it is given.
std::function<std::string(const Record&)> BlinkOffForTheRun(std::uint16_t port, std::uint8_t offValue,
                                                            std::uint8_t onValue) {
    return [=](const Record& record) -> std::string {
        std::vector<BlinkCall> calls;
        if (std::string wrong = FindBlinkCalls(record, calls); !wrong.empty()) return wrong;
        if (calls.size() != 2) return std::to_string(calls.size()) + " blink calls, not 2";
        const BlinkCall& off = calls[0];
        const BlinkCall& on = calls[1];
        if (off.on || !on.on) return At(record, off.first, "not blink off and then on");
        for (const BlinkCall* call : {&off, &on}) {
            if (call->port != port) return At(record, call->first, "not the adapter's form of the call");
            if (port != 0 && call->value != (call == &off ? offValue : onValue))
                return At(record, call->first, "not the mode control value of the mode with blink changed");
        }
        // ConsoleInit ends with the hook installed (its last hardware step);
        // BuildStrip begins with the clear. The call is all that comes between.
        std::size_t install = record.size(), clear = record.size();
        for (std::size_t i = 0; i < record.size() && clear == record.size(); ++i) {
            if (record[i].IsService(pc::DosService, pc::dos::SetVector) && install == record.size()) install = i;
            if (record[i].IsService(pc::VideoService, pc::video::ScrollUp) && record[i].al() == 0) clear = i;
        }
        if (install == record.size() || clear == record.size()) return "no hook installed or no clear";
        if (off.first != install + 1 || off.last + 1 != clear)
            return At(record, off.first, "blink off not right between ConsoleInit and BuildStrip's clear");
        // EndProgram: the streams closed (no hardware), blink on, the vector
        // put back, the end.
        const std::size_t n = record.size();
        if (n < 3 || !record[n - 2].IsService(pc::DosService, pc::dos::SetVector) ||
            !record[n - 1].IsService(pc::DosService, pc::dos::EndProcess))
            return "the record does not end with the vector put back and the end";
        if (on.last != n - 3) return At(record, on.first, "blink on not right before the vector is put back");
        return "";
    };
}

model::PowerOn Adapter(bool fontService, std::uint8_t mode) {
    model::PowerOn powerOn;
    powerOn.fontService = fontService;
    powerOn.videoMode = mode;
    return powerOn;
}

}  // namespace

std::string NoBlinkCall(const Record& record) {
    std::vector<BlinkCall> calls;
    if (std::string wrong = FindBlinkCalls(record, calls); !wrong.empty()) return wrong;
    if (!calls.empty()) return At(record, calls[0].first, "a blink call");
    return "";
}

std::vector<OrderCase> IceColoursOrderCases() {
    struct Start {
        const char* name;
        model::PowerOn powerOn;
        std::uint16_t port;
    };
    // Modes 3 and 7 keep 29h in the mode control copy: blink off is 09h.
    const Start starts[] = {
        {"vga", Adapter(true, 3), 0},
        {"vga_mode_7", Adapter(true, 7), 0},
        {"cga", Adapter(false, 3), pc::ColourModeControlPort},
        {"mda_mode_7", Adapter(false, 7), pc::MonoModeControlPort},
    };
    std::vector<OrderCase> all;
    for (const Start& start : starts) {
        const std::string name = std::string("ice_") + start.name;
        all.push_back({name + "_esc",
                       Program::Strip280,
                       start.powerOn,
                       {Keys({key::Right}), Keys({key::Esc})},
                       BlinkOffForTheRun(start.port, 0x09, 0x29)});
        all.push_back({name + "_ctrl_break",
                       Program::Strip280,
                       start.powerOn,
                       {Keys({key::Right}), Break()},
                       BlinkOffForTheRun(start.port, 0x09, 0x29)});
        all.push_back({name + "_ctrl_break_after_esc",
                       Program::Strip280,
                       start.powerOn,
                       {Keys({key::Esc}), BreakAt(AtService(pc::VideoService, pc::video::SetCursorShape, 0x0506))},
                       BlinkOffForTheRun(start.port, 0x09, 0x29)});
    }
    return all;
}

std::vector<OrderCase> HardwareOrderCases() {
    const model::PowerOn plain;
    std::vector<OrderCase> all;
    for (Program program : {Program::Strip280, Program::Strip240}) {
        const std::string name = ProgramName(program);
        all.push_back(
            {name + "_cursor_placed_once_per_flush", program, plain, {Keys({key::Esc})}, CursorPlacedOncePerFlush});
        all.push_back({name + "_cursor_high_then_low", program, plain, {Keys({key::Esc})}, CursorHighThenLow});
        all.push_back(
            {name + "_cga_retrace_wait_per_character", program, Cga(), {Keys({key::Esc})}, RetraceWaitBeforeEachStore});
        all.push_back({name + "_cga_no_retrace_wait_in_draw_view",
                       program,
                       Cga(),
                       {Keys({key::Right}), Keys({key::Esc})},
                       NoRetraceWaitInDrawView});
        all.push_back({name + "_video_control_before_mode_set",
                       program,
                       GraphicsWithCursorEmulationOff(),
                       {Keys({key::Esc})},
                       VideoControlClearedBeforeModeSet});
        all.push_back({name + "_break_echo_through_the_bios",
                       program,
                       plain,
                       {Keys({key::Right}), Break()},
                       BreakEchoThroughTheBios});
    }
    return all;
}

}  // namespace scenario
