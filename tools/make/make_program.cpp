#include "tools/make/make_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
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
#include "tools/pictures/text_picture.h"
#endif

namespace art {

namespace {

// The largest kit file artc reads: a terminal kit program with its 99-page
// block is a few megabytes.
constexpr std::size_t MaxKitBytes = 64u << 20;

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

std::string OutputName(MakeTarget target, const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    switch (target) {
        case MakeTarget::Terminal: return name;
        case MakeTarget::Dos: return upper + ".COM";
        case MakeTarget::Web: return name + ".html";
        case MakeTarget::Png: return name + ".png";
    }
    return name;
}

// What to do where a target's kit is missing.
std::string MissingKit(MakeTarget target, const std::string& kitFile) {
    switch (target) {
        case MakeTarget::Terminal:
            return "no terminal kit program (" + kitFile +
                   "); build the project and install it with artc: cmake --build BUILD && cmake --install BUILD";
        case MakeTarget::Dos:
            return "no DOS kit program (" + kitFile +
                   "); it is built where the compiler makes 16-bit code: install the multilib compiler "
                   "(Debian g++-multilib), then build and install again";
        case MakeTarget::Web:
            return "no web kit page (" + kitFile +
                   "); the browser build makes it: install emscripten, then emcmake cmake -S . -B build-web && "
                   "cmake --build build-web && cmake --install build-web --prefix PREFIX (the prefix artc is "
                   "installed in), or for artc in a build tree copy build-web/kit/page.html to " + kitFile;
        case MakeTarget::Png: break;
    }
    return "";
}

struct MakeOptions {
    std::string art;
    std::string name;
    std::optional<std::string> credit;
    int panStep = 1;
    std::optional<int> firstRow;
    int width = 0;  // of a .BIN file without SAUCE; 0: the reader's
    std::vector<MakeTarget> targets{std::begin(AllMakeTargets), std::end(AllMakeTargets)};
    std::string out = ".";
    bool strict = false;
};

long NumberOption(const std::string& option, const std::string& value, long least, long most) {
    const auto number = WholeNumber(value, least, most);
    if (!number)
        throw UsageError(option + " must be a whole number from " + std::to_string(least) + " to " +
                         std::to_string(most) + ", not '" + value + "'");
    return *number;
}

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
        if (comma == std::string::npos) return targets;
        start = comma + 1;
    }
}

MakeOptions ParseMakeOptions(const std::vector<std::string>& args) {
    MakeOptions options;
    bool haveArt = false, haveName = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--strict") {
            options.strict = true;
            continue;
        }
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            if (arg != "--name" && arg != "--credit" && arg != "--pan-step" && arg != "--rows" && arg != "--width" &&
                arg != "--targets" && arg != "--out")
                throw UsageError("make: unknown option '" + arg + "'");
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--name") {
                options.name = value;
                haveName = true;
            } else if (arg == "--credit") {
                options.credit = value;
            } else if (arg == "--pan-step") {
                options.panStep = static_cast<int>(NumberOption(arg, value, 1, PageWidth));
            } else if (arg == "--rows") {
                options.firstRow = static_cast<int>(NumberOption(arg, value, 1, MaxArtRows));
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
        throw UsageError("--name '" + options.name + "': the name is 1 to 8 of A-Z a-z 0-9 _ - (a DOS name)");
    return options;
}

// The art as read: an art file, or a strip list and its pages.
struct ArtIn {
    ImportedArt art;
    std::string bytes;  // the art file, for its SAUCE record
};

