/*
 * Turns an art file or a strip list into a terminal program, a DOS program, a web page and a
 * picture, the first three by writing the art into prebuilt kits. MakeCommand runs the whole path:
 * it parses the arguments, reads the art, shapes it into a KitProgram, prints padding and losses,
 * and checks the result before it touches the output folder. Each output is then compared with the
 * files being read, built in memory and added to one OutputSet, which is committed at the end. A
 * refused target is printed and sets the exit status to 1 while the others go on; errors in the
 * arguments, art or folder leave as exceptions.
 */
#include "tools/make/make_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "codepage/cp437.h"
#include "programs/kit/kit_block.h"
#include "programs/kit/kit_rules.h"
#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"
#include "tools/common/art_shape.h"
#include "tools/common/command_line.h"
#include "tools/common/file_io.h"
#include "tools/common/utf8.h"
#include "tools/formats/format_detection.h"
#include "tools/make/page_data.h"
#include "tools/pages/page_records.h"
#include "tools/pages/strip_compose.h"
#include "tools/pages/strip_list.h"
#include "viewer/page_format.h"
#if defined(STRIP_MAKE_PICTURES)
#include "tools/pictures/font_files.h"
#endif

namespace art {

namespace {

// The largest kit file artc reads: a terminal kit program with its 99-page
// block is a few megabytes.
constexpr std::size_t MaxKitBytes = 64u << 20;

// The lenient counterpart of CreditOfText: text that is not UTF-8 gives an empty string, and a
// character that code page 437 lacks becomes '?'. An odd SAUCE title therefore does not stop the
// make, while the same text given with --credit is refused.
std::string Cp437OfUtf8(const std::string& text) {
    std::string bytes;
    const auto decoded = DecodeUtf8(text);
    if (!decoded) return bytes;
    for (char32_t codePoint : *decoded) {
        const auto byte = codepage::UnicodeToCp437(codePoint);
        bytes.push_back(static_cast<char>(byte ? *byte : '?'));
    }
    return bytes;
}

bool EndsWithTxt(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    // std::tolower is undefined for negative values other than EOF, so a byte from 80h up must
    // pass through unsigned char first.
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".txt";
}

std::string TargetName(MakeTarget target) {
    switch (target) {
        case MakeTarget::Terminal: return "terminal";
        case MakeTarget::Dos: return "dos";
        case MakeTarget::Web: return "web";
        case MakeTarget::Png: return "png";
    }
    return "";
}

long NumberOption(const std::string& option, const std::string& value, long least, long most) {
    const auto number = WholeNumber(value, least, most);
    if (!number)
        throw UsageError(option + " must be a whole number from " + std::to_string(least) + " to " +
                         std::to_string(most) + ", not '" + value + "'");
    return *number;
}

// Keeps the order of first mention and drops repeats: "web,dos,web" gives web, dos. An empty item
// matches no target, so "dos," and "dos,,web" are refused like an unknown name.
std::vector<MakeTarget> TargetList(const std::string& list) {
    std::vector<MakeTarget> targets;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool known = false;
        for (MakeTarget target : AllMakeTargets) {
            if (item != TargetName(target)) continue;
            known = true;
            if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
        }
        if (!known) throw UsageError("--targets is a comma list of terminal, dos, web and png, not '" + list + "'");
        // The return must come before `start` moves on: npos + 1 wraps to 0 and the list would be
        // read again from its beginning.
        if (comma == std::string::npos) return targets;
        start = comma + 1;
    }
}

}  // namespace

