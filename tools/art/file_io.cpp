/*
 * Reads whole files as raw bytes and replaces them by a final rename; failures to open, write or
 * rename throw ArtError.
 */
#include "tools/art/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/art/art_error.h"

namespace art {

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArtError(path, std::string("cannot open: ") + std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw ArtError(path, "cannot read");
    return bytes.str();
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    // In the target's own directory, so the rename stays within one file system.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw ArtError(temporary, std::string("cannot create: ") + std::strerror(errno));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes go out here, before the check; a failure while the destructor closes the
        // stream would pass unseen.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            throw ArtError(temporary, "cannot write");
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Copied first, because std::remove may change errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw ArtError(path, "cannot rename the finished file into place: " + reason);
    }
}

}  // namespace art
