// STRIP240.COM: the start-up stub hands over to the program's entry.
#include "dos/dos_entries.h"
#include "programs/strip240/strip240.h"

extern "C" [[noreturn]] void DosProgramMain() { Strip240Main(); }
