// A one-file web page's program data: the kit block of a made program
// between two markers, with its name and credit line as HTML text, and the
// base64 and HTML escaping the pages are written with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make/kit_image.h"

namespace art {

// The one-file page's program data: the text from PageDataBegin to
// PageDataEnd, both included: the name and credit line as HTML-escaped text,
// and the block (up to the last used record) in base64.
extern const char PageDataBegin[];
extern const char PageDataEnd[];
std::string PageDataBlock(const KitProgram& program, KitCapacity capacity);
// The page with its program data replaced by the program's; the capacity is
// read from the page's own block. Throws ArtError naming `where`.
std::string ReplacePageData(const std::string& page, const KitProgram& program, const std::string& where);
// The block bytes of a page's program data (for checks and tests).
std::vector<std::uint8_t> PageBlockBytes(const std::string& page, const std::string& where);

// UTF-8 text as HTML text: &, <, >, " and ' escaped.
std::string HtmlEscaped(const std::string& utf8);

std::string Base64(const std::vector<std::uint8_t>& bytes);
// Empty optional-like result: returns false on a malformed text.
bool FromBase64(const std::string& text, std::vector<std::uint8_t>& bytes);

}  // namespace art
