// Whether the terminal that TERM names can move its cursor, from its
// compiled terminfo entry (the "cup" string), without the terminfo library.
#pragma once

#include <string>

namespace terminal {

enum class CursorAddressing { Yes, No, UnknownTerminal };

// Looks term up in $TERMINFO, ~/.terminfo, $TERMINFO_DIRS and the system's
// terminfo folders; only a regular file that is not empty counts as its
// entry (a FIFO, a folder or an empty file there is passed over). A name
// with a "/" or starting with "." is never looked up (it is not a
// terminal's name): UnknownTerminal.
CursorAddressing TerminfoCursorAddressing(const std::string& term);

// The same for one compiled entry's bytes: No for a bad entry.
CursorAddressing EntryCursorAddressing(const std::string& entry);

}  // namespace terminal
