// What a kit program's name and credit line may hold, said once for the art
// tools that write them and the kit programs that show them. Freestanding,
// like the block's layout.
#pragma once

#include <cstdint>

#include "programs/kit/kit_block.h"

namespace kit {

// The name rule: 1 to 8 of A-Z a-z 0-9 _ - (a DOS file name's letters).
constexpr bool NameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
constexpr bool GoodName(const char* name, long length) {
    if (length < 1 || length > NameCapacity) return false;
    for (long i = 0; i < length; ++i)
        if (!NameCharacter(name[i])) return false;
    return true;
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
