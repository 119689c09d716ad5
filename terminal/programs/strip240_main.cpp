// strip240 in the terminal it is started from.
#include "programs/strip240/strip240.h"
#include "terminal/run/run_in_terminal.h"

int main() {
    return terminal::RunInTerminal("strip240", [] { Strip240Main(); });
}