// The loop only collects values, and the names are judged after it, so options and art file may
// come in any order. An option given twice keeps its last value, but a second art file is an
// error.
MakeOptions ParseMakeOptions(const std::vector<std::string>& args) {
    MakeOptions options;
    bool haveArt = false, haveName = false, haveDosName = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--strict") {
            options.strict = true;
            continue;
        }
        // A lone "-" is too short for this test and becomes the art file, which ReadArt takes as
        // standard input.
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            if (arg != "--name" && arg != "--dos-name" && arg != "--credit" && arg != "--pan-step" && arg != "--rows" &&
                arg != "--width" && arg != "--targets" && arg != "--out")
                throw UsageError("make: unknown option '" + arg + "'");
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            // The next argument is the value whatever it looks like: "--name --strict" sets the
            // name to "--strict", which GoodName then refuses for its leading dash.
            const std::string& value = args[++i];
            if (arg == "--name") {
                options.name = value;
                haveName = true;
            } else if (arg == "--dos-name") {
                options.dosName = value;
                haveDosName = true;
            } else if (arg == "--credit") {
                options.credit = value;
            } else if (arg == "--pan-step") {
                options.panStep = static_cast<int>(NumberOption(arg, value, 1, PageWidth));
            } else if (arg == "--rows") {
                options.rows = ParseRowBand(value);
                if (!options.rows)
                    throw UsageError(
                        "--rows is FIRST (from row FIRST to the end) or FIRST-LAST, whole numbers from 1, "
                        "not '" +
                        value + "'");
            } else if (arg == "--width") {
                options.width = WidthOption(value);
            } else if (arg == "--targets") {
                options.targets = TargetList(value);
            } else {
                if (value.empty()) throw UsageError("--out needs a folder");
                options.out = value;
            }
            continue;
        }
        if (haveArt) throw UsageError("make takes one art file, not '" + options.art + "' and '" + arg + "'");
        options.art = arg;
        haveArt = true;
    }
    if (!haveArt) throw UsageError("make needs the art file");
    if (!haveName) throw UsageError("make needs --name NAME");
    if (!kit::GoodName(options.name.data(), static_cast<long>(options.name.size())))
        throw UsageError("--name '" + options.name +
                         "': the name is 1 to 64 of A-Z a-z 0-9 . _ - (a portable file name), starting with neither "
                         "- nor .");
    // The terminal program, the page and the picture are named after --name
    // and may be opened on DOS or Windows too; the .COM after the DOS name.
    if (const std::string device = DosDeviceName(options.name); !device.empty())
        throw UsageError("--name '" + options.name + "': DOS reserves the name " + device +
                         " for a device, whatever the extension; choose another name");
    // Kept as typed, because options.dosName is overwritten below and the messages should quote
    // what the user gave.
    const std::string given = options.dosName;
    if (haveDosName) {
        if (!kit::GoodDosName(given.data(), static_cast<long>(given.size())))
            throw UsageError("--dos-name '" + given +
                             "': a DOS name is 1 to 8 of A-Z 0-9 _ - (any case; written in capitals)");
        // The name has passed GoodDosName, so nothing is dropped here and only the case changes:
        // "dusk_1" becomes "DUSK_1".
        options.dosName = DerivedDosName(given);
    } else {
        options.dosName = DerivedDosName(options.name);
        options.dosNameDerived = true;
        if (options.dosName.empty())
            throw UsageError("--name '" + options.name + "' holds no character of a DOS name; give --dos-name");
    }
    // Tested again although --name has passed, because dropping characters can produce a device
    // name: "c.on" is no device by itself, but its derived DOS name is CON.
    if (const std::string device = DosDeviceName(options.dosName); !device.empty()) {
        if (haveDosName)
            throw UsageError("--dos-name '" + given + "': DOS reserves the name " + device +
                             " for a device; choose another name");
        throw UsageError("--name '" + options.name + "' gives the DOS name " + device +
                         ", which DOS reserves for a device; give another with --dos-name");
    }
    // From here on the credit is in code page 437 bytes and no longer UTF-8.
    if (options.credit) options.credit = CreditOfText(*options.credit);
    return options;
}

ImportedArt ArtOfFile(const std::string& bytes, const std::string& path, const MakeOptions& options) {
    ImportedArt art = ImportArtFile(
        bytes, path, ImportOptions{.replaceLooks = true, .strict = options.strict, .width = options.width});
    // Art without cells would give a grid without pages, so it stops here with a message about the
    // art.
    if (art.cells.width == 0 || art.cells.height == 0) throw ArtError(path, "the art holds no cells");
    return art;
}

