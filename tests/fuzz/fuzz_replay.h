// What the one replay driver (fuzz_replay.cpp) runs: the fuzz targets of the
// suite it is linked with, each by name. A target may also give an alphabet,
// the bytes its sequences are made of: the driver then runs it on inputs a
// fixed-seed generator makes from them as well, so that it reaches deep
// states without a corpus.
#pragma once

#include <cstddef>
#include <string_view>

namespace fuzz_replay {

struct Target {
    const char* name;
    void (*entry)(std::string_view bytes);
    std::string_view alphabet = {};
};

// Defined by each suite's replay_targets.cpp.
extern const Target Targets[];
extern const std::size_t TargetCount;

}  // namespace fuzz_replay
