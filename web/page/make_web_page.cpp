// make_web_page: the browser build's one-file pages, run under Node.js.
//
//   make_web_page kit <page.html.in> <style.css> <script.js> <start.js> <kit.js> <kit.wasm> <font notice> <out>
//     the kit page: the template with the style, the page script, its first
//     script, the kit program (its JavaScript, and its WebAssembly in raw
//     deflate in base64) and the font's notice written in, and a default
//     program (one blank page) as its marked program data and head words
//   make_web_page program <kit page> <strip280|strip240> <strip list> <out> [--site]
//     the kit page with the program data of a shipped program's compiled
//     ViewerConfig, and its title and description with the SAUCE facts of
//     its strip list; --site adds the link back to the site's index
//   make_web_page maker <make.html.in> <style.css> <script.js> <maker.js> <maker.wasm> <kit page>
//                       <KIT.COM|-> <font notice> <out>
//     the maker page: the template with its style, its script, the maker
//     program (JavaScript, WebAssembly in raw deflate in base64), the kit page as a JSON
//     string, KIT.COM in base64 (or, for "-", why the page saves no .COM)
//     and the font's notice
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tools/common/art_error.h"
#include "tools/common/cell_grid.h"
#include "tools/common/utf8.h"
#include "tools/make/deflate.h"
#include "tools/make/kit_image.h"
#include "tools/make/page_data.h"
#include "tools/pages/page_records.h"
#include "tools/pages/strip_list.h"
#include "viewer/page_format.h"

#if !defined(KIT_WEB_MAX_PAGES) || !defined(KIT_WEB_MAX_CELLS)
#error "KIT_WEB_MAX_PAGES and KIT_WEB_MAX_CELLS must give the kit program's capacity"
#endif

namespace {

constexpr char SiteLinkPlace[] = "<!--SITE LINK-->";
constexpr char SiteLink[] = "<nav class=\"site\"><a href=\"index.html\">Both programs</a></nav>";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
}

// Text put into a <script> or <style> element as it is: nothing in it may
// end the element early or open a comment that hides its end.
std::string ElementText(const std::string& text, const std::string& path) {
    for (const char* bad : {"</script", "</style", "<!--", "<script"})
        if (text.find(bad) != std::string::npos)
            throw std::runtime_error(path + ": holds \"" + std::string(bad) + "\", which cannot stand inline in a page");
    return text;
}

void Replace(std::string& page, const std::string& place, const std::string& with, const std::string& where) {
    const std::size_t at = page.find(place);
    if (at == std::string::npos || page.find(place, at + 1) != std::string::npos)
        throw std::runtime_error(where + ": needs " + place + " exactly once");
    page.replace(at, place.size(), with);
}

// The kit page's own program: one blank page, light grey on black.
art::KitProgram DefaultProgram() {
    art::KitProgram program;
    program.name = "kit";
    program.pageColumns = {viewer::PageWidth};
    program.pageRecords = art::PageRecord(art::CellGrid(viewer::PageWidth, viewer::PageDepth));
    return program;
}

// A program's WebAssembly as the pages carry it: raw deflate in base64,
// which the page unpacks with DecompressionStream("deflate-raw").
std::string PackedCode(const std::string& wasm) {
    return art::Base64(art::Deflate(std::vector<std::uint8_t>(wasm.begin(), wasm.end())));
}

void MakeKitPage(const std::vector<std::string>& paths) {
    const std::string& templatePath = paths[0];
    std::string page = ReadFile(templatePath);
    Replace(page, "@STYLE@", ElementText(ReadFile(paths[1]), paths[1]), templatePath);
    Replace(page, "@PAGE_SCRIPT@", ElementText(ReadFile(paths[2]), paths[2]), templatePath);
    Replace(page, "@START_SCRIPT@", ElementText(ReadFile(paths[3]), paths[3]), templatePath);
    Replace(page, "@PROGRAM_SCRIPT@", ElementText(ReadFile(paths[4]), paths[4]), templatePath);
    Replace(page, "@PROGRAM_CODE@", PackedCode(ReadFile(paths[5])), templatePath);
    Replace(page, "@FONT_NOTICE@", art::HtmlEscaped(ReadFile(paths[6])), templatePath);
    const art::KitCapacity capacity{KIT_WEB_MAX_PAGES, KIT_WEB_MAX_CELLS};
    Replace(page, "@PROGRAM_DATA@", art::PageDataBlock(DefaultProgram(), capacity), templatePath);
    Replace(page, "@PAGE_WORDS@", art::PageWordsBlock(DefaultProgram()), templatePath);
    WriteFile(paths[7], page);
}

