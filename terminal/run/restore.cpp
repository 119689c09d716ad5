#include "terminal/run/restore.h"

#include "terminal/output/frame.h"
#include "terminal/output/palette_setting.h"
#include "terminal/sequences.h"

namespace terminal {

namespace sq = sequences;

std::string MarginRestoreBytes(const TerminalChanges& changes) {
    if (!changes.marginsSet) return {};
    if (changes.leftRightMarginMode == 1) return std::string(sq::SaveCursor) + sq::FullWidthMargins + sq::RestoreCursor;
    return sq::MarginModeOff;
}

std::string PutBackBytes(const TerminalChanges& changes) {
    std::string bytes;
    if (changes.paletteSet && changes.answers != nullptr) bytes += PaletteRestoreBytes(*changes.answers);
    return bytes;
}

std::string EmergencyResetBytes(std::string_view margins) {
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