ArtIn ReadArt(const std::string& path, const MakeOptions& options) {
    ArtIn in;
    if (path != "-" && EndsWithTxt(path)) {
        const Strip strip = LoadStrip(path);
        in.art.cells = ComposeStrip(strip);
        in.art.info = strip.list.info;
        if (options.width > 0)
            in.art.notes.push_back("--width " + std::to_string(options.width) +
                                   " is not taken: it is the width of a .BIN file without a SAUCE record");
        return in;
    }
    in.bytes = ReadInput(path, MaxInputBytes);
    in.art = ImportArtFile(in.bytes, path,
                           ImportOptions{.replaceLooks = true, .strict = options.strict, .width = options.width});
    if (in.art.cells.width == 0 || in.art.cells.height == 0) throw ArtError(path, "the art holds no cells");
    return in;
}

std::filesystem::path SelfFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// Whether two paths name one existing file (an output must not replace the
// art it is made of, nor a kit).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::exists(a, error) && std::filesystem::exists(b, error) &&
           std::filesystem::equivalent(a, b, error);
}

#if defined(STRIP_MAKE_PICTURES)
std::string StripPicture(const CellGrid& strip, bool iceColours, const std::string& where) {
    PictureOptions options;  // eight dots, no stretch, as artpng --letter-spacing 8 --no-aspect
    options.iceColours = iceColours;
    return EncodePng(DrawCells(strip, LoadCp437Font(DefaultConsoleFonts()), options, where));
}
#endif

}  // namespace

const char* KitFileName(MakeTarget target) {
    switch (target) {
        case MakeTarget::Terminal: return "terminal-kit";
        case MakeTarget::Dos: return "KIT.COM";
        case MakeTarget::Web: return "page.html";
        case MakeTarget::Png: break;
    }
    return "";
}

KitProgram ProgramOfStrip(const CellGrid& strip, const std::string& name, const std::string& credit, int panStep,
                          bool iceColours) {
    KitProgram program;
    program.name = name;
    program.credit = credit;
    program.panStep = panStep;
    program.iceColours = iceColours;
    for (int start = 0; start < strip.width; start += PageWidth) {
        const int columns = std::min(PageWidth, strip.width - start);
        CellGrid page(PageWidth, PageDepth);  // past the strip's end: blanks
        for (int row = 0; row < PageDepth; ++row)
            for (int column = 0; column < columns; ++column) page.At(row, column) = strip.At(row, start + column);
        program.pageColumns.push_back(static_cast<std::uint8_t>(columns));
        const std::vector<std::uint8_t> record = PageRecord(page);
        program.pageRecords.insert(program.pageRecords.end(), record.begin(), record.end());
    }
    program.maxViewOffset = program.StripWidth() - PageWidth;
    return program;
}

std::string DefaultCredit(const ArtInfo& info, const std::string& name, bool* changed) {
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
    if (credit.size() > kit::CreditCapacity) credit.resize(kit::CreditCapacity);
    if (changed) *changed = false;
    for (char& c : credit) {
        if (kit::CreditCharacter(static_cast<std::uint8_t>(c))) continue;
        c = ' ';
        if (changed) *changed = true;
    }
    return credit;
}

std::string CreditOfText(const std::string& text) {
    std::size_t bad = 0;
    const auto decoded = DecodeUtf8(text, &bad);
    if (!decoded) throw UsageError("--credit is not UTF-8 text (byte " + std::to_string(bad) + ")");
    std::string credit;
    for (char32_t codePoint : *decoded) {
        if (codePoint < 0x20 || codePoint == 0x7F)
            throw UsageError("--credit holds a control character; the credit line is one line of text");
        const auto byte = codepage::UnicodeToCp437(codePoint);
        if (!byte) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
            throw UsageError(std::string("--credit holds ") + hex + ", which code page 437 lacks");
        }
        if (!kit::CreditCharacter(*byte))
            throw UsageError(
                "--credit holds a character shown as 07h, 08h, 0Ah, 0Dh or 1Ah, which the DOS console "
                "does not print");
        credit.push_back(static_cast<char>(*byte));
    }
    if (kit::CreditLineFault(credit.data(), static_cast<long>(credit.size())) == kit::CreditFault::TooLong)
        throw UsageError("--credit is " + std::to_string(credit.size()) +
                         " characters; a credit line is at most 79 (80 would move the exit cursor to row 3)");
    return credit;
}

