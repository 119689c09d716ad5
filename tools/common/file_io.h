// Whole files in and out, safe with whatever a path names.
//
// Reading takes a regular file, or standard input for "-", of at most
// `maxBytes`; anything else is refused with what it is.
//
// Writing: "-" is standard output. A path that names a device, a FIFO or a
// terminal (directly or through a symlink) is written through as it is and
// never replaced. Otherwise the destination (for a symlink, the file it
// finally points to) is replaced atomically: the bytes go to a new file with
// a short unique name in the same directory, created exclusively, flushed to disk,
// given the destination's owner and group (where the user may) and its
// permission bits, then renamed over it. On an error
// the destination is untouched and no temporary file is left. A symlink in a
// sticky world-writable folder is followed only when the user or the
// folder's owner owns it (the kernel's protected-symlinks rule).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/common/art_limits.h"

namespace art {

std::string ReadInput(const std::string& path, std::size_t maxBytes);  // throws ArtError

// Outputs that are replaced together: each Add writes its file in full
// under a temporary name; Commit then puts them all in place. What was not
// committed is removed when the set goes away.
class OutputSet {
public:
    OutputSet() = default;
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;
    ~OutputSet();

    // An executable output gets execute permission wherever it may be read
    // (a new file: as the umask allows; a replaced one: its bits and these).
    void Add(const std::string& path, const std::string& bytes, bool executable = false);  // throws ArtError
    void Commit();                                                // throws ArtError

private:
    struct Pending {
        std::string path;       // as given, for messages
        std::string target;     // the file to replace, symlinks followed
        std::string temporary;  // empty for a write-through destination
        std::string bytes;      // kept for a write-through destination only
    };
    std::vector<Pending> pending_;
};

void WriteOutput(const std::string& path, const std::string& bytes);  // throws ArtError

// Whether the output path ("-": standard output) is a terminal.
bool IsTerminal(const std::string& path);

// Whether the output path is written through rather than replaced: "-", a
// device, a FIFO or a socket (directly or through a symlink).
bool IsWrittenThrough(const std::string& path);

}  // namespace art
