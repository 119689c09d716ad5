// Runs a piece of console code as a program on a modelled PC, after the
// start-up that every program does (vector saved, console set up).
#pragma once

#include <functional>

#include "console/console.h"
#include "model/machine.h"
#include "tests/scenario/scenario.h"

namespace fixture {

// Like every scenario, the run fails (throws scenario::UnservedCall) when the
// code reached anything the modelled PC does not serve.
inline int RunConsole(model::Machine& machine, const std::function<void()>& body) {
    const int exitCode = machine.Run([&] {
        console::SaveBreakVector();
        console::ConsoleInit();
        body();
    });
    scenario::RequireAllServed(machine);
    return exitCode;
}

// Fills the displayed text screen with a pattern, so that a cell that the
// console must leave alone shows when it is touched.
inline void FillPattern(model::Machine& machine) {
    for (int at = 0; at < machine.Rows() * machine.Columns(); ++at)
        machine.SetWord(machine.DisplayedSegment(), static_cast<std::uint16_t>(2 * at),
                        static_cast<std::uint16_t>(0x0200 | (at & 0xFF)));
}

}  // namespace fixture