std::string KitFolder() {
    if (const char* chosen = std::getenv("ARTC_KIT_DIR"); chosen && *chosen) return chosen;
    const std::filesystem::path installed = SelfFolder() / STRIP_KIT_RELATIVE_DIR;
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal().string();
#if defined(STRIP_BUILD_KIT_DIR)
    if (std::filesystem::is_directory(STRIP_BUILD_KIT_DIR, error)) return STRIP_BUILD_KIT_DIR;
#endif
    return installed.lexically_normal().string();
}

int MakeCommand(const std::vector<std::string>& args) {
    const MakeOptions options = ParseMakeOptions(args);
    const std::string credit = options.credit ? CreditOfText(*options.credit) : std::string();

    const ArtIn in = ReadArt(options.art, options);
    const std::string& where = options.art == "-" ? std::string("standard input") : options.art;
    const ShapedArt shaped = ShapeArt(in.art, options.firstRow, in.bytes);
    std::vector<std::string> losses = shaped.losses;
    bool creditChanged = false;
    const std::string madeCredit = options.credit ? credit : DefaultCredit(in.art.info, options.name, &creditChanged);
    if (creditChanged)
        losses.push_back("the SAUCE title or author holds 07h, 08h, 0Ah, 0Dh or 1Ah; the credit line has blanks there");
    SayLines(where, shaped.padding);
    SayLines(where, losses);
    if (options.strict && !losses.empty())
        throw ArtError(where, "--strict: " + std::to_string(losses.size()) +
                                  (losses.size() == 1 ? " loss" : " losses") + " above; nothing is written");

    const KitProgram program =
        ProgramOfStrip(shaped.cells, options.name, madeCredit, options.panStep, in.art.iceColours);
    if (const std::string problem = KitProgramProblem(program); !problem.empty()) throw ArtError(where, problem);

    const std::filesystem::path out = options.out;
    std::error_code error;
    if (!std::filesystem::is_directory(out, error)) {
        std::filesystem::create_directories(out, error);
        if (error || !std::filesystem::is_directory(out))
            throw ArtError(options.out, "cannot make the folder: " + (error ? error.message() : "not a folder"));
    }

    const std::string kitFolder = KitFolder();
    int status = 0;
    OutputSet outputs;
    for (MakeTarget target : options.targets) {
        const std::string output = (out / OutputName(target, options.name)).string();
        try {
            if (options.art != "-" && SameFile(output, options.art))
                throw ArtError(output, "is the art file itself; choose another --name or --out");
            if (target == MakeTarget::Png) {
#if defined(STRIP_MAKE_PICTURES)
                outputs.Add(output, StripPicture(shaped.cells, program.iceColours, output));
#else
                throw ArtError(output, "this artc was built without zlib, so it draws no pictures");
#endif
                continue;
            }
            const std::string kitFile = (std::filesystem::path(kitFolder) / KitFileName(target)).string();
            if (!std::filesystem::is_regular_file(kitFile, error)) throw ArtError(output, MissingKit(target, kitFile));
            if (SameFile(output, kitFile)) throw ArtError(output, "is the kit program itself; choose another --out");
            const std::string kit = ReadInput(kitFile, MaxKitBytes);
            if (target == MakeTarget::Web) {
                outputs.Add(output, ReplacePageData(kit, program, output));
                continue;
            }
            const std::vector<std::uint8_t> made =
                MakeFromKit(std::vector<std::uint8_t>(kit.begin(), kit.end()), program, output);
            outputs.Add(output, std::string(made.begin(), made.end()), target == MakeTarget::Terminal);
        } catch (const ArtError& refused) {
            std::fprintf(stderr, "%s\n", Printable(refused.what()).c_str());
            status = 1;
        }
    }
    outputs.Commit();
    return status;
}

}  // namespace art
