// The shared scenarios on the host build, with the programs' own art.
#include <gtest/gtest.h>

#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/scenario/shared_scenarios.h"

namespace {

class SharedScenario : public testing::TestWithParam<scenario::NamedScenario> {};

TEST_P(SharedScenario, EndsAsExpected) {
    const scenario::NamedScenario& named = GetParam();
    const viewer::ViewerConfig& config = named.program == scenario::Program::Strip280 ? Strip280Config : Strip240Config;
    const scenario::Outcome outcome = scenario::Run(named.powerOn, named.script, scenario::NativeRunner(config));
    EXPECT_FALSE(outcome.stepsLeft) << scenario::Describe(outcome);
    EXPECT_TRUE(outcome.exitCode == 0 || outcome.exitCode == 255 || outcome.exitCode == scenario::Outcome::StillRunning)
        << scenario::Describe(outcome);
    // The saved Ctrl-Break vector is back whenever the program has ended.
    if (outcome.exitCode != scenario::Outcome::StillRunning) {
        EXPECT_EQ(outcome.breakVector, (pc::FarPointer{0xF000, 0xFF53}));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, SharedScenario, testing::ValuesIn(scenario::SharedScenarios()),
                         [](const testing::TestParamInfo<scenario::NamedScenario>& info) { return info.param.name; });

}  // namespace
