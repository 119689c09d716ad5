// A program's strip as its art folder lists it: strip.txt names the pages in
// strip order and how many columns each gives, and heads with the SAUCE facts
// of the whole strip.
//
//   title: <text>    author: <text>    group: <text>    date: CCYYMMDD
//   page: <file> <columns>      (one line per page, left to right)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/pages/page_source.h"

namespace art {

struct StripPage {
    std::string file;  // as found: the list's folder joined with the name
    int columns = PageWidth;
    int line = 0;  // of its entry in the list
};

struct StripList {
    std::string file;
    ArtInfo info;
    std::vector<StripPage> pages;
    int lastLine = 0;  // where a missing page is reported
};

StripList ParseStripList(std::string_view text, const std::string& fileName);

struct Strip {
    StripList list;
    std::vector<PageSource> pages;
};

// Reads the list and every page it names; with expectedPages > 0 the list
// must name exactly that many. Throws ArtError.
Strip LoadStrip(const std::string& listFile, int expectedPages = 0);

}  // namespace art
