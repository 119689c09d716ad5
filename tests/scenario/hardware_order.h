// The orders and counts of what the hardware sees, which a final screen does
// not show: each case runs a whole program and checks its record of service
// calls, port accesses and stores. Every build must pass them alike: the
// host build and the .COM files on an emulated CPU.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/shared_scenarios.h"

namespace scenario {

struct OrderCase {
    std::string name;
    Program program;
    model::PowerOn powerOn;
    Script script;
    // Empty when the record is right; otherwise what is wrong with it.
    std::function<std::string(const Record&)> check;
};

std::vector<OrderCase> HardwareOrderCases();

// A made program of art with bright backgrounds: the program's art run with
// iceColours set (on the host its ViewerConfig with the flag; on the .COM
// the kit program with the block's flag). Blink goes off right after
// ConsoleInit, before BuildStrip's clear, in the adapter's form, and back
// on in EndProgram, after Esc and after Ctrl-Break alike.
std::vector<OrderCase> IceColoursOrderCases();

// Empty when the record has no blink call in either form; for the shipped
// programs, which never make one.
std::string NoBlinkCall(const Record& record);

inline void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

}  // namespace scenario
