// strip280 in the terminal it is started from.
#include "programs/strip280/strip280.h"
#include "terminal/run/run_in_terminal.h"

int main() {
    return terminal::RunInTerminal("strip280", [] { Strip280Main(); });
}
