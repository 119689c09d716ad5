// What a kit program's name and credit line may hold, said once for the art
// tools that write them and the kit programs that show them. Freestanding,
// like the block's layout.
#pragma once

#include <cstdint>

#include "programs/kit/kit_block.h"

namespace kit {

// The name rule: 1 to 64 characters of a portable file name (A-Z a-z 0-9
// . _ -), not starting with - or . (never an option, a hidden file, . or ..).
constexpr bool NameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}
constexpr bool GoodName(const char* name, long length) {
    if (length < 1 || length > NameCapacity || name[0] == '-' || name[0] == '.') return false;
    for (long i = 0; i < length; ++i)
        if (!NameCharacter(name[i])) return false;
    return true;
}

// The DOS name of a made .COM: 1 to 8 of A-Z a-z 0-9 _ - (a DOS file name's
// letters, with no room for a dot).
constexpr int DosNameCapacity = 8;
constexpr bool DosNameCharacter(char c) { return c != '.' && NameCharacter(c); }
constexpr bool GoodDosName(const char* name, long length) {
    if (length < 1 || length > DosNameCapacity) return false;
    for (long i = 0; i < length; ++i)
        if (!DosNameCharacter(name[i])) return false;
    return true;
}

// The names DOS gives its devices (its own drivers', its multitasking and
// multiuser kinds', and the consoles and ports Windows adds): DOS and
// Windows open the device in place of a file of such a name, whatever its
// extension and case, so no made file takes one.
constexpr const char* DosDevices[] = {"CON", "PRN",    "AUX",     "NUL",    "CLOCK$", "CONFIG$",
                                      "LST", "KEYBD$", "SCREEN$", "$IDLE$", "CONIN$", "CONOUT$"};
constexpr char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Whether DOS reserves the file name: its part up to the first '.' is a
// device's name or COM0-COM9 or LPT0-LPT9, in any case.
constexpr bool DosReservesName(const char* name, long length) {
    long base = 0;
    while (base < length && name[base] != '.') ++base;
    if (base == 4 && name[3] >= '0' && name[3] <= '9') {
        const char a = UpperCase(name[0]), b = UpperCase(name[1]), c = UpperCase(name[2]);
        if ((a == 'C' && b == 'O' && c == 'M') || (a == 'L' && b == 'P' && c == 'T')) return true;
    }
    for (const char* device : DosDevices) {
        long i = 0;
        while (i < base && device[i] != '\0' && UpperCase(name[i]) == device[i]) ++i;
        if (i == base && device[i] == '\0') return true;
    }
    return false;
}

// The credit-line rule: at most 79 characters (80 would move the exit cursor
// to row 3), none of 07h, 08h, 0Ah, 0Dh and 1Ah, which the DOS console acts
// on instead of printing.
constexpr bool CreditCharacter(std::uint8_t byte) {
    return byte != 0x07 && byte != 0x08 && byte != 0x0A && byte != 0x0D && byte != 0x1A;
}
enum class CreditFault { None, TooLong, Unprintable };
constexpr CreditFault CreditLineFault(const char* text, long length) {
    if (length > CreditCapacity) return CreditFault::TooLong;
    for (long i = 0; i < length; ++i)
        if (!CreditCharacter(static_cast<std::uint8_t>(text[i]))) return CreditFault::Unprintable;
    return CreditFault::None;
}

}  // namespace kit
