// A one-file web page's program data: the kit block of a made program
// between two markers, with its name and credit line as HTML text; the
// words of the page's head (title, description, link-preview properties)
// between two more; and the base64 and HTML escaping the pages are written
// with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/cell_grid.h"
#include "tools/make/kit_image.h"

namespace art {

// The one-file page's program data: the text from PageDataBegin to
// PageDataEnd, both included: the name and credit line as HTML-escaped text,
// SAUCE's group and date where the art has them, and the block (up to the
// last used record) in raw deflate (tools/make/deflate.h), in base64.
extern const char PageDataBegin[];
extern const char PageDataEnd[];
std::string PageDataBlock(const KitProgram& program, KitCapacity capacity, const ArtInfo& info = {});
// The page's words for its <head>, read without running its script: from
// PageWordsBegin to PageWordsEnd, the <title> (the name and credit line), the
// meta description (those and the SAUCE title, author, group and date where
// there are) and the link-preview properties og:title, og:description and
// og:type.
extern const char PageWordsBegin[];
extern const char PageWordsEnd[];
std::string PageWordsBlock(const KitProgram& program, const ArtInfo& info = {});
// The page with its program data and its head's words replaced by the
// program's (a page without marked head words keeps its head as it is); the
// capacity is read from the page's own block. Throws ArtError naming `where`.
std::string ReplacePageData(const std::string& page, const KitProgram& program, const std::string& where,
                            const ArtInfo& info = {});
// The block bytes of a page's program data, inflated (for checks and tests);
// throws ArtError naming `where` where the data is damaged.
std::vector<std::uint8_t> PageBlockBytes(const std::string& page, const std::string& where);

// UTF-8 text as HTML text: &, <, >, " and ' escaped.
std::string HtmlEscaped(const std::string& utf8);

std::string Base64(const std::vector<std::uint8_t>& bytes);
// Empty optional-like result: returns false on a malformed text.
bool FromBase64(const std::string& text, std::vector<std::uint8_t>& bytes);

}  // namespace art
