// STRIP280.COM: the start-up stub hands over to the program's entry.
#include "dos/dos_entries.h"
#include "programs/strip280/strip280.h"

extern "C" [[noreturn]] void DosProgramMain() { Strip280Main(); }