namespace {

// A file the make reads, which no output may replace: the art, a strip
// list's pages, standard input's file, a kit.
struct InputFile {
    std::string what;  // "the art file dusk.ans", for messages
    dev_t device = 0;
    ino_t inode = 0;
};

// Adds the file a path names, where it exists.
void AddInput(std::vector<InputFile>& inputs, const std::string& path, const std::string& what) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) inputs.push_back({what, status.st_dev, status.st_ino});
}

// The art as read: an art file, or a strip list and its pages.
struct ArtIn {
    ImportedArt art;
    std::string bytes;  // the art file, for its SAUCE record
    std::vector<InputFile> files;
};

// For a strip list `bytes` stays empty, as there is no single art file behind the cells. In the
// other cases the raw bytes are kept beside the imported art, because ShapeArtRows takes both.
ArtIn ReadArt(const std::string& path, const MakeOptions& options) {
    ArtIn in;
    if (path == "-") {
        struct stat status {};
        // Standard input redirected from a file has that file's device and inode, so "artc make -
        // < dusk.ans" keeps dusk.ans from being replaced as well.
        if (::fstat(STDIN_FILENO, &status) == 0)
            in.files.push_back({"the file on standard input", status.st_dev, status.st_ino});
    } else if (EndsWithTxt(path)) {
        // The extension alone decides: a name ending in .txt is read as a strip list and does not
        // reach the art importer.
        const Strip strip = LoadStrip(path);
        in.art.cells = ComposeStrip(strip);
        in.art.info = strip.list.info;
        AddInput(in.files, path, "the strip list " + path);
        for (const StripPage& page : strip.list.pages)
            AddInput(in.files, page.file, "the page file " + page.file + " of the strip list " + path);
        if (options.width > 0)
            in.art.notes.push_back("--width " + std::to_string(options.width) +
                                   " is not taken: it is the width of a .BIN file without a SAUCE record");
        return in;
    } else {
        AddInput(in.files, path, "the art file " + path);
    }
    in.bytes = ReadInput(path, MaxInputBytes);
    in.art = ArtOfFile(in.bytes, path, options);
    return in;
}

// The link leads to the running binary itself, so the folder is right even when artc was started
// through PATH or a symlink. On failure the path is empty, and what KitFolder appends is then
// taken from the current directory.
std::filesystem::path SelfFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// What a target's kit is called in messages.
std::string KitWords(MakeTarget target) {
    switch (target) {
        case MakeTarget::Terminal: return "the terminal kit program";
        case MakeTarget::Dos: return "the DOS kit program";
        case MakeTarget::Web: return "the web kit page";
        case MakeTarget::Png: break;
    }
    return "";
}

// The input an output would replace (by device and inode, so a symlink or a
// hard link to it counts), or null.
const InputFile* InputAt(const std::string& output, const std::vector<InputFile>& inputs) {
    struct stat status {};
    // A file that does not exist yet has no inode, so it can match none of the inputs.
    if (::stat(output.c_str(), &status) != 0) return nullptr;
    for (const InputFile& input : inputs)
        if (input.device == status.st_dev && input.inode == status.st_ino) return &input;
    return nullptr;
}

// A target's kit read as a file: missing (said with what to install), not a
// regular file (said as what it is), or its bytes.
std::string ReadKit(MakeTarget target, const std::string& kitFile, const std::string& output) {
    struct stat status {};
    if (::stat(kitFile.c_str(), &status) != 0) {
        // ENOTDIR means that a part of the path is not a folder, so the kit is just as missing as
        // with ENOENT. With other errors, such as a denied permission, the kit may well be there,
        // and advice to install it would mislead; the system's reason is given instead.
        if (errno == ENOENT || errno == ENOTDIR)
            throw ArtError(output, MissingKitMessage(target, kitFile, KitBuildOf(target)));
        throw ArtError(output, KitWords(target) + " " + kitFile + " cannot be read: " + std::strerror(errno));
    }
    // Checked before reading, since opening a FIFO, for one, would wait until something writes to
    // it.
    if (!S_ISREG(status.st_mode))
        throw ArtError(output,
                       KitWords(target) + " " + kitFile + " is " + FileKind(status.st_mode) + ", not a regular file");
    return ReadInput(kitFile, MaxKitBytes);
}

}  // namespace

