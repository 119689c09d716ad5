// Pictures of the art, drawn with the IBM VGA ROM font (8 x 16, or its
// 9 x 16 forms) in the VGA palette. Usage below; man/artpng.1.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"
#include "tools/common/art_shape.h"
#include "tools/common/command_line.h"
#include "tools/common/file_io.h"
#include "tools/formats/format_detection.h"
#include "tools/pages/page_reader.h"
#include "tools/pages/strip_compose.h"
#include "tools/pictures/font_files.h"
#include "tools/pictures/text_picture.h"

namespace {

using namespace art;

constexpr const char* Synopsis =
    "usage: artpng [options] page <page.txt> <out.png>\n"
    "       artpng [options] strip <strip.txt> <out.png>\n"
    "       artpng [options] view <strip.txt|in.ans|in.bin|in.xb> <offset> [<row>] <out.png>\n"
    "       artpng [options] art <in.ans|in.bin|in.xb|-> <out.png>\n"
    "       artpng --help | --version\n";
constexpr const char* Details =
    "\n"
    "page    one page source          strip   the whole strip of a list\n"
    "view    the 80 x 25 screen at a view offset, 0 to the width less 80, and a row\n"
    "        offset, 0 (the default) to the rows less 25: of a strip list, or of an\n"
    "        art file as artc make pads it (at least 80 x 25, every row)\n"
    "art     an art file of any size; - is standard input\n"
    "<out.png> may be - for standard output (not a terminal).\n"
    "\n"
    "options:\n"
    "  --font <file.psf[.gz]>   a console font to take glyphs from (repeatable); the\n"
    "                           default is the IBM VGA ROM font, built in\n"
    "  --letter-spacing 8|9     9: the VGA's nine-dot characters, the eighth dot\n"
    "                           repeated for C0h-DFh (the ROM font's 9 x 16 forms)\n"
    "  --blink-phase visible|hidden\n"
    "                           the half of the blink to show (visible by default)\n"
    "  --aspect, --no-aspect    as a 4:3 monitor shows the VGA's 720 x 400 (640 x 400):\n"
    "                           1.35 (1.2) times as tall, or not\n"
    "  --width N                the width of a .BIN file without SAUCE (even; 160\n"
    "                           by default)\n"
    "Without them: 8 dots, no stretch; for an art file, what its SAUCE record asks.\n";

// A file the picture replaces is named as what it holds, in any case.
bool NamedPng(const std::string& name) {
    // Without this test a shorter name would make size() - 4 wrap round to a huge position and
    // substr would throw.
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    // Only A to Z are folded, whatever the locale, so "OUT.PNG" passes as "out.png" does.
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".png";
}

// The options travel with the cells because they may differ from those of the command line: an art
// file's SAUCE record can have changed them.
struct Picture {
    CellGrid cells;
    PictureOptions options;
    std::string name;  // what the art came from, for messages
};

// Tells a strip list from an art file for the view command, by the name alone and in any case.
bool EndsWithTxt(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".txt";
}

// `count` includes the command name at args[0], hence the 1 taken off in the message: Expect(args,
// 3) for page says "page takes 2 arguments". The list must not be empty, which PictureOf checks
// first.
void Expect(const std::vector<std::string>& args, std::size_t count) {
    if (args.size() != count) {
        throw UsageError(args[0] + " takes " + std::to_string(count - 1) + " arguments, not " +
                         std::to_string(args.size() - 1));
    }
}

// The two flags are needed because the options alone cannot tell a default from a choice: nineDots
// is false both when 8 was asked for and when nothing was said, and only in the second case may
// the SAUCE record set it.
struct Choices {
    PictureOptions options;
    bool spacingGiven = false, aspectGiven = false;  // else an art file's SAUCE record decides
    int width = 0;                                   // of a .BIN file without SAUCE; 0: the reader's
};

// An art file is drawn as its SAUCE record asks, where the options do not
// say otherwise; its iCE colours always.
void ApplySauceChoices(const ImportedArt& art, const Choices& choices, PictureOptions& options) {
    // No option is consulted for this one. For the other two a given option wins: with
    // --letter-spacing 8, art that asks for nine dots is still drawn with eight.
    options.iceColours = art.iceColours;
    if (!choices.spacingGiven) options.nineDots = art.nineDots;
    if (!choices.aspectGiven) options.aspect = art.legacyAspect;
}

// Expects the options to be gone from `args`, so the command is first and the output name last.
// The output name is counted here but not used; main reads it afterwards. The options are copied
// so that a SAUCE record changes this picture's set and not the caller's.
Picture PictureOf(const std::vector<std::string>& args, const Choices& choices) {
    PictureOptions options = choices.options;
    if (args.empty()) throw UsageError("no command");
    const std::string& command = args[0];
    // Width 0 means that the option was not given. Refusing it for page and strip tells the user
    // that it would have had no effect there.
    if (choices.width > 0 && command != "art" && command != "view")
        throw UsageError("--width is the width of a .BIN file that art and view draw; " + command +
                         " takes no --width");
    if (command == "page") {
        Expect(args, 3);
        return {ParsePageSource(ReadInput(args[1], MaxSourceBytes), args[1]).cells, options, args[1]};
    }
    if (command == "strip") {
        Expect(args, 3);
        return {ComposeStrip(LoadStrip(args[1])), options, args[1]};
    }
    if (command == "view") {
        // With the command itself counted, 4 items are a view without a row offset and 5 a view
        // with one.
        if (args.size() != 4 && args.size() != 5)
            throw UsageError("view takes 3 or 4 arguments, not " + std::to_string(args.size() - 1));
        CellGrid art;
        if (EndsWithTxt(args[1])) {
            art = ComposeStrip(LoadStrip(args[1]));
        } else {
            const std::string bytes = ReadInput(args[1], MaxInputBytes);
            ImportedArt imported =
                ImportArtFile(bytes, args[1], ImportOptions{.replaceLooks = true, .width = choices.width});
            SayLines(args[1], imported.notes);
            SayLines(args[1], imported.losses);
            ApplySauceChoices(imported, choices, options);
            // No band is given, so no row is left out and the art is only padded to at least one
            // screen. Just the cells are taken: the notes and losses were said above, and the
            // shaped result repeats them.
            art = ShapeArtRows(imported, std::nullopt, bytes).cells;
        }
        // The last offset at which a full screen still fits: art 160 columns wide allows 0 to 80.
        // The max keeps the range at 0 if the art is narrower than a screen.
        const long highest = std::max(0, art.width - PageWidth);
        const auto offset = WholeNumber(args[2], 0, highest);
        if (!offset) {
            throw UsageError("the view offset must be a whole number from 0 to " + std::to_string(highest) + ", not '" +
                             args[2] + "'");
        }
        // Without a fifth item the view starts at the top. With one, args[3] is the row and the
        // output name has moved to args[4].
        long row = 0;
        if (args.size() == 5) {
            const long lowest = std::max(0, art.height - PageDepth);
            const auto chosen = WholeNumber(args[3], 0, lowest);
            if (!chosen) {
                throw UsageError("the row offset must be a whole number from 0 to " + std::to_string(lowest) +
                                 ", not '" + args[3] + "'");
            }
            row = *chosen;
        }
        return {ViewOfArt(art, static_cast<int>(row), static_cast<int>(*offset)), options, args[1]};
    }
    // Nothing is padded or cut here, unlike in view: the picture has the size of the art itself.
    if (command == "art") {
        Expect(args, 3);
        ImportedArt art = ImportArtFile(ReadInput(args[1], MaxInputBytes), args[1], {.width = choices.width});
        SayLines(args[1], art.notes);
        SayLines(args[1], art.losses);
        ApplySauceChoices(art, choices, options);
        return {std::move(art.cells), options, args[1]};
    }
    throw UsageError("unknown command '" + command + "'");
}

}  // namespace

