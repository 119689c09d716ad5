// The guard against a model that silently does nothing: a run that reaches
// an interrupt function, vector or port the modelled PC does not serve
// fails, naming the call.
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "platform/pc_services.h"
#include "tests/scenario/scenario.h"

namespace {

struct UnservedCase {
    const char* name;
    void (*program)();
    const char* named;  // what the failure must name
};

void PrintTo(const UnservedCase& c, std::ostream* out) { *out << c.name; }

void Call(std::uint8_t vector, std::uint16_t ax, std::uint16_t bx = 0) {
    pc::Registers regs;
    regs.ax = ax;
    regs.bx = bx;
    pc::CallInterrupt(vector, regs);
}

const UnservedCase UnservedCases[] = {
    {"video_function", [] { Call(pc::VideoService, 0x0A41); }, "INT 10h function 0Ah (AX=0A41h)"},
    {"font_subfunction", [] { Call(pc::VideoService, pc::Ax(pc::video::Font, 0x04)); }, "INT 10h function 11h"},
    {"cursor_on_page_1", [] { Call(pc::VideoService, pc::Ax(pc::video::SetCursorPosition), 0x0100); },
     "INT 10h function 02h (AX=0200h) for a page other than 0"},
    {"keyboard_function", [] { Call(pc::KeyboardService, 0x0200); }, "INT 16h function 02h"},
    {"dos_function", [] { Call(pc::DosService, 0x0900); }, "INT 21h function 09h"},
    {"vector_with_no_handler", [] { Call(0x33, 0x0000); }, "INT 33h with no handler"},
    {"port_read", [] { pc::InByte(0x60); }, "port 0060h read"},
    {"port_written", [] { pc::OutByte(0x61, 0x03); }, "port 0061h written"},
    {"vector_table_written_directly", [] { pc::PokeWord(0x0000, 0x006C, 0x1234); },
     "the vector table written directly at 0000:006Ch"},
    {"vector_table_read_directly", [] { pc::PeekWord(0x0000, 0x006E); },
     "the vector table read directly at 0000:006Eh"},
};

class UnservedCall : public testing::TestWithParam<UnservedCase> {};

TEST_P(UnservedCall, FailsTheRunWithTheCallsName) {
    const UnservedCase& c = GetParam();
    void (*program)() = c.program;
    const scenario::Runner runner = [program](model::Machine& machine) { return machine.Run(program); };
    try {
        scenario::Run(model::PowerOn{}, {}, runner);
        ADD_FAILURE() << "the run passed";
    } catch (const scenario::UnservedCall& failure) {
        EXPECT_NE(std::string(failure.what()).find(c.named), std::string::npos) << failure.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Model, UnservedCall, testing::ValuesIn(UnservedCases),
                         [](const testing::TestParamInfo<UnservedCase>& info) { return std::string(info.param.name); });

TEST(UnservedCall, ServedCallsPassIncludingTheCgaFontQuery) {
    // A CGA BIOS does not answer AX=1130h: the model serves that by leaving
    // the registers alone, which is no unserved call.
    model::PowerOn cga;
    cga.fontService = false;
    const scenario::Runner runner = [](model::Machine& machine) {
        return machine.Run([] {
            Call(pc::VideoService, pc::Ax(pc::video::Font, pc::video::FontInformation));
            Call(pc::VideoService, pc::Ax(pc::video::GetMode));
            pc::InByte(0x3DA);
        });
    };
    EXPECT_NO_THROW(scenario::Run(cga, {}, runner));
}

}  // namespace
