// The programs must run on a 386: none of their code may use an instruction
// that came later (or the FPU, MMX or SSE registers). -march=i386 is what
// keeps the compiler from them; this reads the disassembled code to be sure.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Mnemonics of 486 and later instructions, as objdump spells them (prefixes
// of whole families, like every cmov).
const std::vector<std::string> Later = {
    "bswap", "cmpxchg",  "xadd",     "invd",    "wbinvd", "invlpg", "cpuid",  "rdtsc", "rdmsr", "wrmsr",
    "rdpmc", "sysenter", "sysexit",  "cmov",    "fcmov",  "fcomi",  "fucomi", "ud2",   "movbe", "popcnt",
    "lzcnt", "tzcnt",    "prefetch", "clflush", "lfence", "mfence", "sfence", "pause", "rsm",
};

// The disassembly of a program's code, one instruction a line.
std::vector<std::string> Disassembly(const std::string& elf) {
    const std::string command = std::string(OBJDUMP_PATH) + " -d -M i8086 --section=.text " + elf;
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> lines;
    if (pipe == nullptr) return lines;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) lines.emplace_back(line);
    pclose(pipe);
    return lines;
}

TEST(ComInstructions, NoneLaterThanThe386) {
    for (const char* elf : {STRIP280_ELF_PATH, STRIP240_ELF_PATH, KIT_ELF_PATH}) {
        SCOPED_TRACE(elf);
        const std::vector<std::string> lines = Disassembly(elf);
        int instructions = 0;
        for (const std::string& line : lines) {
            // "     137:\t66 55 \tpush   %ebp": the mnemonic follows the second tab.
            const std::size_t bytesEnd = line.find('\t', line.find('\t') + 1);
            if (line.find(":\t") == std::string::npos || bytesEnd == std::string::npos) continue;
            ++instructions;
            const std::string text = line.substr(bytesEnd + 1);
            for (const std::string& mnemonic : Later) EXPECT_NE(text.rfind(mnemonic, 0), 0u) << line;
            EXPECT_EQ(text.find("%xmm"), std::string::npos) << line;
            EXPECT_EQ(text.find("%mm"), std::string::npos) << line;
            EXPECT_EQ(text.find("%st"), std::string::npos) << line;
        }
        EXPECT_GT(instructions, 500);
    }
}

}  // namespace
