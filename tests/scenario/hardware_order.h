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

inline void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

}  // namespace scenario
