// The emulated-CPU runner itself: that what it is there to catch shows, on
// small hand-assembled programs, and that the programs' start-up clears .bss
// in memory that the runner filled with junk.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/pc_services.h"
#include "tests/dos/com_runner.h"

namespace {

struct FaultCase {
    const char* name;
    std::vector<std::uint8_t> program;  // loaded at 100h
    scenario::Script script;
    const char* error;  // part of the runner's message
};

// For test reports: a case prints as its name.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// Installs a Ctrl-Break handler at 10Eh and then polls the keyboard for ever.
std::vector<std::uint8_t> WithBreakHandler(std::vector<std::uint8_t> handler) {
    // clang-format off
    std::vector<std::uint8_t> program = {
        0xB8, pc::CtrlBreakVector, pc::dos::SetVector,  // mov ax, 251Bh
        0xBA, 0x0E, 0x01,                               // mov dx, 010Eh
        0xCD, pc::DosService,                           // int 21h
        0xB4, pc::keyboard::KeyStatus,                  // poll: mov ah, 01h
        0xCD, pc::KeyboardService,                      // int 16h
        0xEB, 0xFA,        // jmp poll
    };
    // clang-format on
    for (std::uint8_t byte : handler) program.push_back(byte);  // insert() trips a false -Warray-bounds in g++ 12
    return program;
}

class RunnerFault : public testing::TestWithParam<FaultCase> {};

TEST_P(RunnerFault, IsReported) {
    const FaultCase& fault = GetParam();
    try {
        scenario::Run(model::PowerOn{}, fault.script, dostest::ComRunner(fault.program));
        FAIL() << "the runner reported nothing";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(fault.error), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerFault,
    testing::Values(FaultCase{"handler_changes_a_register",
                              WithBreakHandler({0x31, 0xDB, 0xCF}),  // xor bx, bx; iret
                              {scenario::Break()},
                              "handler changed EBX"},
                    FaultCase{"handler_changes_an_upper_half",
                              WithBreakHandler({0x66, 0xC1, 0xE6, 0x10, 0xCF}),  // shl esi, 16; iret
                              {scenario::Break()},
                              "handler changed ESI"},
                    FaultCase{"handler_changes_a_segment_register",
                              WithBreakHandler({0x0E, 0x07, 0xCF}),  // push cs; pop es; iret
                              {scenario::Break()},
                              "handler changed ES"},
                    FaultCase{"invalid_instruction", {0x0F, 0x0B}, {}, "Invalid instruction"},  // ud2
                    FaultCase{"halt", {0xF4}, {}, "stopped on its own"},                        // hlt
                    FaultCase{"interrupt_the_machine_does_not_serve", {0xCD, 0x33}, {}, "interrupt 33h"},
                    FaultCase{
                        "memory_past_one_megabyte",
                        {0xB8, 0xFF, 0xFF, 0x8E, 0xD8, 0xA0, 0x00, 0x80},  // mov ax, FFFFh; mov ds, ax; mov al, [8000h]
                        {},
                        "unmapped memory"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The address of a symbol in a linker map, from its "0x... name = ." line.
std::uint32_t MapSymbol(const std::string& mapPath, const std::string& name) {
    std::ifstream map(mapPath);
    for (std::string text; std::getline(map, text);) {
        const std::size_t at = text.find("0x");
        if (at == std::string::npos || text.find(" " + name + " = .") == std::string::npos) continue;
        return static_cast<std::uint32_t>(std::stoul(text.substr(at + 2), nullptr, 16));
    }
    throw std::runtime_error(name + " not in " + mapPath);
}

// Watches the first service call, by which the start-up must have cleared
// .bss, and ends the program with Esc.
class FirstServiceWatch : public model::MachineHost {
public:
    FirstServiceWatch(std::uint32_t bssStart, std::uint32_t bssEnd) : start_(bssStart), end_(bssEnd) {}

    void BeforeAccess(model::Machine& machine, const model::Access& access) override {
        if (access.kind != model::Access::Interrupt || checked_) return;
        checked_ = true;
        const std::uint8_t* segment = machine.Memory() + model::Machine::Linear(dostest::ProgramSegment, 0);
        for (std::uint32_t at = start_; at < end_; ++at) nonZeroInBss_ += segment[at] != 0 ? 1 : 0;
        // Past the stack nothing is written: the runner's junk is still there.
        for (std::uint32_t at = 0xFF00; at < 0xFFF0; ++at) nonZeroPastStack_ += segment[at] != 0 ? 1 : 0;
    }
    void KeyboardPolled(model::Machine& machine, bool) override {
        if (!escQueued_) machine.QueueKey(scenario::key::Esc);
        escQueued_ = true;
    }

    bool checked_ = false;
    int nonZeroInBss_ = 0;
    int nonZeroPastStack_ = 0;

private:
    std::uint32_t start_, end_;
    bool escQueued_ = false;
};

TEST(ComStartUp, ClearsBssInMemoryFullOfJunk) {
    for (const auto& [com, map] : {std::pair<const char*, const char*>{STRIP280_COM_PATH, STRIP280_MAP_PATH},
                                   std::pair<const char*, const char*>{STRIP240_COM_PATH, STRIP240_MAP_PATH}}) {
        SCOPED_TRACE(com);
        FirstServiceWatch watch(MapSymbol(map, "__bss_start"), MapSymbol(map, "__bss_end"));
        model::Machine machine;
        machine.SetHost(&watch);
        EXPECT_EQ(dostest::ComRunner(dostest::ReadComFile(com))(machine), 0);
        machine.SetHost(nullptr);
        EXPECT_TRUE(watch.checked_);
        EXPECT_EQ(watch.nonZeroInBss_, 0);
        EXPECT_GT(watch.nonZeroPastStack_, 100);
    }
}

}  // namespace
