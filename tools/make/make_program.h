// artc make: anyone's art as programs. The art is padded to at least 80
// columns and 25 rows (art shape), every row kept or a band of them, cut
// into a grid of pages of 80 x 25 (the last of a row or a column takes the
// rest), and written into copies of the prebuilt kit programs: the terminal
// program, the DOS program and the one-file web page; and a picture of the
// whole art.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/common/art_shape.h"
#include "tools/common/cell_grid.h"
#include "tools/make/kit_image.h"
#include "tools/pictures/text_picture.h"

namespace art {

enum class MakeTarget { Terminal, Dos, Web, Png };
constexpr MakeTarget AllMakeTargets[] = {MakeTarget::Terminal, MakeTarget::Dos, MakeTarget::Web, MakeTarget::Png};

// The kit of a target: its file name in the kit folder.
const char* KitFileName(MakeTarget target);

// The .COM's DOS name made from --name: its first 8 characters a DOS name
// takes (the DOS name rule's: no dot), in capitals.
std::string DerivedDosName(const std::string& name);
// The device DOS (or Windows) reserves a file name for, whatever its
// extension and case ("CON" for "con.html"), or empty; the rule is
// kit::DosReservesName.
std::string DosDeviceName(const std::string& fileName);

// The program's values for art of at least 80 columns and 25 rows: a grid
// of pages, one per 80 columns (the last takes the rest) and 25 rows (the
// last takes the rest), row after row; MaxViewOffset the art's width less
// 80, so that the whole art can be seen.
KitProgram ProgramOfArt(const CellGrid& art, const std::string& name, const std::string& credit, int panStep,
                        bool iceColours);

// The credit line a program gets without --credit: "TITLE BY AUTHOR", the
// title alone without an author, "NAME BY AUTHOR" without a title, else the
// name; code page 437 bytes. Bytes the credit line cannot hold become
// blanks, and *changed says so.
std::string DefaultCredit(const ArtInfo& info, const std::string& name, bool* changed);

// UTF-8 text from the command line as a credit line in code page 437;
// throws UsageError saying what it cannot hold.
std::string CreditOfText(const std::string& text);

// How the build this artc comes from makes a target's kit: it makes it, it
// was configured with that kit's build switched off, or it found no compiler
// for it. The build says so for KIT.COM and the kit page (STRIP_DOS_KIT,
// STRIP_WEB_KIT); the terminal kit is always made.
enum class KitBuild { Made, SwitchedOff, NoToolchain };
KitBuild KitBuildOf(MakeTarget target);

// What artc says of a target whose kit file is missing: that it is
// missing, and what gets it, for the way the build makes that kit.
std::string MissingKitMessage(MakeTarget target, const std::string& kitFile, KitBuild build);

// The kit folder artc uses: ARTC_KIT_DIR when set, else the installed one
// next to artc (../share/strip-viewer/kit), else the build tree's.
std::string KitFolder();

// artc make's options as its command line gives them.
struct MakeOptions {
    std::string art;  // the art file's path, "-" for standard input
    std::string name;
    std::string dosName;  // in capitals
    bool dosNameDerived = false;
    std::optional<std::string> credit;  // code page 437 bytes (CreditOfText of --credit)
    int panStep = 1;
    std::optional<RowBand> rows;
    int width = 0;  // of a .BIN file without SAUCE; 0: the reader's
    std::vector<MakeTarget> targets{std::begin(AllMakeTargets), std::end(AllMakeTargets)};
    std::string out = ".";
    bool strict = false;
};

// The arguments after "make"; throws UsageError for a bad command line.
MakeOptions ParseMakeOptions(const std::vector<std::string>& args);

// The file name (no folder) of a target's output.
std::string OutputName(MakeTarget target, const MakeOptions& options);

// An art file's bytes as artc make takes them (any format the readers know,
// an XBin file's own font and palette replaced, --strict and --width as the
// options say); throws ArtError naming `path`, also for art without cells.
ImportedArt ArtOfFile(const std::string& bytes, const std::string& path, const MakeOptions& options);

// What artc make makes of the art before any output, with no file read or
// written: the art shaped, the lines said about it and the kits' program.
// The page that makes programs in the browser shares it with MakeCommand.
struct MadeArt {
    std::string where;                // the art's name in messages
    ArtInfo info;                     // the art's SAUCE facts
    ShapedArt shaped;                 // said: "<where>: <line>" for each padding line, then each loss
    std::vector<std::string> losses;  // the shape's and the credit line's
    KitProgram program;
};
// Throws UsageError for --rows outside the art.
MadeArt MakeArt(const MakeOptions& options, const ImportedArt& art, const std::string& fileBytes);
// Throws ArtError naming the art: losses under --strict, a program the kits
// cannot take.
void CheckMadeArt(const MakeOptions& options, const MadeArt& made);
// A kit target's output (terminal, DOS or web) from its kit's bytes; throws
// ArtError naming `output` where the kit cannot hold the art or is no kit.
std::string MadeOutput(MakeTarget target, const MadeArt& made, const std::string& kit, const std::string& output);
// How NAME.png draws made.shaped.cells.
PictureOptions MadePictureOptions(const MadeArt& made);
// What is said of a .COM named after --name (options.dosNameDerived).
std::string DosNameLine();

// artc make ART --name NAME [options]; returns the status (0 all made, 1 a
// target refused); throws UsageError for a bad command line.
int MakeCommand(const std::vector<std::string>& args);

}  // namespace art
