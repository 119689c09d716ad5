/*
 * Turns UTF-8 bytes into code points and back. Decoding is strict and all or nothing: the first
 * bad sequence drops what was decoded before it. Encoding takes each code point as given, so a
 * round trip holds for the values DecodeUtf8 itself can return.
 */
#include "tools/common/utf8.h"

namespace art {

std::optional<std::u32string> DecodeUtf8(std::string_view text, std::size_t* badOffset) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Stays 0 when no branch matches, for a stray continuation byte (80h-BFh) or F8h and
        // above, and so marks the sequence bad.
        int length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        }
        // Tested before the loop so that it cannot read past the end; a sequence cut short by the
        // end of the text is bad.
        bool good = length > 0 && i + length <= text.size();
        for (int k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            // Each continuation byte adds six low bits: C3h A9h starts as 3, then 3 << 6 | 29h
            // makes E9h.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Indexed by sequence length: C0h 80h decodes to 0, below the 80h that two bytes must
        // reach, so it is refused.
        if (good &&
            (codePoint < Smallest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)) {
            good = false;
        }
        if (!good) {
            // Still the lead byte's offset, even when a later byte of the sequence is the wrong
            // one.
            if (badOffset) *badOffset = i;
            return std::nullopt;
        }
        out.push_back(codePoint);
        i += length;
    }
    return out;
}

// Picks the shortest form, as the decoder demands: 20ACh becomes E2h 82h ACh. The value must not
// exceed 10FFFFh.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t codePoint : text) AppendUtf8(out, codePoint);
    return out;
}

}  // namespace art
