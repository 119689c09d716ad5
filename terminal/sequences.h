// Every control sequence the terminal host sends or recognises, named once:
// the fixed ones as constants, the parameterised ones as builders, the
// replies and keys by the bytes that tell them apart. docs/terminal-sequences.md
// tabulates them with the terminals that answer each.
#pragma once

#include <string>

namespace terminal::sequences {

// C0 controls and the introducers that follow Esc.
inline constexpr char Esc = '\x1b';
inline constexpr char Bel = '\x07';         // also ends an OSC string
inline constexpr char Cancel = '\x18';      // CAN: ends any sequence left open
inline constexpr char CsiIntroducer = '[';  // Esc [: control sequence
inline constexpr char Ss3Introducer = 'O';  // Esc O: single shift 3 (keys)
inline constexpr char DcsIntroducer = 'P';  // Esc P: device control string
inline constexpr char OscIntroducer = ']';  // Esc ]: operating system command
inline constexpr char StFinal = '\\';       // Esc \: string terminator
inline constexpr char Csi[] = "\x1b[";
inline constexpr char Dcs[] = "\x1bP";
inline constexpr char Osc[] = "\x1b]";
inline constexpr char St[] = "\x1b\\";

// Cursor.
inline constexpr char SaveCursor[] =
    "\x1b"
    "7";  // DECSC
inline constexpr char RestoreCursor[] =
    "\x1b"
    "8";                                        // DECRC
inline constexpr char CursorHome[] = "\x1b[H";  // CUP without parameters
inline constexpr char LineFeed = '\n';          // LF: down a row; at the bottom margin the region scrolls up
inline constexpr char ReverseIndex[] =
    "\x1b"
    "M";                                           // RI: up a row; at the top margin the region scrolls down
inline constexpr char HideCursor[] = "\x1b[?25l";  // DECTCEM reset
inline constexpr char ShowCursor[] = "\x1b[?25h";  // DECTCEM set

// Erasing.
inline constexpr char EraseToLineEnd[] = "\x1b[K";       // EL 0
inline constexpr char EraseToScreenEnd[] = "\x1b[J";     // ED 0
inline constexpr char EraseScreen[] = "\x1b[2J";         // ED 2
inline constexpr char EraseTwoCharacters[] = "\x1b[2X";  // ECH 2

// Modes.
inline constexpr char ResetAttributes[] = "\x1b[0m";             // SGR 0
inline constexpr char WrapOff[] = "\x1b[?7l";                    // DECAWM reset
inline constexpr char WrapOn[] = "\x1b[?7h";                     // DECAWM set
inline constexpr char BeginUpdate[] = "\x1b[?2026h";             // synchronized output: hold the picture
inline constexpr char EndUpdate[] = "\x1b[?2026l";               // synchronized output: show it
inline constexpr char MarginModeOn[] = "\x1b[?69h";              // DECLRMM set
inline constexpr char MarginModeOff[] = "\x1b[?69l";             // DECLRMM reset
inline constexpr char FullWidthMargins[] = "\x1b[s";             // DECSLRM without parameters (moves the cursor home)
inline constexpr char WholeScreenRegion[] = "\x1b[r";            // DECSTBM without parameters (moves the cursor home)
inline constexpr char DirectColourTest[] = "\x1b[48:2::1:2:3m";  // SGR 48:2, a background read back by DECRQSS

// Queries.
inline constexpr char ReportCursorPosition[] = "\x1b[6n";                     // DSR 6, answered by CPR
inline constexpr char RequestVersion[] = "\x1b[>0q";                          // XTVERSION
inline constexpr char RequestRendition[] = "\x1bP$qm\x1b\\";                  // DECRQSS for SGR
inline constexpr char RequestRgbCapabilities[] = "\x1bP+q524742;5463\x1b\\";  // XTGETTCAP "RGB" and "Tc" in hex
inline constexpr char RequestMarginMode[] = "\x1b[?69$p";                     // DECRQM for DECLRMM
inline constexpr char RequestLeftRightMargins[] = "\x1bP$qs\x1b\\";           // DECRQSS for DECSLRM
inline constexpr char RequestTopBottomMargins[] = "\x1bP$qr\x1b\\";           // DECRQSS for DECSTBM
inline constexpr char RequestDeviceAttributes[] = "\x1b[c";                   // DA1

// CSI <count> <final>, the count left out where it is 1 (the default).
inline std::string CountedSequence(int count, char final) {
    return Csi + (count == 1 ? std::string() : std::to_string(count)) + final;
}
// Finals of the counted sequences: cursor up, down, forward, back, to a
// column; delete and insert characters.
inline constexpr char CursorUpFinal = 'A';          // CUU
inline constexpr char CursorDownFinal = 'B';        // CUD
inline constexpr char CursorForwardFinal = 'C';     // CUF
inline constexpr char CursorBackFinal = 'D';        // CUB
inline constexpr char CursorColumnFinal = 'G';      // CHA
inline constexpr char DeleteCharactersFinal = 'P';  // DCH
inline constexpr char InsertCharactersFinal = '@';  // ICH

// CUP to row and column, counted from 1; a column of 1 left out.
inline std::string CursorPosition(int row, int column) {
    std::string sequence = Csi + std::to_string(row);
    if (column != 1) sequence += ';' + std::to_string(column);
    return sequence + 'H';
}
// CUP to row and column, counted from 1, both always given.
inline std::string CursorRowColumn(int row, int column) {
    return Csi + std::to_string(row) + ";" + std::to_string(column) + "H";
}
// SGR with the parameters given ("0;1;38;5;12", say).
inline std::string SelectRendition(const std::string& parameters) { return Csi + parameters + 'm'; }
// Finals of DECSLRM and DECSTBM, which also name them in a DECRQSS query and
// end its reply.
inline constexpr char LeftRightMarginsFinal = 's';
inline constexpr char TopBottomMarginsFinal = 'r';
// The margins' parameters: "left;right" or "top;bottom", from 1.
inline std::string MarginPair(int first, int last) { return std::to_string(first) + ";" + std::to_string(last); }
// DECSLRM: the left and right margins on columns left to right, from 1.
inline std::string LeftRightMargins(int left, int right) {
    return Csi + MarginPair(left, right) + LeftRightMarginsFinal;
}
// DECSTBM: the scrolling region on rows top to bottom, from 1 (moves the
// cursor home).
inline std::string TopBottomMargins(int top, int bottom) {
    return Csi + MarginPair(top, bottom) + TopBottomMarginsFinal;
}
// XTWINOPS 8: the window resized to rows x columns cells.
inline std::string WindowSizeRequest(int rows, int columns) {
    return Csi + std::string("8;") + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

// OSC 4 with the ";n;value" pairs given (a value of "?" asks for the entry).
inline std::string SetPalette(const std::string& pairs) { return Osc + std::string("4") + pairs + St; }
// OSC 104: palette entry n back to the terminal's default.
inline std::string ResetPaletteEntry(int entry) { return Osc + std::string("104;") + std::to_string(entry) + St; }

// Replies, told apart by their final byte and what their body begins with.
inline constexpr char CursorReportFinal = 'R';      // CPR: CSI row ; column R
inline constexpr char DeviceAttributesFinal = 'c';  // DA1 reply: CSI ? ... c
inline constexpr char PrivateMarker = '?';
inline constexpr char ModeReportFinal = 'y';  // DECRPM: CSI ? 69 ; state $ y
inline constexpr char MarginModeReportPrefix[] = "?69;";
inline constexpr char ModeReportIntermediate = '$';
inline constexpr char StatusReplyPrefix[] = "1$r";         // DECRQSS reply: DCS 1 $ r <setting> <final> ST
inline constexpr char InvalidStatusReplyPrefix[] = "0$r";  // DECRQSS reply to a setting not known: DCS 0 $ r ST
inline constexpr char CapabilityReplyPrefix[] = "1+r";     // XTGETTCAP, a capability the terminal has
inline constexpr char VersionReplyPrefix[] = ">|";         // XTVERSION: DCS > | name(version) ST
inline constexpr char PaletteReplyPrefix[] = "4;";         // OSC 4 ; n ; value ST (or BEL)
// The forms in which a DECRQSS reply holds the direct colour set above.
inline constexpr const char* DirectColourEchoes[] = {"48:2::1:2:3", "48:2:1:2:3", "48;2;1;2;3"};

// Keys: CSI and SS3 sequences with these finals (the letter and number
// tables are the key decoder's), and the Linux console's F1 to F5.
inline constexpr char NumberedKeyFinal = '~';      // CSI n ~ (vt220 style), n ; modifiers
inline constexpr char BackTabFinal = 'Z';          // CSI Z: Shift+Tab
inline constexpr char LinuxFunctionKeyMark = '[';  // CSI [ A to CSI [ E

}  // namespace terminal::sequences
