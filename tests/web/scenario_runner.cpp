// Prints the outcome of every shared scenario, and of every tall scenario on
// the made programs' viewer, as one line of text, so that two builds of the
// programs (the host's and the browser's WebAssembly under Node.js) can be
// compared line by line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/scenario/shared_scenarios.h"
#include "tests/scenario/tall_art.h"

namespace {

// FNV-1a: a text buffer in 16 hex digits.
std::uint64_t Digest(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3ull;
    return hash;
}

void Print(const std::string& name, const scenario::Outcome& outcome) {
    std::printf("%s: %s, break vector %04X:%04X, colour text %016llx, mono text %016llx\n", name.c_str(),
                scenario::Describe(outcome).c_str(), outcome.breakVector.segment, outcome.breakVector.offset,
                static_cast<unsigned long long>(Digest(outcome.colourText)),
                static_cast<unsigned long long>(Digest(outcome.monoText)));
}

}  // namespace

int main() {
    for (const scenario::NamedScenario& named : scenario::SharedScenarios()) {
        const viewer::ViewerConfig& config =
            named.program == scenario::Program::Strip280 ? Strip280Config : Strip240Config;
        Print(named.name, scenario::Run(named.powerOn, named.script, scenario::NativeRunner(config)));
    }
    for (const scenario::TallScenario& named : scenario::TallScenarios())
        Print(named.name, scenario::Run({}, named.script, scenario::ArtRunner(scenario::ArtOf(named.shape).config)));
    return 0;
}
