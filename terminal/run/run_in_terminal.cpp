/*
 * Runs a program with the controlling terminal as its screen and keyboard, in stages that can each
 * refuse with exit code 1. The colour override and TERM are checked before anything is sent, then
 * the terminal is probed in raw mode, and only then does a host draw. The late refusal, the normal
 * end and the catch each give the terminal back before the signal handlers go.
 */
#include "terminal/run/run_in_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "model/machine.h"
#include "terminal/probe/fitness.h"
#include "terminal/probe/probe.h"
#include "terminal/probe/terminfo_entry.h"
#include "terminal/run/device.h"
#include "terminal/run/emergency_restore.h"
#include "terminal/run/host.h"
#include "terminal/run/signal_handling.h"

namespace terminal {

namespace {

int Refuse(const char* programName, const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", programName, problem.c_str());
    return 1;
}

}  // namespace

int RunInTerminal(const char* programName, void (*program)()) {
    const char* term = std::getenv("TERM");
    std::optional<ColourDepth> override;
    // An empty value counts as unset.
    if (const char* value = std::getenv("STRIP_COLOUR"); value != nullptr && *value != '\0') {
        override = ParseColourOverride(value);
        if (!override) return Refuse(programName, ColourOverrideProblem(value));
    }
    std::string error;
    std::optional<TerminalDevice> device = TerminalDevice::Open(error);
    if (!device) return Refuse(programName, "needs a terminal to show its screen (" + error + ")");
    // A terminal that cannot move its cursor is sent nothing, not even the
    // queries.
    if (DumbTerminal(term)) return Refuse(programName, *TextProblem(term, {}, CursorAddressing::No));

    InstallSignalHandlers();
    try {
        // Armed before raw mode, so that a signal during the probe already finds the saved
        // settings.
        ArmEmergencyRestore(device->Descriptor(), device->SavedSettings());
        device->EnterRawMode();
        // The Linux console shows DCS and OSC strings it does not know as text.
        const bool strings = std::string_view(term).rfind("linux", 0) != 0;
        ProbeOutcome probe = ProbeTerminal(*device, strings);
        const TerminalAnswers answers = probe.Answers();
        // A DA reply settles cursor addressing; terminfo is asked only without one.
        const CursorAddressing addressing =
            answers.deviceAttributes ? CursorAddressing::Yes : TerminfoCursorAddressing(term);
        if (const auto problem = TextProblem(term, answers, addressing)) {
            // No host exists yet and this return bypasses the catch, so the settings are put back
            // here.
            device->RestoreSettings();
            DisarmEmergencyRestore();
            RemoveSignalHandlers();
            return Refuse(programName, *problem);
        }
        TerminalHost host(*device, ChooseColours(override, std::getenv("COLORTERM"), term, answers), answers);
        host.Start(std::move(probe));
        model::Machine machine;
        machine.SetHost(&host);
        const int exitCode = machine.Run(program);
        host.Finish(machine);
        RemoveSignalHandlers();
        return exitCode;
    } catch (const std::exception& failure) {
        // Unwinding has already destroyed the machine and the host, so Finish is out of reach; the
        // device, declared outside the try, still exists. The message comes last, to land on the
        // restored terminal.
        RestoreTerminalNow();
        RemoveSignalHandlers();
        std::fprintf(stderr, "%s: %s\n", programName, failure.what());
        return 1;
    }
}

}  // namespace terminal
