// The terminal kit program: RunInTerminal with the kit program, named in its
// messages as its data block names it.
#include "programs/kit/kit_program.h"
#include "programs/kit/kit_rules.h"
#include "terminal/run/run_in_terminal.h"

int main() {
    static char name[kit::NameCapacity + 1];
    const std::uint8_t* counted = kit::ProgramName(kit::Storage);
    for (int i = 0; i < counted[0]; ++i) {
        const char c = static_cast<char>(counted[1 + i]);
        name[i] = kit::NameCharacter(c) ? c : '?';
    }
    return terminal::RunInTerminal(name, [] { kit::KitMain(); });
}
