// Host functions that stand as interrupt handlers on the modelled PC: each
// gets a far address in the BIOS segment that can go into the vector table.
#pragma once

#include "platform/pc.h"

namespace model {

pc::FarPointer RegisterService(void (*service)());
// The service behind a far address, or nullptr when none was registered there.
void (*RegisteredService(pc::FarPointer address))();

}  // namespace model