// Takes the options off the front, builds the picture's cells, then checks the output name, and
// only after that loads the font and draws. Bad arguments or unreadable art are thus reported
// before the output is looked at.
int main(int argc, char** argv) {
    return RunTool({"artpng", Synopsis, Details}, argc, argv, [](std::vector<std::string>& args) {
        std::vector<std::string> fonts;
        Choices choices;
        // A reference into `choices`, so what the loop sets reaches PictureOf through the one
        // argument.
        PictureOptions& options = choices.options;
        // Stops at the first item that is not an option, so options must come before the command.
        // The length test keeps a bare "--" from being taken as one.
        while (!args.empty() && args[0].size() > 2 && args[0].compare(0, 2, "--") == 0) {
            // A copy, because the erase on the next line moves the items and a reference to
            // args[0] would then name the value.
            const std::string option = args[0];
            args.erase(args.begin());
            if (option == "--aspect" || option == "--no-aspect") {
                // The last one given wins: "--aspect --no-aspect" leaves the stretch off, and
                // still counts as a choice that SAUCE cannot change.
                options.aspect = option == "--aspect";
                choices.aspectGiven = true;
                continue;
            }
            // Unknown names are turned away before a value is asked for, so a mistyped option is
            // not reported as lacking one. It also means that the final branches below can only be
            // --letter-spacing.
            if (option != "--font" && option != "--letter-spacing" && option != "--width" &&
                option != "--blink-phase")
                throw UsageError("unknown option '" + option + "'");
            if (args.empty()) throw UsageError(option + " needs a value");
            const std::string value = args[0];
            args.erase(args.begin());
            if (option == "--font") {
                fonts.push_back(value);
            } else if (option == "--width") {
                choices.width = WidthOption(value);
            } else if (option == "--blink-phase") {
                if (value != "visible" && value != "hidden")
                    throw UsageError("--blink-phase is visible or hidden, not '" + value + "'");
                options.blinkHidden = value == "hidden";
            } else if (value == "8" || value == "9") {
                options.nineDots = value == "9";
                choices.spacingGiven = true;
            } else {
                throw UsageError("--letter-spacing is 8 or 9, not '" + value + "'");
            }
        }
        const Picture picture = PictureOf(args, choices);
        // PictureOf throws on an empty list, so there is a last item to refer to here.
        const std::string& out = args.back();
        // Before the output is looked at: no link on its way is another user's in a sticky folder.
        if (out != "-") FollowOutputPath(out);
        // A PNG's bytes would garble the terminal's state.
        if (IsTerminal(out))
            throw ArtError(out == "-" ? "standard output" : out, "is a terminal; a PNG goes to a file or a pipe");
        // The name given or, for a symlink (/dev/stdout into a file), the file it names.
        std::error_code error;
        // For a name that does not exist yet, canonical fails and gives an empty path instead of
        // throwing. Then only the name as typed can satisfy the test below, and a new file must
        // itself end in .png.
        const std::string named = std::filesystem::canonical(out, error).string();
        if (!IsWrittenThrough(out) && !NamedPng(out) && !(error.value() == 0 && NamedPng(named)))
            throw ArtError(out, "the name must end in .png");
        const Cp437Font font = fonts.empty() ? VgaRomFont() : LoadCp437Font(fonts);
        const IndexedImage image = DrawCells(picture.cells, font, picture.options, picture.name);
        // The picture is encoded in full before WriteOutput is called, so a failure in drawing or
        // encoding leaves the output untouched.
        WriteOutput(args.back(), EncodePng(image));
        return 0;
    });
}
