#include "tools/pages/legend_letters.h"

#include <set>
#include <string_view>

namespace art {

namespace {

// k = black, b = blue, ... w = light grey; capitals for the bright colours.
constexpr std::u32string_view ForegroundLetters = U"kbgcrmywKBGCRMYW";
constexpr std::u32string_view SpareLetters =
    U"adefhijlnopqstuvxzADEFHIJLNOPQSTUVXZ0123456789!\"#$%&'()*+,-./:;<>?@[\\]^_`{|}~"
    U"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ";

char32_t FreeLetter(std::uint8_t attribute, const std::set<char32_t>& used) {
    const char32_t hint = ForegroundLetters[attribute & 15];
    if ((attribute & 0x70) == 0 && !used.count(hint)) return hint;
    for (char32_t letter : SpareLetters) {
        if (!used.count(letter)) return letter;
    }
    for (char32_t letter : ForegroundLetters) {
        if (!used.count(letter)) return letter;
    }
    return 0;  // not reached: there are more letters than attributes without blink
}

}  // namespace

Legend LegendForCells(const CellGrid& cells, const Legend& preferred) {
    std::set<std::uint8_t> wanted;
    for (const Cell& cell : cells.cells) wanted.insert(cell.attribute);
    Legend legend;
    std::set<char32_t> used;
    std::set<std::uint8_t> covered;
    for (const auto& [letter, attribute] : preferred) {
        if (wanted.count(attribute) && !covered.count(attribute) && !used.count(letter)) {
            legend.emplace_back(letter, attribute);
            used.insert(letter);
            covered.insert(attribute);
        }
    }
    // New attributes in the order they first appear on the page.
    for (const Cell& cell : cells.cells) {
        if (covered.count(cell.attribute)) continue;
        const char32_t letter = FreeLetter(cell.attribute, used);
        legend.emplace_back(letter, cell.attribute);
        used.insert(letter);
        covered.insert(cell.attribute);
    }
    return legend;
}

}  // namespace art
