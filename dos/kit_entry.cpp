// KIT.COM: the start-up stub hands over to the kit program, which runs the
// viewer with the configuration of its data block.
#include "dos/dos_entries.h"
#include "programs/kit/kit_program.h"

extern "C" [[noreturn]] void DosProgramMain() { kit::KitMain(); }
