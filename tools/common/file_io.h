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
// permission bits, then renamed over it. On an error at any step
// the destination is untouched and no temporary file is left. Every symlink
// on the way to an output (a folder's as well as the file's, and those its
// target leads through) is followed only when it is not in a sticky
// world-writable folder, or the user or the folder's owner owns it (the
// kernel's protected-symlinks rule).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"

namespace art {

std::string ReadInput(const std::string& path, std::size_t maxBytes);  // throws ArtError

// What a file that is not a regular one is: "a directory", "a FIFO", ...
std::string FileKind(mode_t mode);

// The path with every symlink on the way resolved, as a write to it would
// reach (the part from the first name that does not exist on kept as
// written). Throws ArtError naming the link when one of them is another
// user's symlink in a sticky world-writable folder, before anything is
// opened or made.
std::string FollowOutputPath(const std::string& path);

// Outputs that are replaced together: each Add writes its file in full
// under a temporary name, or, when any step of that fails, removes the
// temporary and throws, leaving nothing to commit for that output; Commit
// then puts them all in place. What was not committed is removed when the
// set goes away.
class OutputSet {
public:
    OutputSet() = default;
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;
    ~OutputSet();

    // An executable output gets execute permission wherever it may be read
    // (a new file: as the umask allows; a replaced one: its bits and these).
    void Add(const std::string& path, const std::string& bytes, bool executable = false);  // throws ArtError
    // Puts every output in place; one that cannot be put there is left as
    // it was (its temporary removed) and the others still go. Returns the
    // failures, one an output.
    std::vector<ArtError> CommitEach();
    // CommitEach, throwing the first failure.
    void Commit();  // throws ArtError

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

// The system calls that put a replaced file in place, in the order they are
// made. Tests swap one for a failing one to see that each step's failure
// leaves the destination as it was and no temporary behind.
struct ReplaceCalls {
    int (*makeTemporary)(char* pattern, int flags);
    ssize_t (*write)(int fd, const void* bytes, std::size_t count);
    int (*setMode)(int fd, mode_t mode);
    int (*flush)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
ReplaceCalls& ReplaceSteps();

// Whether the output path ("-": standard output) is a terminal.
bool IsTerminal(const std::string& path);

// Whether the output path is written through rather than replaced: "-", a
// device, a FIFO or a socket (directly or through a symlink).
bool IsWrittenThrough(const std::string& path);

}  // namespace art
