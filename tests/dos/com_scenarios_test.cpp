// Every shared scenario on the host build and on the .COM program on an
// emulated CPU: both must leave the same outcome.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/pc_services.h"
#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/dos/com_runner.h"
#include "tests/scenario/hardware_order.h"
#include "tests/scenario/shared_scenarios.h"
#include "tests/scenario/tall_art.h"
#include "tools/make/kit_image.h"

namespace {

const std::vector<std::uint8_t>& ComImage(scenario::Program program) {
    static const std::vector<std::uint8_t> strip280 = dostest::ReadComFile(STRIP280_COM_PATH);
    static const std::vector<std::uint8_t> strip240 = dostest::ReadComFile(STRIP240_COM_PATH);
    return program == scenario::Program::Strip280 ? strip280 : strip240;
}

// The first cell where two text buffers differ, for a failure message.
std::string FirstDifference(const std::vector<std::uint8_t>& host, const std::vector<std::uint8_t>& dos) {
    for (std::size_t at = 0; at + 1 < host.size() && at + 1 < dos.size(); at += 2) {
        if (host[at] == dos[at] && host[at + 1] == dos[at + 1]) continue;
        char text[100];
        std::snprintf(text, sizeof text, "cell %zu (row %zu, column %zu): host %02X/%02X, DOS %02X/%02X", at / 2,
                      at / 160, at % 160 / 2, host[at], host[at + 1], dos[at], dos[at + 1]);
        return text;
    }
    return host.size() == dos.size() ? "none" : "sizes differ";
}

// What both builds must do alike: every service call, port access and word
// or byte store. Left out are the view's row copies, which the host build
// makes as one store per row and the .COM file as double-word string moves,
// and the offset of BreakHook's entry, which is the program's own address.
scenario::Record Comparable(const scenario::Record& record) {
    scenario::Record kept;
    for (scenario::Event event : record) {
        if (event.kind == scenario::Event::Store && event.count > 2) continue;
        if (event.IsService(pc::DosService, pc::dos::SetVector)) event.dx = 0;
        kept.push_back(event);
    }
    return kept;
}

// The first event where two records differ, for a failure message.
std::string FirstDifference(const scenario::Record& host, const scenario::Record& dos) {
    for (std::size_t i = 0; i < host.size() && i < dos.size(); ++i)
        if (!(host[i] == dos[i]))
            return "event " + std::to_string(i) + ": host " + scenario::Describe(host[i]) + ", DOS " +
                   scenario::Describe(dos[i]);
    return "lengths " + std::to_string(host.size()) + " and " + std::to_string(dos.size());
}

// What both kinds of scenario compare: the exit, the colour text, the
// cursor, the steps left and the record of service calls and stores.
void ExpectSameScreenAndRecord(const scenario::Outcome& host, const scenario::Outcome& dos) {
    EXPECT_EQ(dos.exitCode, host.exitCode);
    EXPECT_EQ(dos.colourText, host.colourText) << "colour text: " << FirstDifference(host.colourText, dos.colourText);
    EXPECT_EQ(dos.cursorWord, host.cursorWord);
    EXPECT_EQ(dos.cursorShape, host.cursorShape);
    EXPECT_EQ(dos.stepsLeft, host.stepsLeft);
    const scenario::Record hostRecord = Comparable(host.record);
    const scenario::Record dosRecord = Comparable(dos.record);
    EXPECT_TRUE(dosRecord == hostRecord) << FirstDifference(hostRecord, dosRecord);
}

class ComScenario : public testing::TestWithParam<scenario::NamedScenario> {};

TEST_P(ComScenario, SameOutcomeAsTheHostBuild) {
    const scenario::NamedScenario& named = GetParam();
    const viewer::ViewerConfig& config = named.program == scenario::Program::Strip280 ? Strip280Config : Strip240Config;
    const scenario::Outcome host = scenario::Run(named.powerOn, named.script, scenario::NativeRunner(config));
    const scenario::Outcome dos =
        scenario::Run(named.powerOn, named.script, dostest::ComRunner(ComImage(named.program)));

    ExpectSameScreenAndRecord(host, dos);
    EXPECT_EQ(dos.monoText, host.monoText) << "mono text: " << FirstDifference(host.monoText, dos.monoText);
    EXPECT_EQ(dos.videoMode, host.videoMode);
    EXPECT_EQ(dos.crtc, host.crtc);
    EXPECT_EQ(dos.beeps, host.beeps);
    EXPECT_EQ(dos.queuedKeys, host.queuedKeys);
    // While the program still runs its own hook is installed, at its own address.
    if (host.exitCode != scenario::Outcome::StillRunning) {
        EXPECT_EQ(dos.breakVector, host.breakVector);
    } else {
        EXPECT_EQ(dos.breakVector.segment, dostest::ProgramSegment);
    }
    EXPECT_FALSE(host.stepsLeft) << scenario::Describe(host);
}

INSTANTIATE_TEST_SUITE_P(Programs, ComScenario, testing::ValuesIn(scenario::SharedScenarios()),
                         [](const testing::TestParamInfo<scenario::NamedScenario>& info) { return info.param.name; });

// The orders and counts of what the hardware sees, on the .COM files.
class ComHardwareOrder : public testing::TestWithParam<scenario::OrderCase> {};

TEST_P(ComHardwareOrder, IsAsTheHardwareMustSeeIt) {
    const scenario::OrderCase& c = GetParam();
    const scenario::Outcome dos = scenario::Run(c.powerOn, c.script, dostest::ComRunner(ComImage(c.program)));
    ASSERT_NE(dos.exitCode, scenario::Outcome::StillRunning) << scenario::Describe(dos);
    EXPECT_EQ(c.check(dos.record), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, ComHardwareOrder, testing::ValuesIn(scenario::HardwareOrderCases()),
                         [](const testing::TestParamInfo<scenario::OrderCase>& info) { return info.param.name; });

// KIT.COM made into a program of strip280's art with iCE colours, as the
// art tools make one.
const std::vector<std::uint8_t>& IceKitImage() {
    static const std::vector<std::uint8_t> image = [] {
        art::KitProgram program = art::KitProgramOfConfig(Strip280Config, "ICE");
        program.iceColours = true;
        return art::MakeFromKit(dostest::ReadComFile(KIT_COM_PATH), program, "KIT.COM");
    }();
    return image;
}

// The made program's blink calls on the .COM: the order table, and the
// same record as the host build of the same configuration.
class ComIceColoursOrder : public testing::TestWithParam<scenario::OrderCase> {};

TEST_P(ComIceColoursOrder, BlinkOffForTheRunAndOnAgainAtTheEnd) {
    const scenario::OrderCase& c = GetParam();
    viewer::ViewerConfig config = Strip280Config;
    config.iceColours = true;
    const scenario::Outcome host = scenario::Run(c.powerOn, c.script, scenario::ArtRunner(config));
    const scenario::Outcome dos = scenario::Run(c.powerOn, c.script, dostest::ComRunner(IceKitImage()));
    ASSERT_NE(dos.exitCode, scenario::Outcome::StillRunning) << scenario::Describe(dos);
    EXPECT_EQ(c.check(dos.record), "");
    EXPECT_TRUE(dos.blinking);
    EXPECT_EQ(dos.exitCode, host.exitCode);
    EXPECT_EQ(dos.colourText, host.colourText) << "colour text: " << FirstDifference(host.colourText, dos.colourText);
    const scenario::Record hostRecord = Comparable(host.record);
    const scenario::Record dosRecord = Comparable(dos.record);
    EXPECT_TRUE(dosRecord == hostRecord) << FirstDifference(hostRecord, dosRecord);
}

INSTANTIATE_TEST_SUITE_P(MadePrograms, ComIceColoursOrder, testing::ValuesIn(scenario::IceColoursOrderCases()),
                         [](const testing::TestParamInfo<scenario::OrderCase>& info) { return info.param.name; });

// KIT.COM made into a program of each tall art, as the art tools make one:
// the same outcome as the host build of the art's configuration in every
// tall scenario.
const std::vector<std::uint8_t>& TallKitImage(scenario::TallShape shape) {
    static std::map<scenario::TallShape, std::vector<std::uint8_t>> images;
    std::vector<std::uint8_t>& image = images[shape];
    if (image.empty())
        image = art::MakeFromKit(dostest::ReadComFile(KIT_COM_PATH),
                                 art::KitProgramOfConfig(scenario::ArtOf(shape).config, "TALL"), "KIT.COM");
    return image;
}

class ComTallScenario : public testing::TestWithParam<scenario::TallScenario> {};

TEST_P(ComTallScenario, SameOutcomeAsTheHostBuild) {
    const scenario::TallScenario& named = GetParam();
    const scenario::Outcome host =
        scenario::Run({}, named.script, scenario::ArtRunner(scenario::ArtOf(named.shape).config));
    const scenario::Outcome dos = scenario::Run({}, named.script, dostest::ComRunner(TallKitImage(named.shape)));
    ExpectSameScreenAndRecord(host, dos);
    EXPECT_EQ(dos.exitCode, named.exitCode);
}

INSTANTIATE_TEST_SUITE_P(MadePrograms, ComTallScenario, testing::ValuesIn(scenario::TallScenarios()),
                         [](const testing::TestParamInfo<scenario::TallScenario>& info) { return info.param.name; });

}  // namespace
