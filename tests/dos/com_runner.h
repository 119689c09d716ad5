// Runs a DOS .COM program on an emulated 16-bit x86 CPU with the modelled PC
// as its BIOS, DOS and ports: the program's int instructions are served by
// the model, the model's memory image is the guest's memory, port accesses go
// to the model's CRTC, and Ctrl-Break reaches the guest's INT 1Bh handler as
// a real interrupt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/scenario/scenario.h"

namespace dostest {

// Segment of the program segment prefix; the program starts at offset 100h.
constexpr std::uint16_t ProgramSegment = 0x1000;

std::vector<std::uint8_t> ReadComFile(const std::string& path);

// A scenario runner for the program image. Throws std::runtime_error when the
// guest faults, runs an invalid instruction, halts, raises an interrupt the
// machine does not serve, runs on for half a minute without a service call
// or interrupt, or has an interrupt handler that does not give back every
// register as it found it.
scenario::Runner ComRunner(std::vector<std::uint8_t> image);

}  // namespace dostest
