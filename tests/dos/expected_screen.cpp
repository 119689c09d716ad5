// dos_expected_screen <strip280|strip240> <right presses> <stay|esc|break> <out>
//
// What the host build leaves on the screen after that many separate Right
// presses and then nothing, Esc or Ctrl-Break, started as from a DOS prompt
// in grey on black: the 4000 bytes of the colour text buffer's 80 x 25 cells,
// then three bytes: 1 when the cursor shows, its row, its column.
#include <cstdio>
#include <fstream>
#include <string>

#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/scenario/scenario.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: dos_expected_screen <strip280|strip240> <right presses> <stay|esc|break> <out>\n");
        return 2;
    }
    const std::string program = argv[1];
    const std::string end = argv[3];
    if ((program != "strip280" && program != "strip240") || (end != "stay" && end != "esc" && end != "break")) {
        std::fprintf(stderr, "dos_expected_screen: unknown program or end\n");
        return 2;
    }
    const viewer::ViewerConfig& config = program == "strip280" ? Strip280Config : Strip240Config;

    scenario::Script script = scenario::OneByOne(scenario::key::Right, std::stoi(argv[2]));
    if (end == "esc") script.push_back(scenario::Keys({scenario::key::Esc}));
    if (end == "break") script.push_back(scenario::Break());
    const scenario::Outcome outcome = scenario::Run(model::PowerOn{}, script, scenario::NativeRunner(config));

    std::string bytes(outcome.colourText.begin(), outcome.colourText.begin() + 4000);
    bytes += static_cast<char>((outcome.crtc[0] & 0x20) == 0 ? 1 : 0);
    bytes += static_cast<char>(outcome.cursorWord >> 8);
    bytes += static_cast<char>(outcome.cursorWord & 0xFF);
    std::ofstream out(argv[4], std::ios::binary);
    out << bytes;
    return out ? 0 : 1;
}