// The picture has no kit and gives an empty name, so callers have to leave Png out before they
// build a path from it.
const char* KitFileName(MakeTarget target) {
    switch (target) {
        case MakeTarget::Terminal: return "terminal-kit";
        case MakeTarget::Dos: return "KIT.COM";
        case MakeTarget::Web: return "page.html";
        case MakeTarget::Png: break;
    }
    return "";
}

// Drops the characters a DOS name cannot hold and stops at the eighth that it can: "dusk.v2-final"
// gives DUSKV2-F. Empty when no character qualifies.
std::string DerivedDosName(const std::string& name) {
    std::string dosName;
    for (char c : name) {
        if (dosName.size() == kit::DosNameCapacity) break;
        if (kit::DosNameCharacter(c)) dosName += kit::UpperCase(c);
    }
    return dosName;
}

// Returns the reserved name in capitals, or an empty string when there is none. Only the part
// before the first dot is named: "con.art" gives CON.
std::string DosDeviceName(const std::string& fileName) {
    if (!kit::DosReservesName(fileName.data(), static_cast<long>(fileName.size()))) return "";
    std::string base = fileName.substr(0, fileName.find('.'));
    for (char& c : base) c = kit::UpperCase(c);
    return base;
}

// Cuts the art into pages of 80 x 25. Art of 200 x 60 gives the columns 80, 80 and 40, (60 + 24) /
// 25 = 3 rows of pages, 9 records and a highest view offset of 120. The limits are not tested
// here; that is left to KitProgramProblem.
KitProgram ProgramOfArt(const CellGrid& art, const std::string& name, const std::string& credit, int panStep,
                        bool iceColours) {
    KitProgram program;
    program.name = name;
    program.credit = credit;
    program.panStep = panStep;
    program.iceColours = iceColours;
    for (int start = 0; start < art.width; start += PageWidth)
        program.pageColumns.push_back(static_cast<std::uint8_t>(std::min(PageWidth, art.width - start)));
    program.pagesDown = (art.height + PageDepth - 1) / PageDepth;
    program.rows = art.height;
    // Down outside and across inside, which puts the records row after row as KitProgram wants
    // them.
    for (int top = 0; top < art.height; top += PageDepth)
        for (int start = 0; start < art.width; start += PageWidth) {
            CellGrid page(PageWidth, PageDepth);  // past the art's end: blanks
            for (int row = 0; row < PageDepth && top + row < art.height; ++row)
                for (int column = 0; column < PageWidth && start + column < art.width; ++column)
                    page.At(row, column) = art.At(top + row, start + column);
            const std::vector<std::uint8_t> record = PageRecord(page);
            program.pageRecords.insert(program.pageRecords.end(), record.begin(), record.end());
        }
    // For art narrower than 80 columns this is negative; KitProgramProblem refuses such a program
    // by its strip width before it looks at the offset.
    program.maxViewOffset = program.StripWidth() - PageWidth;
    return program;
}

// Builds "TITLE BY AUTHOR", with the program's name where the title is blank and without the BY
// part where the author is: title DUSK and author NOX give "DUSK BY NOX". `changed` may be null;
// otherwise it tells whether a character had to be blanked.
std::string DefaultCredit(const ArtInfo& info, const std::string& name, bool* changed) {
    // SAUCE fields have a fixed width and are padded, so blanks and NULs at the end are not text.
    // A title of blanks alone becomes empty and counts as missing.
    auto trimmed = [](std::string text) {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
        std::size_t first = 0;
        while (first < text.size() && text[first] == ' ') ++first;
        return text.substr(first);
    };
    const std::string title = trimmed(Cp437OfUtf8(info.title));
    const std::string author = trimmed(Cp437OfUtf8(info.author));
    const std::string& named = title.empty() ? name : title;
    std::string credit = author.empty() ? named : named + " BY " + author;
    // Cut before the characters are looked at, so `changed` speaks only of the part that is shown;
    // a bad character past column 79 raises no loss.
    if (credit.size() > kit::CreditCapacity) credit.resize(kit::CreditCapacity);
    if (changed) *changed = false;
    for (char& c : credit) {
        if (kit::CreditCharacter(static_cast<std::uint8_t>(c))) continue;
        c = ' ';
        if (changed) *changed = true;
    }
    return credit;
}

