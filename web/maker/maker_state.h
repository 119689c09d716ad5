// What the maker's C API keeps between the page's calls: the bytes handed
// over, the last make and the last report.
#pragma once

#include <string>
#include <vector>

#include "tools/make/make_program.h"

namespace maker {

struct MakerState {
    std::string input;    // the buffer the page writes into
    std::string art;      // the art file's bytes
    std::string kits[2];  // the DOS kit program and the web kit page
    std::string text;     // the last report or message
    std::string output;   // the last output's bytes
    bool made = false;
    art::MakeOptions options;
    art::MadeArt madeArt;
};

MakerState& State();

// A refusal's report (status, artc's message, the lines said before it) as
// the text; gives the status.
int Refused(int status, const std::string& message, const std::vector<std::string>& lines = {});

}  // namespace maker