void MakeProgramPage(const std::string& kitPath, const std::string& name, const std::string& listPath,
                     const std::string& out, bool site) {
    const viewer::ViewerConfig* config = name == "strip280"   ? &Strip280Config
                                         : name == "strip240" ? &Strip240Config
                                                              : nullptr;
    if (config == nullptr) throw std::runtime_error(name + ": not a shipped program (strip280 or strip240)");
    const art::ArtInfo info = art::ParseStripList(ReadFile(listPath), listPath).info;
    std::string page = art::ReplacePageData(ReadFile(kitPath), art::KitProgramOfConfig(*config, name), kitPath, info);
    if (site) Replace(page, SiteLinkPlace, SiteLink, kitPath);
    WriteFile(out, page);
}

// The kit page as a JSON string that can stand in a <script> element: every
// <, > and & escaped, so that nothing in it ends the element or opens a
// comment, and control characters escaped, so that the HTML parser's line-end
// folding cannot change a byte.
std::string JsonString(const std::string& text, const std::string& path) {
    if (!art::DecodeUtf8(text)) throw std::runtime_error(path + ": is not UTF-8 text");
    std::string json = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
    }
    return json + "\"";
}

constexpr char NoKitCom[] =
    "This page was built without the DOS kit program KIT.COM (the browser build takes it from the host build "
    "through STRIP_KIT_COM), so it saves no .COM; artc make makes it.";

void MakeMakerPage(const std::vector<std::string>& paths) {
    const std::string& templatePath = paths[0];
    std::string page = ReadFile(templatePath);
    Replace(page, "@STYLE@", ElementText(ReadFile(paths[1]), paths[1]), templatePath);
    Replace(page, "@FONT_NOTICE@", art::HtmlEscaped(ReadFile(paths[7])), templatePath);
    std::string com;
    if (paths[6] != "-") com = ReadFile(paths[6]);
    Replace(page, "@NO_KIT_COM@", paths[6] == "-" ? art::HtmlEscaped(NoKitCom) : "", templatePath);
    Replace(page, "@KIT_COM@", art::Base64(std::vector<std::uint8_t>(com.begin(), com.end())), templatePath);
    // The scripts and the data last: no placeholder is looked for in them.
    Replace(page, "@PAGE_SCRIPT@", ElementText(ReadFile(paths[2]), paths[2]), templatePath);
    Replace(page, "@MAKER_SCRIPT@", ElementText(ReadFile(paths[3]), paths[3]), templatePath);
    Replace(page, "@MAKER_CODE@", PackedCode(ReadFile(paths[4])), templatePath);
    Replace(page, "@KIT_PAGE@", JsonString(ReadFile(paths[5]), paths[5]), templatePath);
    WriteFile(paths[8], page);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 9 && args[0] == "kit") {
            MakeKitPage({args.begin() + 1, args.end()});
        } else if (args.size() == 10 && args[0] == "maker") {
            MakeMakerPage({args.begin() + 1, args.end()});
        } else if ((args.size() == 5 || (args.size() == 6 && args[5] == "--site")) && args[0] == "program") {
            MakeProgramPage(args[1], args[2], args[3], args[4], args.size() == 6);
        } else {
            std::fputs("usage: make_web_page kit <page.html.in> <style.css> <script.js> <start.js> <kit.js> "
                       "<kit.wasm> <font notice> <out>\n"
                       "       make_web_page program <kit page> <strip280|strip240> <strip list> <out> [--site]\n"
                       "       make_web_page maker <make.html.in> <style.css> <script.js> <maker.js> <maker.wasm> "
                       "<kit page> <KIT.COM|-> <font notice> <out>\n",
                       stderr);
            return 2;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_web_page: %s\n", error.what());
        return 1;
    }
    return 0;
}