// Turns the text of --credit into code page 437 bytes and throws at the first thing it cannot keep
// exactly, so the user's own words are not altered silently.
std::string CreditOfText(const std::string& text) {
    std::size_t bad = 0;
    const auto decoded = DecodeUtf8(text, &bad);
    if (!decoded) throw UsageError("--credit is not UTF-8 text (byte " + std::to_string(bad) + ")");
    std::string credit;
    for (char32_t codePoint : *decoded) {
        // Control characters are refused as code points, before the mapping to code page 437, so
        // they get a message of their own.
        if (codePoint < 0x20 || codePoint == 0x7F)
            throw UsageError("--credit holds a control character; the credit line is one line of text");
        const auto byte = codepage::UnicodeToCp437(codePoint);
        if (!byte) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
            throw UsageError(std::string("--credit holds ") + hex + ", which code page 437 lacks");
        }
        // A printable character can still land on a refused byte: code page 437 draws the bullet
        // U+2022 as 07h, which a console takes as the bell.
        if (!kit::CreditCharacter(*byte))
            throw UsageError(
                "--credit holds a character shown as 07h, 08h, 0Ah, 0Dh or 1Ah, which the DOS console "
                "does not print");
        credit.push_back(static_cast<char>(*byte));
    }
    // Measured after conversion, when each character is one byte: an e with an acute accent is two
    // bytes of UTF-8 but counts once. Only the length is left to test, as each byte has passed
    // CreditCharacter above.
    if (kit::CreditLineFault(credit.data(), static_cast<long>(credit.size())) == kit::CreditFault::TooLong)
        throw UsageError("--credit is " + std::to_string(credit.size()) +
                         " characters; a credit line is at most 79 (80 would move the exit cursor to row 3)");
    return credit;
}

// The state of each kit in the build, from its CMake configuration.
#if !defined(STRIP_DOS_KIT)
#define STRIP_DOS_KIT Made
#endif
#if !defined(STRIP_WEB_KIT)
#define STRIP_WEB_KIT Made
#endif

// The macros stand for a bare enumerator of KitBuild, such as Made, so a configured value that
// names none stops the compile. The terminal kit has no such setting and is reported as Made.
KitBuild KitBuildOf(MakeTarget target) {
    switch (target) {
        case MakeTarget::Dos: return KitBuild::STRIP_DOS_KIT;
        case MakeTarget::Web: return KitBuild::STRIP_WEB_KIT;
        case MakeTarget::Terminal:
        case MakeTarget::Png: break;
    }
    return KitBuild::Made;
}

// Each form of `why` is worded so that the closing "build and install again" completes it, which a
// new case has to keep to. The reasons other than Made speak of the DOS or the web kit only, in
// line with KitBuildOf, which gives Made for the terminal.
std::string MissingKitMessage(MakeTarget target, const std::string& kitFile, KitBuild build) {
    const bool dos = target == MakeTarget::Dos;
    const std::string missing = target == MakeTarget::Terminal ? "no terminal kit program"
                                : dos                          ? "no DOS kit program"
                                                               : "no web kit page";
    std::string why = "it comes with the build: ";
    if (build == KitBuild::SwitchedOff)
        why = dos ? "the build of the DOS programs was switched off (-DSTRIP_BUILD_DOS=OFF): configure with "
                    "-DSTRIP_BUILD_DOS=ON, then "
                  : "the browser build was switched off (-DSTRIP_BUILD_WEB=OFF): configure with "
                    "-DSTRIP_BUILD_WEB=ON, then ";
    else if (build == KitBuild::NoToolchain)
        why = dos ? "it is built where the compiler makes 16-bit code: install the multilib compiler (Debian "
                    "g++-multilib), then configure, "
                  : "the build makes it where emscripten is installed: install it (Debian emscripten), then "
                    "configure, ";
    return missing + " (" + kitFile + "); " + why +
           "build and install again (cmake --build BUILD && cmake --install BUILD)";
}

