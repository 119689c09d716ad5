// The art readers' fuzz entries, by the names the replay driver takes.
#include <iterator>

#include "art_fuzz_targets.h"
#include "tests/fuzz/fuzz_replay.h"

namespace fuzz_replay {

const Target Targets[] = {
    {"ans", art_fuzz::FuzzAns},
    {"bin", art_fuzz::FuzzBin},
    {"xb", art_fuzz::FuzzXBin},
    {"sauce", art_fuzz::FuzzSauce},
    {"page_source", art_fuzz::FuzzPageSource},
    {"strip_list", art_fuzz::FuzzStripList},
};
const std::size_t TargetCount = std::size(Targets);

}  // namespace fuzz_replay
