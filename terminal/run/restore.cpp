/*
 * Builds the byte strings that undo the host's changes to the terminal; nothing is written here
 * and no state is kept. The emergency string carries the margin bytes inside its reset, while the
 * orderly one omits them, so its caller has to send MarginRestoreBytes separately.
 */
#include "terminal/run/restore.h"

#include "terminal/output/frame.h"
#include "terminal/output/palette_setting.h"
#include "terminal/sequences.h"

namespace terminal {

namespace sq = sequences;

std::string MarginRestoreBytes(const TerminalChanges& changes) {
    std::string bytes;
    if (changes.marginsSet) bytes += changes.leftRightMarginMode == 1 ? sq::FullWidthMargins : sq::MarginModeOff;
    if (changes.regionSet) bytes += sq::WholeScreenRegion;
    // Only the mode's reset leaves the cursor where it is.
    if (bytes.empty() || bytes == sq::MarginModeOff) return bytes;
    // With a reported margin mode of 2 and both flags set, the result is DECSC, the mode's reset,
    // the whole-screen region, DECRC.
    return sq::SaveCursor + bytes + sq::RestoreCursor;
}

std::string PutBackBytes(const TerminalChanges& changes) {
    std::string bytes;
    if (changes.paletteSet && changes.answers != nullptr) bytes += PaletteRestoreBytes(*changes.answers);
    return bytes;
}

std::string EmergencyResetBytes(std::string_view margins) {
    // Cancel is a single char, so EndUpdate is made a std::string first; char plus array would be
    // pointer arithmetic.
    return sq::Cancel + std::string(sq::EndUpdate) + std::string(margins) + sq::ResetAttributes + sq::WrapOn +
           sq::ShowCursor + sq::CursorRowColumn(FrameRows, 1) + "\r\n";
}

std::string OrderlyResetBytes() { return std::string(sq::ResetAttributes) + sq::WrapOn + sq::ShowCursor; }

std::string EmergencyRestoreBytes(const TerminalChanges& changes) {
    return EmergencyResetBytes(MarginRestoreBytes(changes)) + PutBackBytes(changes);
}

std::string OrderlyRestoreBytes(const TerminalChanges& changes) { return OrderlyResetBytes() + PutBackBytes(changes); }

std::string SizeRestoreBytes(TerminalSize before) { return sq::WindowSizeRequest(before.rows, before.columns); }

}  // namespace terminal
