// The modelled PC's own behaviour where the programs rely on it.
#include <gtest/gtest.h>

#include "model/machine.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"
#include "platform/pc_services.h"

namespace {

TEST(KeyQueue, HoldsFifteenKeyCodesAndDropsTheRest) {
    model::Machine machine;
    for (std::uint16_t key = 1; key <= 15; ++key) EXPECT_TRUE(machine.QueueKey(key));
    EXPECT_FALSE(machine.QueueKey(16));
    EXPECT_EQ(machine.QueuedKeys(), 15u);
    machine.Run([] {
        for (std::uint16_t want = 1; want <= 15; ++want) {
            pc::Registers regs;
            regs.ax = pc::Ax(pc::keyboard::ReadKey);
            pc::CallInterrupt(pc::KeyboardService, regs);
            ASSERT_EQ(regs.ax, want);
        }
        pc::Registers regs;
        regs.ax = pc::Ax(pc::keyboard::KeyStatus);
        pc::CallInterrupt(pc::KeyboardService, regs);
        EXPECT_TRUE(regs.ZeroSet());
    });
}

TEST(KeyQueue, CtrlBreakDropsTheQueueRunsInt1BhThenQueues0000) {
    model::Machine machine;
    static model::Machine* seen;
    static std::size_t queuedInHandler;
    seen = &machine;
    queuedInHandler = 99;
    machine.SetVector(pc::CtrlBreakVector, pc::InterruptEntry([] { queuedInHandler = seen->QueuedKeys(); }));
    for (int i = 0; i < 15; ++i) machine.QueueKey(0x4D00);
    machine.CtrlBreak();
    EXPECT_EQ(queuedInHandler, 0u);
    EXPECT_EQ(machine.QueuedKeys(), 1u);
    machine.Run([] {
        pc::Registers regs;
        regs.ax = pc::Ax(pc::keyboard::KeyStatus);
        regs.flags = pc::Registers::ZeroFlag;
        pc::CallInterrupt(pc::KeyboardService, regs);
        EXPECT_FALSE(regs.ZeroSet());
        EXPECT_EQ(regs.ax, 0x0000);
    });
}

TEST(Dos, SetsAndGetsVectorsAndEndsTheProcess) {
    model::Machine machine;
    static bool after;
    after = false;
    EXPECT_EQ(machine.Run([] {
        pc::Registers regs;
        regs.ax = pc::Ax(pc::dos::SetVector, pc::CtrlBreakVector);
        regs.ds = 0x1234;
        regs.dx = 0x5678;
        pc::CallInterrupt(pc::DosService, regs);
        regs = pc::Registers{};
        regs.ax = pc::Ax(pc::dos::GetVector, pc::CtrlBreakVector);
        pc::CallInterrupt(pc::DosService, regs);
        EXPECT_EQ(regs.es, 0x1234);
        EXPECT_EQ(regs.bx, 0x5678);
        regs.ax = pc::Ax(pc::dos::EndProcess, 0x2A);
        pc::CallInterrupt(pc::DosService, regs);
        after = true;
    }),
              0x2A);
    EXPECT_FALSE(after);
    EXPECT_TRUE(machine.Ended());
}

TEST(Crtc, RetraceBitChangesAndCursorRegistersFollowThePorts) {
    model::Machine machine;
    machine.Run([] {
        const std::uint8_t first = pc::InByte(0x3DA) & 1;
        const std::uint8_t second = pc::InByte(0x3DA) & 1;
        EXPECT_NE(first, second);
        pc::OutByte(0x3D4, 0x0E);
        pc::OutByte(0x3D5, 0x01);
        pc::OutByte(0x3D4, 0x0F);
        pc::OutByte(0x3D5, 0x23);
        pc::OutByte(0x3B4, 0x0F);  // no mono adapter in a colour mode
        pc::OutByte(0x3B5, 0x77);
    });
    EXPECT_EQ(machine.CrtcCursorAddress(), 0x0123);
    // The mono ports are not the CRTC's in a colour mode: both writes are recorded.
    EXPECT_EQ(machine.Unserved(), (std::vector<std::string>{"port 03B4h written", "port 03B5h written"}));
}

TEST(VideoBios, FontInformationOnlyOnEgaAndVga) {
    struct Case {
        bool fontService;
        std::uint8_t rows;
        std::uint8_t dl;
    };
    for (const Case& c : {Case{true, 25, 24}, Case{true, 50, 49}, Case{false, 50, 0}}) {
        model::PowerOn powerOn;
        powerOn.fontService = c.fontService;
        powerOn.textRows = c.rows;
        model::Machine machine(powerOn);
        static std::uint8_t dl;
        machine.Run([] {
            pc::Registers regs;
            regs.ax = pc::Ax(pc::video::Font, pc::video::FontInformation);
            pc::CallInterrupt(pc::VideoService, regs);
            dl = regs.dl();
        });
        EXPECT_EQ(dl, c.dl);
    }
}

}  // namespace
