// Scenarios that every build of the programs must pass with the same
// outcome: the host build and the DOS build on an emulated CPU alike.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/scenario.h"

namespace scenario {

enum class Program { Strip280, Strip240 };

struct NamedScenario {
    std::string name;
    Program program;
    model::PowerOn powerOn;
    Script script;
};

std::vector<NamedScenario> SharedScenarios();

// For test reports: a scenario prints as its name.
inline void PrintTo(const NamedScenario& named, std::ostream* out) { *out << named.name; }
const char* ProgramName(Program program);

}  // namespace scenario
