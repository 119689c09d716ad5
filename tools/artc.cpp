// The art compiler and converter.
//
//   artc compile <strip.txt> <program> <pages> <out.cpp>
//       the program's page records as C++ source (program: strip280 ...)
//   artc export-page <page.txt> <out.bin|out.ans>
//   artc export-strip <strip.txt> <out.bin|out.ans>
//   artc import <in.bin|in.ans> <out page.txt> [<like page.txt>]
//       back to a page source; <like> lends its colour letters
//
// Errors go to standard error as "file:line:column: what is wrong" and the
// status is 1; no output file is written then.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/art/art_error.h"
#include "tools/art/art_files.h"
#include "tools/art/file_io.h"
#include "tools/art/page_import.h"
#include "tools/art/page_records.h"
#include "tools/art/sauce.h"
#include "tools/art/strip_source.h"

namespace {

using namespace art;

enum class ArtFileKind { Bin, Ans };

ArtFileKind KindOfName(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto endsWith = [&](const std::string& suffix) {
        return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith(".bin")) return ArtFileKind::Bin;
    if (endsWith(".ans")) return ArtFileKind::Ans;
    throw ArtError(name, "the name must end in .bin or .ans");
}

std::string ExportArt(const CellGrid& cells, const ArtInfo& info, const std::string& out, const std::string& source) {
    if (KindOfName(out) == ArtFileKind::Bin) return ExportBin(cells, info);
    try {
        return ExportAns(cells, info);
    } catch (const ArtError& error) {
        throw ArtError(source, error.what());
    }
}

int Compile(const std::vector<std::string>& args) {
    if (args.size() != 4) throw ArtError("artc compile", "usage: artc compile <strip.txt> <program> <pages> <out.cpp>");
    const std::string& pages = args[2];
    if (pages.empty() || pages.size() > 2 || pages.find_first_not_of("0123456789") != std::string::npos || pages == "0") {
        throw ArtError("artc compile", "the page count must be a number from 1 to 99, not '" + pages + "'");
    }
    const Strip strip = LoadStrip(args[0], std::stoi(pages));
    WriteFileAtomically(args[3], PageRecordsSource(strip, args[1]));
    return 0;
}

int ExportPage(const std::vector<std::string>& args) {
    if (args.size() != 2) throw ArtError("artc export-page", "usage: artc export-page <page.txt> <out.bin|out.ans>");
    const PageSource page = ParsePageSource(ReadWholeFile(args[0]), args[0]);
    WriteFileAtomically(args[1], ExportArt(page.cells, page.info, args[1], args[0]));
    return 0;
}

int ExportStrip(const std::vector<std::string>& args) {
    if (args.size() != 2) throw ArtError("artc export-strip", "usage: artc export-strip <strip.txt> <out.bin|out.ans>");
    const Strip strip = LoadStrip(args[0]);
    WriteFileAtomically(args[1], ExportArt(ComposeStrip(strip), strip.list.info, args[1], args[0]));
    return 0;
}

int Import(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 3) {
        throw ArtError("artc import", "usage: artc import <in.bin|in.ans> <out page.txt> [<like page.txt>]");
    }
    const std::string bytes = ReadWholeFile(args[0]);
    const ImportedArt art = KindOfName(args[0]) == ArtFileKind::Bin ? ImportBin(bytes, args[0]) : ImportAns(bytes, args[0]);
    std::optional<PageSource> like;
    if (args.size() == 3) like = ParsePageSource(ReadWholeFile(args[2]), args[2]);
    const PageSource page = PageFromImport(art, args[0], DecodeSauce(bytes).has_value(), like);
    WriteFileAtomically(args[1], WritePageSource(page));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty()) {
        std::fprintf(stderr, "usage: artc compile|export-page|export-strip|import ...\n");
        return 2;
    }
    const std::vector<std::string> args(all.begin() + 1, all.end());
    try {
        if (all[0] == "compile") return Compile(args);
        if (all[0] == "export-page") return ExportPage(args);
        if (all[0] == "export-strip") return ExportStrip(args);
        if (all[0] == "import") return Import(args);
        std::fprintf(stderr, "artc: unknown command '%s'\n", all[0].c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
