// Runs a fuzz target of the terminal host's readers where libFuzzer is not at
// hand (a gcc build): on inputs made from terminal-like bytes by a
// fixed-seed generator, and on any files named on the command line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    for (int arg = 1; arg < argc; ++arg) {
        std::ifstream file(argv[arg], std::ios::binary);
        std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    // Bytes that make up sequences, so that the generator reaches deep states.
    const std::uint8_t alphabet[] = {0x1B, '[',  'O',  ';',  '1',  '2',  '5',  '~',  'A',  'C',  'P',  'Z', 'a',
                                     0x03, 0x1A, 0x00, 0x7F, '\r', 0xC3, 0xA9, 0xE2, 0x96, 0x88, 0xFF, '?', ']',
                                     '\\', 0x07, '$',  'r',  '+',  'c',  'R',  '4',  ':',  'm',  0x01, 0x1A,
                                     '6',  '9',  'y'};
    std::mt19937 random(4);
    for (int round = 0; round < 200000; ++round) {
        std::vector<std::uint8_t> input(random() % 48);
        for (std::uint8_t& byte : input)
            byte = random() % 4 == 0 ? static_cast<std::uint8_t>(random()) : alphabet[random() % sizeof alphabet];
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::puts("fuzz replay: no fault");
    return 0;
}