std::string KitFolder() {
    // The variable wins even when its folder does not exist, so a mistyped path shows up in the
    // message about the missing kit and no other folder is used unnoticed. Set but empty counts as
    // not set.
    if (const char* chosen = std::getenv("ARTC_KIT_DIR"); chosen && *chosen) return chosen;
    const std::filesystem::path installed = SelfFolder() / STRIP_KIT_RELATIVE_DIR;
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal().string();
#if defined(STRIP_BUILD_KIT_DIR)
    if (std::filesystem::is_directory(STRIP_BUILD_KIT_DIR, error)) return STRIP_BUILD_KIT_DIR;
#endif
    // No folder was found. The installed path is returned all the same, so that ReadKit can name
    // the place where the kit was looked for.
    return installed.lexically_normal().string();
}

std::string OutputName(MakeTarget target, const MakeOptions& options) {
    switch (target) {
        case MakeTarget::Terminal: return options.name;
        case MakeTarget::Dos: return options.dosName + ".COM";
        case MakeTarget::Web: return options.name + ".html";
        case MakeTarget::Png: return options.name + ".png";
    }
    return options.name;
}

MadeArt MakeArt(const MakeOptions& options, const ImportedArt& art, const std::string& fileBytes) {
    MadeArt made;
    made.where = options.art == "-" ? std::string("standard input") : options.art;
    made.info = art.info;
    made.shaped = ShapeArtRows(art, options.rows, fileBytes);
    made.losses = made.shaped.losses;
    bool creditChanged = false;
    // A credit from the options has already passed CreditOfText, so creditChanged can become true
    // only for the default line.
    const std::string credit = options.credit ? *options.credit : DefaultCredit(art.info, options.name, &creditChanged);
    // Appended to the losses of the shaping, so that --strict counts it with them.
    if (creditChanged)
        made.losses.push_back(
            "the SAUCE title or author holds 07h, 08h, 0Ah, 0Dh or 1Ah; the credit line has blanks there");
    made.program = ProgramOfArt(made.shaped.cells, options.name, credit, options.panStep, art.iceColours);
    return made;
}

// Kept apart from MakeArt because the --strict message points to the losses "above": the caller
// has to print them between the two calls.
void CheckMadeArt(const MakeOptions& options, const MadeArt& made) {
    const std::vector<std::string>& losses = made.losses;
    if (options.strict && !losses.empty())
        throw ArtError(made.where, "--strict: " + std::to_string(losses.size()) +
                                       (losses.size() == 1 ? " loss" : " losses") + " above; nothing is written");
    if (const std::string problem = KitProgramProblem(made.program); !problem.empty())
        throw ArtError(made.where, problem);
}

// The page kit is handled as text whose data is replaced, the two programs as bytes holding a kit
// block. Png must not come here, as there is no kit to write into; MakeCommand draws it before
// this call. `output` is passed on to name the file in errors.
std::string MadeOutput(MakeTarget target, const MadeArt& made, const std::string& kit, const std::string& output) {
    if (target == MakeTarget::Web) return ReplacePageData(kit, made.program, output, made.info);
    const std::vector<std::uint8_t> bytes =
        MakeFromKit(std::vector<std::uint8_t>(kit.begin(), kit.end()), made.program, output);
    return std::string(bytes.begin(), bytes.end());
}

PictureOptions MadePictureOptions(const MadeArt& made) {
    PictureOptions options;  // eight dots, no stretch, as artpng --letter-spacing 8 --no-aspect
    options.iceColours = made.program.iceColours;
    return options;
}

