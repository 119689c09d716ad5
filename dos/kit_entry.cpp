// KIT.COM: the start-up stub hands over to the kit program.
#include "dos/dos_entries.h"
#include "programs/kit/kit_program.h"

extern "C" [[noreturn]] void DosProgramMain() {
    kit::KitMain();
    __builtin_unreachable();  // KitMain ends the program through EndProgram
}
