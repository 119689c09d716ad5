/*
 * Opens the controlling terminal, runs the program on a modelled machine hosted by it, and returns
 * the program's exit code, or 1 on failure. The handlers are in place before Start changes the
 * terminal and stay until Finish or the emergency restore is done, so a signal in between is still
 * caught.
 */
#include "terminal/run_in_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "model/machine.h"
#include "terminal/colour_depth.h"
#include "terminal/emergency_restore.h"
#include "terminal/signal_handling.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_host.h"

namespace terminal {

int RunInTerminal(const char* programName, void (*program)()) {
    std::string error;
    std::optional<TerminalDevice> device = TerminalDevice::Open(error);
    if (!device) {
        std::fprintf(stderr, "%s: needs a terminal to show its screen (%s)\n", programName, error.c_str());
        return 1;
    }
    TerminalHost host(*device, DetectColourDepth(std::getenv("COLORTERM"), std::getenv("TERM")));
    InstallSignalHandlers();
    try {
        host.Start();
        model::Machine machine;
        machine.SetHost(&host);
        const int exitCode = machine.Run(program);
        host.Finish(machine);
        RemoveSignalHandlers();
        return exitCode;
    } catch (const std::exception& failure) {
        // An exception skips Finish, so the terminal is restored here, before the message is
        // printed.
        RestoreTerminalNow();
        RemoveSignalHandlers();
        std::fprintf(stderr, "%s: %s\n", programName, failure.what());
        return 1;
    }
}

}  // namespace terminal
