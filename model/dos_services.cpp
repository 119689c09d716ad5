// INT 21h: the DOS services the programs use, on the modelled PC.
#include "model/machine.h"

namespace model {

void Machine::Dos(pc::Registers& regs) {
    switch (regs.ah()) {
        case pc::dos::SetVector:  // vector AL to DS:DX
            SetVector(regs.al(), {.segment = regs.ds, .offset = regs.dx});
            break;
        case pc::dos::GetVector: {  // vector AL into ES:BX
            const pc::FarPointer vector = Vector(regs.al());
            regs.es = vector.segment;
            regs.bx = vector.offset;
            break;
        }
        case pc::dos::EndProcess:  // exit code AL
            ended_ = true;
            exitCode_ = regs.al();
            endProcess(*this, regs.al());
            break;
        default: RecordUnserved(pc::DosService, regs); break;
    }
}

}  // namespace model
