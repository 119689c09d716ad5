// The art compiler and converter: page sources to the programs' page
// records, and pages and strips out to and back from the files of
// text-mode art editors (.ANS, .BIN, .XB). Usage below; man/artc.1.
#include <sys/stat.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"
#include "tools/common/art_shape.h"
#include "tools/common/command_line.h"
#include "tools/common/file_io.h"
#include "tools/formats/format_detection.h"
#include "tools/formats/sauce.h"
#include "tools/make/make_program.h"
#include "tools/pages/page_import.h"
#include "tools/pages/page_reader.h"
#include "tools/pages/page_records.h"
#include "tools/pages/page_writer.h"
#include "tools/pages/strip_compose.h"
#include "tools/pages/strip_import.h"

namespace {

using namespace art;

constexpr const char* Synopsis =
    "usage: artc compile <strip.txt> <program> <pages> <out.cpp>\n"
    "       artc export-page <page.txt> <out.ans|out.bin|out.xb|->\n"
    "       artc export-strip <strip.txt> <out.ans|out.bin|out.xb|->\n"
    "       artc import [--rows FIRST] [--width N] [--strict] <in.ans|in.bin|in.xb|-> <page.txt>\n"
    "                   [<like page.txt>]\n"
    "       artc import-strip <in.ans|in.bin|in.xb|-> <strip.txt>\n"
    "       artc make <art.ans|art.bin|art.xb|strip.txt|-> --name NAME [--dos-name NAME] [--credit TEXT]\n"
    "                 [--pan-step N] [--rows FIRST[-LAST]] [--width N] [--targets terminal,dos,web,png] [--out DIR]"
    " [--strict]\n"
    "       artc --help | --version\n";
constexpr const char* Details =
    "\n"
    "compile       the program's page records as C++ source (program: strip280, ...;\n"
    "              pages: how many pages the list must name, 1 to 99)\n"
    "export-page   a page source as an art file; - is standard output (.ANS)\n"
    "export-strip  the whole strip as one wide art file\n"
    "import        an art file back to a page source; <like> (often the page\n"
    "              itself) lends its colour letters and, without SAUCE, its facts;\n"
    "              art smaller than 80 x 25 is padded with blanks, taller art gives\n"
    "              the 25 rows from --rows FIRST (default 1), wider its first 80 columns\n"
    "import-strip  a whole strip back into the pages its list names: each page takes\n"
    "              the columns it gives the strip and keeps the rest\n"
    "make          programs of the art in DIR (default .): NAME (the terminal program),\n"
    "              DOSNAME.COM (DOS: --dos-name, else NAME's first 8 in capitals),\n"
    "              NAME.html (a one-file web page) and NAME.png (the whole art);\n"
    "              --targets chooses some; the credit line defaults to the SAUCE\n"
    "              title and author; every row is kept (--rows FIRST: from row FIRST\n"
    "              to the end, FIRST-LAST a band); the view pans to the art's last\n"
    "              column and scrolls to its last row\n"
    "--width N     the width of a .BIN file without SAUCE (even; 160 by default)\n"
    "--strict      anything the art loses (rows or columns left out, settings not\n"
    "              followed, colours taken as the nearest VGA colour, sequences\n"
    "              skipped) is an error, and nothing is written\n"
    "\n"
    "Errors: \"file:line:column: what is wrong\", status 1, no output written.\n";

// Here `args` no longer holds the command name, so the counts are those of the usage text. The
// message joins the two bounds with "or", which reads rightly for bounds one apart: least 2 and
// most 3 give "import takes 2 or 3 arguments, not 1".
void ExpectArguments(const std::vector<std::string>& args, std::size_t least, std::size_t most,
                     const std::string& command) {
    if (args.size() < least || args.size() > most)
        throw UsageError(command + " takes " + std::to_string(least) +
                         (most > least ? " or " + std::to_string(most) : "") + " arguments, not " +
                         std::to_string(args.size()));
}

// Both export commands come through here, and they call it inside the arguments of WriteOutput.
// The whole file is thus built as a string before WriteOutput starts, and an error thrown here
// means WriteOutput is not called.
std::string ExportFor(const CellGrid& cells, const ArtInfo& info, const std::string& out, const std::string& source) {
    // "-" has no ending to tell a format by, so "-.ans" is checked in its place; ExportArtFile
    // below still gets the plain "-".
    FormatOfName(out == "-" ? "-.ans" : out);  // a bad name is the first thing to hear of
    try {
        return ExportArtFile(cells, info, out);
    } catch (const ArtError& error) {
        // The two-argument ArtError puts the source name and a colon in front of the text already
        // there; nothing of the first message is dropped.
        throw ArtError(source, error.what());  // the cell's place, in the source it came from
    }
}

// The program name and the page count are checked before the strip is loaded, so a mistyped
// argument is reported without reading a file.
int Compile(const std::vector<std::string>& args) {
    ExpectArguments(args, 4, 4, "compile");
    const std::string& program = args[1];
    // The test for an empty name must come before program[0] is looked at. "strip280" passes,
    // "280strip" fails on its first digit, and a name of 33 characters is one too long.
    if (program.empty() || program.size() > 32 ||
        program.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos ||
        (program[0] >= '0' && program[0] <= '9')) {
        throw UsageError("the program name must be lower-case letters, digits and '_', not '" + program + "'");
    }
    const auto pages = WholeNumber(args[2], 1, MaxStripPages);
    if (!pages) {
        throw UsageError("the page count must be a whole number from 1 to " + std::to_string(MaxStripPages) +
                         ", not '" + args[2] + "'");
    }
    // The count goes to LoadStrip along with the list. The cast to int loses nothing, as the
    // number is at most MaxStripPages.
    const Strip strip = LoadStrip(args[0], static_cast<int>(*pages));
    WriteOutput(args[3], PageRecordsSource(strip, program));
    return 0;
}

int ExportPage(const std::vector<std::string>& args) {
    ExpectArguments(args, 2, 2, "export-page");
    const PageSource page = ParsePageSource(ReadInput(args[0], MaxSourceBytes), args[0]);
    WriteOutput(args[1], ExportFor(page.cells, page.info, args[1], args[0]));
    return 0;
}

// Unlike compile, this gives LoadStrip no page count. The facts written with the art are those of
// the strip list, not of one of its pages.
int ExportStrip(const std::vector<std::string>& args) {
    ExpectArguments(args, 2, 2, "export-strip");
    const Strip strip = LoadStrip(args[0]);
    WriteOutput(args[1], ExportFor(ComposeStrip(strip), strip.list.info, args[1], args[0]));
    return 0;
}

// Takes its arguments by value because the options are erased from them as they are read, which
// leaves the file names at fixed places. The art is then decoded, cut or padded to one page,
// reported on, and written last.
int Import(std::vector<std::string> args) {
    // --rows FIRST, --width N and --strict, before or among the files.
    std::optional<int> firstRow;
    ImportOptions options;
    // `i` moves on only past a file name. After an erase the next argument has slid into place
    // `i`, so stepping as well would skip it: with "--rows 26 a.ans p.txt" the first pass removes
    // two items and a.ans is then at 0.
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--strict") {
            options.strict = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (args[i] == "--width") {
            if (i + 1 >= args.size()) throw UsageError("--width needs a value");
            options.width = WidthOption(args[i + 1]);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (args[i] == "--rows") {
            if (i + 1 >= args.size()) throw UsageError("--rows needs a value");
            // Only the general limit can be checked here, as the art has not been read yet.
            // ShapeArt checks the number again against the art's real height: art of 30 rows takes
            // 1 to 6.
            const auto first = WholeNumber(args[i + 1], 1, MaxArtRows);
            if (!first) throw UsageError("--rows must be a whole number from 1, not '" + args[i + 1] + "'");
            firstRow = static_cast<int>(*first);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else {
            ++i;
        }
    }
    ExpectArguments(args, 2, 3, "import");
    // The raw bytes are kept beside the decoded art because ShapeArt and DecodeSauce both look for
    // the SAUCE record in them.
    const std::string bytes = ReadInput(args[0], MaxInputBytes);
    ImportedArt art = ImportArtFile(bytes, args[0], options);
    std::optional<PageSource> like;
    // Read in full before the output is written, so the page to be replaced can also be the one
    // that lends its letters.
    if (args.size() == 3) like = ParsePageSource(ReadInput(args[2], MaxSourceBytes), args[2]);
    // Art of any shape becomes one page: padded, 25 rows chosen, 80 columns kept.
    const ShapedArt shaped = ShapeArt(art, firstRow, bytes);
    std::vector<std::string> losses = shaped.losses;
    // ShapeArt widens narrow art but leaves wide art as it is, so the cut to one page's width is
    // made here. The loss goes to the front of the list; 81 columns give "column 81 is", 160 give
    // "columns 81 to 160 are".
    if (shaped.cells.width > PageWidth) {
        const int width = shaped.cells.width;
        losses.insert(losses.begin(), "the art is " + std::to_string(width) + " columns wide; " +
                                          (width == PageWidth + 1 ? std::string("column 81 is")
                                                                  : "columns 81 to " + std::to_string(width) + " are") +
                                          " left out (a page is 80)");
        CellGrid page(PageWidth, PageDepth);
        // The shaped cells have exactly PageDepth rows, neither more nor fewer, so this loop stays
        // inside both grids.
        for (int row = 0; row < PageDepth; ++row)
            for (int column = 0; column < PageWidth; ++column) page.At(row, column) = shaped.cells.At(row, column);
        art.cells = page;
    } else {
        art.cells = shaped.cells;
    }
    // The lines are printed before the strict test, since its message points to the losses
    // "above". Padding and the reader's notes are said too but are not counted: --strict accepts
    // art that was only padded.
    SayLines(args[0], shaped.padding);
    SayLines(args[0], losses);
    if (options.strict && !losses.empty())
        throw ArtError(args[0], "--strict: " + std::to_string(losses.size()) +
                                    (losses.size() == 1 ? " loss" : " losses") + " above; nothing is written");
    // PageFromImport is told whether the file has a SAUCE record, which decides if the facts come
    // from the art or may be lent by `like`.
    const PageSource page = PageFromImport(art, args[0], DecodeSauce(bytes).has_value(), like);
    WriteOutput(args[1], WritePageSource(page));
    return 0;
}

// Puts one wide piece of art back into several page files. The art is decoded first, then the list
// is loaded and its files are proved distinct, and only then are the new pages worked out and
// written. Two entries for one file would make the second page overwrite the first.
int ImportStrip(const std::vector<std::string>& args) {
    ExpectArguments(args, 2, 2, "import-strip");
    const ImportedArt art = ImportArtFile(ReadInput(args[0], MaxInputBytes), args[0]);
    SayLines(args[0], art.notes);
    SayLines(args[0], art.losses);
    const Strip strip = LoadStrip(args[1]);
    std::set<std::string> seen;
    std::map<std::pair<dev_t, ino_t>, std::string> files;  // a symlink or hard link is the file it names
    for (const StripPage& page : strip.list.pages) {
        // This catches the same spelling used twice, also for a file that stat cannot find; the
        // device and inode test below catches different spellings.
        if (!seen.insert(page.file).second) {
            throw ArtError(strip.list.file, page.line, 7,
                           "page file '" + page.file + "' is listed twice; each page must be its own file");
        }
        struct stat status {};
        if (::stat(page.file.c_str(), &status) != 0) continue;  // read a moment ago; the write will tell
        // The device is part of the key because an inode number is unique only within one file
        // system. emplace leaves an existing entry alone, so on a clash `known` still holds the
        // name listed first, for the message.
        const auto [known, added] = files.emplace(std::pair{status.st_dev, status.st_ino}, page.file);
        if (!added) {
            throw ArtError(strip.list.file, page.line, 7,
                           "page file '" + page.file + "' is '" + known->second +
                               "' under another name; each page must be its own file");
        }
    }
    const std::vector<PageSource> pages = PagesFromStripArt(strip, art, args[0]);
    // Every page is written in full before any is put in place.
    OutputSet outputs;
    // Pages and list entries are matched by position, so page p of the result must belong to entry
    // p of the list. If writing out a later page throws, Commit is not reached.
    for (std::size_t p = 0; p < pages.size(); ++p) outputs.Add(strip.list.pages[p].file, WritePageSource(pages[p]));
    outputs.Commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Each command returns the exit status and reports trouble by throwing, so no command prints
    // its own errors. The command name is taken off here, which puts the first file or option at
    // args[0] in the functions above.
    return RunTool({"artc", Synopsis, Details}, argc, argv, [](std::vector<std::string>& all) {
        if (all.empty()) throw UsageError("no command");
        const std::string command = all[0];
        const std::vector<std::string> args(all.begin() + 1, all.end());
        if (command == "compile") return Compile(args);
        if (command == "export-page") return ExportPage(args);
        if (command == "export-strip") return ExportStrip(args);
        if (command == "import") return Import(args);
        if (command == "import-strip") return ImportStrip(args);
        if (command == "make") return MakeCommand(args);
        throw UsageError("unknown command '" + command + "'");
    });
}
