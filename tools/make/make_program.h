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

#include "tools/common/cell_grid.h"
#include "tools/make/kit_image.h"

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

// artc make ART --name NAME [options]; returns the status (0 all made, 1 a
// target refused); throws UsageError for a bad command line.
int MakeCommand(const std::vector<std::string>& args);

}  // namespace art