std::string DosNameLine() {
    return "the DOS name is --name's first 8 DOS file name characters in capitals; --dos-name gives another";
}

int MakeCommand(const std::vector<std::string>& args) {
    const MakeOptions options = ParseMakeOptions(args);
    const ArtIn in = ReadArt(options.art, options);
    const MadeArt made = MakeArt(options, in.art, in.bytes);
    SayLines(made.where, made.shaped.padding);
    SayLines(made.where, made.losses);
    // Everything that can be wrong with the art itself is settled here, before a folder is made or
    // a kit is looked for.
    CheckMadeArt(options, made);

    // The folder is made only once no link on the way to it is refused.
    const std::filesystem::path out = options.out;
    const std::filesystem::path reached = FollowOutputPath(options.out);
    std::error_code error;
    if (!std::filesystem::is_directory(reached, error)) {
        std::filesystem::create_directories(reached, error);
        // The folder is tested again besides the error code, and the message has words of its own
        // for the case where no error was set.
        if (error || !std::filesystem::is_directory(reached))
            throw ArtError(options.out, "cannot make the folder: " + (error ? error.message() : "not a folder"));
    }

    const std::string kitFolder = KitFolder();
    std::vector<InputFile> inputs = in.files;
    // The kits of all targets are guarded, not only those asked for: with --out on the kit folder,
    // a terminal program named page.html would replace the web kit even under --targets terminal.
    for (MakeTarget target : AllMakeTargets) {
        if (target == MakeTarget::Png) continue;
        const std::string kitFile = (std::filesystem::path(kitFolder) / KitFileName(target)).string();
        AddInput(inputs, kitFile, KitWords(target) + " " + kitFile);
    }
    int status = 0;
    // Once set to 1 the status is not reset, so a single refused target makes the whole command
    // fail although the other files are written.
    auto refuse = [&status](const ArtError& refused) {
        std::fprintf(stderr, "%s\n", Printable(refused.what()).c_str());
        status = 1;
    };
    // Every output is checked against every input before anything is written.
    std::vector<MakeTarget> targets;
    // Targets that would replace an input are dropped here, and the rest carry on to the building
    // loop.
    for (MakeTarget target : options.targets) {
        const std::string output = (out / OutputName(target, options)).string();
        if (const InputFile* input = InputAt(output, inputs))
            refuse(ArtError(output, "is " + input->what + "; choose another --name or --out"));
        else
            targets.push_back(target);
    }

    // Said only while the DOS target is still in the list; after a refusal there is no .COM file
    // whose name needs explaining.
    if (options.dosNameDerived && std::find(targets.begin(), targets.end(), MakeTarget::Dos) != targets.end())
        SayLines((out / OutputName(MakeTarget::Dos, options)).string(), {DosNameLine()});

    OutputSet outputs;
    for (MakeTarget target : targets) {
        const std::string output = (out / OutputName(target, options)).string();
        // The try stands inside the loop, so a missing DOS kit costs the .COM file and nothing
        // else.
        try {
            // The picture is drawn from the shaped cells, not from the page records, and needs no
            // kit; hence the branch ahead of the kit path.
            if (target == MakeTarget::Png) {
#if defined(STRIP_MAKE_PICTURES)
                outputs.Add(output,
                            EncodePng(DrawCells(made.shaped.cells, VgaRomFont(), MadePictureOptions(made), output)));
#else
                throw ArtError(output, "this artc was built without zlib, so it draws no pictures");
#endif
                continue;
            }
            const std::string kitFile = (std::filesystem::path(kitFolder) / KitFileName(target)).string();
            outputs.Add(output, MadeOutput(target, made, ReadKit(target, kitFile, output), output),
                        target == MakeTarget::Terminal);
        } catch (const ArtError& refused) {
            refuse(refused);
        }
    }
    // Runs after every target has been built or refused. Failures come back as a list, so each is
    // printed with its own message and counts towards the exit status.
    for (const ArtError& failed : outputs.CommitEach()) refuse(failed);
    return status;
}

}  // namespace art
