/*
 * Prints a page as text in the order ParsePageSource takes it. The legend loop both writes its
 * lines and builds the map from attribute to letter, so it has to run before the colour rows.
 */
#include "tools/pages/page_writer.h"

#include <map>

#include "codepage/cp437.h"
#include "tools/common/colour_names.h"
#include "tools/common/utf8.h"

namespace art {

std::string WritePageSource(const PageSource& page) {
    std::string out;
    out += "title: " + page.info.title + "\n";
    out += "author: " + page.info.author + "\n";
    out += "group: " + page.info.group + "\n";
    out += "date: " + page.info.date + "\n";
    out += "glyphs:\n";
    for (int row = 0; row < PageDepth; ++row) {
        for (int column = 0; column < PageWidth; ++column) {
            const std::uint8_t character = page.cells.At(row, column).character;
            AppendUtf8(out, character == 0 ? NullCellSymbol : codepage::Cp437ToUnicode(character));
        }
        out += "\n";
    }
    out += "legend:\n";
    std::map<std::uint8_t, char32_t> letterOf;
    for (const auto& [letter, attribute] : page.legend) {
        AppendUtf8(out, letter);
        out += " = " + AttributeName(attribute) + "\n";
        // emplace keeps the first letter where two name one attribute, so the colour rows use the
        // one listed first.
        letterOf.emplace(attribute, letter);
    }
    out += "colours:\n";
    for (int row = 0; row < PageDepth; ++row) {
        for (int column = 0; column < PageWidth; ++column) {
            // at() throws std::out_of_range for an attribute that has no letter.
            AppendUtf8(out, letterOf.at(page.cells.At(row, column).attribute));
        }
        out += "\n";
    }
    return out;
}

}  // namespace art
