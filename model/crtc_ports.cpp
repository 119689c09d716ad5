// The CRTC behind the port pair that the BIOS data area names, and its status
// port, whose retrace bit changes on every read so that a wait for the start
// of a retrace always ends; on a CGA class adapter also the write-only mode
// control port, of which the model keeps the blink bit.
#include "model/machine.h"
#include "platform/pc_addresses.h"

namespace model {

std::uint8_t Machine::PortIn(std::uint16_t port) {
    const std::uint16_t index = Word(pc::BiosDataSegment, pc::BdaCrtcPort);
    std::uint8_t value = 0xFF;
    if (port == index + pc::CrtcStatusFromIndex) {
        retraceBit_ = !retraceBit_;
        value = retraceBit_ ? 0x09 : 0x00;
    } else if (port == index) {
        value = crtcIndex_;
    } else if (port == index + 1) {
        value = crtc_[crtcIndex_];
    } else {
        RecordUnservedPort(port, "read");
    }
    if (host_ != nullptr) host_->PortRead(*this, port, value);
    return value;
}

void Machine::PortOut(std::uint16_t port, std::uint8_t value) {
    const std::uint16_t index = Word(pc::BiosDataSegment, pc::BdaCrtcPort);
    if (port == index) {
        crtcIndex_ = static_cast<std::uint8_t>(value & 0x1F);
    } else if (port == index + 1) {
        crtc_[crtcIndex_] = value;
        ChangedScreen();
    } else if (port == index + pc::ModeControlFromIndex && !fontService_) {
        SetBlinking((value & pc::ModeControlBlink) != 0);
    } else {
        RecordUnservedPort(port, "written");
    }
}

}  // namespace model
