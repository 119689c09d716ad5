/*
 * Reads a strip list and then the pages it names. ParseStripList takes the four SAUCE fields in
 * fixed order and a "page:" line for each page, without touching the page files; LoadStrip checks
 * the number of pages and only then opens and parses each one. A fault in the list is reported at
 * its line there, a fault inside a page under the page's own name.
 */
#include "tools/pages/strip_list.h"

#include <filesystem>

#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"
#include "tools/common/command_line.h"
#include "tools/common/file_io.h"
#include "tools/pages/art_info_fields.h"
#include "tools/pages/page_reader.h"
#include "tools/pages/source_lines.h"

namespace art {

namespace {

StripPage ReadPageLine(std::string_view line, const std::string& file, int lineNumber, const std::string& folder) {
    const std::string_view prefix = "page: ";
    if (line.substr(0, prefix.size()) != prefix)
        throw ArtError(file, lineNumber, 1, "expected 'page: <file> <columns>'");
    const std::string_view rest = line.substr(prefix.size());
    // Split at the last space, so a file name may hold spaces: "page: my page.txt 40" gives "my
    // page.txt" and 40.
    const std::size_t space = rest.rfind(' ');
    if (space == std::string_view::npos || space == 0) {
        throw ArtError(file, lineNumber, static_cast<int>(prefix.size()) + 1, "expected '<file> <columns>'");
    }
    const std::string_view name = rest.substr(0, space);
    const std::string_view count = rest.substr(space + 1);
    // In "page: a.txt 99" the space is at index 5 of the rest, so the count stands at column 6 + 5
    // + 2 = 13.
    const int countColumn = static_cast<int>(prefix.size() + space) + 2;
    const auto columns = WholeNumber(count, 1, PageWidth);
    if (!columns)
        throw ArtError(file, lineNumber, countColumn, "a page gives 1 to 80 columns, not '" + std::string(count) + "'");
    // The pages lie beside the list: import-strip writes them there and nowhere else.
    if (name.find('/') != std::string_view::npos || name == "." || name == "..") {
        throw ArtError(file, lineNumber, static_cast<int>(prefix.size()) + 1,
                       "a page file lies beside the list: a name with no '/', not '" + std::string(name) + "'");
    }
    // The line number goes along so that LoadStrip can point back here when the file is missing.
    return StripPage{(std::filesystem::path(folder) / std::string(name)).string(), static_cast<int>(*columns),
                     lineNumber};
}

}  // namespace

StripList ParseStripList(std::string_view text, const std::string& fileName) {
    StripList list;
    list.file = fileName;
    const auto lines = SourceLines(text, fileName);
    // `fields` and `values` run in step, in the order the list must have them.
    const InfoField fields[] = {TitleField, AuthorField, GroupField, DateField};
    std::string* values[] = {&list.info.title, &list.info.author, &list.info.group, &list.info.date};
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    // An index from 0; messages add 1.
    int lineNumber = 0;
    for (int field = 0; field < 4; ++field) {
        if (lineNumber >= static_cast<int>(lines.size())) {
            throw ArtError(fileName, lineNumber + 1, 1,
                           "the file ends before '" + std::string(fields[field].name) + ":'");
        }
        *values[field] = ReadInfoField(lines[lineNumber], fields[field], fileName, lineNumber + 1);
        ++lineNumber;
    }
    for (; lineNumber < static_cast<int>(lines.size()); ++lineNumber) {
        // Blank lines may stand among the page lines, but not among the four fields, where
        // ReadInfoField refuses them.
        if (lines[lineNumber].empty()) continue;
        // Tested before adding, so a list of exactly MaxStripPages passes and the first page
        // beyond it is the one reported.
        if (list.pages.size() == static_cast<std::size_t>(MaxStripPages)) {
            throw ArtError(fileName, lineNumber + 1, 1,
                           "a strip has at most " + std::to_string(MaxStripPages) + " pages");
        }
        list.pages.push_back(ReadPageLine(lines[lineNumber], fileName, lineNumber + 1, folder));
    }
    list.lastLine = static_cast<int>(lines.size());
    return list;
}

// An `expectedPages` of 0 or less accepts any count but zero.
Strip LoadStrip(const std::string& listFile, int expectedPages) {
    Strip strip;
    strip.list = ParseStripList(ReadInput(listFile, MaxSourceBytes), listFile);
    const int listed = static_cast<int>(strip.list.pages.size());
    if (listed == 0 || (expectedPages > 0 && listed != expectedPages)) {
        const std::string wanted = expectedPages > 0 ? std::to_string(expectedPages) : std::string("at least one");
        throw ArtError(listFile, strip.list.lastLine, 1,
                       "the strip needs " + wanted + " pages; this list names " + std::to_string(listed));
    }
    for (const StripPage& page : strip.list.pages) {
        // With an error code, exists() returns false instead of throwing when the path cannot be
        // checked, and the page is then reported as missing.
        std::error_code error;
        if (!std::filesystem::exists(page.file, error)) {
            throw ArtError(listFile, page.line, 7, "page file '" + page.file + "' is missing");
        }
        // Pages are added in list order, so strip.pages[p] belongs to strip.list.pages[p];
        // composing, importing and writing records index the two together.
        strip.pages.push_back(ParsePageSource(ReadInput(page.file, MaxSourceBytes), page.file));
    }
    return strip;
}

}  // namespace art
