/*
 * Decides whether a terminal can address its cursor by finding its compiled entry on disk and
 * reading one string offset from it. TerminfoCursorAddressing turns the name into paths under the
 * folders of SearchFolders, and the first one from which ReadEntry gets bytes goes to
 * EntryCursorAddressing. That answer is final: a malformed entry gives No, and later folders are
 * not tried. Nothing is kept between calls, so the environment is read again each time.
 */
#include "terminal/probe/terminfo_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

namespace terminal {

namespace {

constexpr int LegacyMagic = 0432;       // 16-bit numbers
constexpr int ExtendedMagic = 01036;    // 32-bit numbers
constexpr int CursorAddressIndex = 10;  // "cup" among the string capabilities
constexpr std::size_t LargestEntry = 1 << 16;

// Reads a signed little-endian 16-bit number; the caller makes sure that at + 1 is inside bytes.
// FE FF gives 65534, which becomes -2.
int Short(const std::string& bytes, std::size_t at) {
    const int value = static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
    return value >= 0x8000 ? value - 0x10000 : value;
}

std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') folders.emplace_back(own);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        folders.push_back(std::string(home) + "/.terminfo");
    const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                             "/usr/lib/terminfo"};
    if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr && *dirs != '\0') {
        std::stringstream list(dirs);
        for (std::string folder; std::getline(list, folder, ':');) {
            // An empty element stands for the system folders at that place: "/a::/b" searches /a,
            // the four system folders, /b, then the system folders again from the insert below.
            if (folder.empty())
                folders.insert(folders.end(), system.begin(), system.end());
            else
                folders.push_back(folder);
        }
    }
    folders.insert(folders.end(), system.begin(), system.end());
    return folders;
}

// The bytes of a compiled entry at path; nothing unless it is a regular
// file with something in it. Opened without blocking, so that a FIFO or a
// device named there cannot hold the program.
std::optional<std::string> ReadEntry(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string entry;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        entry.resize(LargestEntry);
        std::size_t got = 0;
        // One read may return less than the whole file, so reading goes on to the end, an error or
        // 65536 bytes; anything longer is cut there.
        while (got < entry.size()) {
            const ssize_t count = ::read(fd, entry.data() + got, entry.size() - got);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            got += static_cast<std::size_t>(count);
        }
        entry.resize(got);
    }
    ::close(fd);
    if (entry.empty()) return std::nullopt;
    return entry;
}

}  // namespace

CursorAddressing EntryCursorAddressing(const std::string& entry) {
    // The header is six 16-bit numbers, so this check also keeps the Short calls below in range.
    if (entry.size() < 12) return CursorAddressing::No;
    const int magic = Short(entry, 0);
    if (magic != LegacyMagic && magic != ExtendedMagic) return CursorAddressing::No;
    const int namesSize = Short(entry, 2), booleans = Short(entry, 4), numbers = Short(entry, 6),
              strings = Short(entry, 8);
    // The string count must be at least 11 for index 10 to exist.
    if (namesSize < 0 || booleans < 0 || numbers < 0 || strings <= CursorAddressIndex) return CursorAddressing::No;
    std::size_t at = 12 + static_cast<std::size_t>(namesSize) + static_cast<std::size_t>(booleans);
    // With 20 bytes of names and 37 booleans, 69 is rounded up to 70; 16 two-byte numbers lead to
    // 102, and the tenth string offset after that is at 122, so the entry needs 124 bytes.
    at += at % 2;  // numbers start on an even byte
    at += static_cast<std::size_t>(numbers) * (magic == ExtendedMagic ? 4 : 2);
    at += 2 * CursorAddressIndex;
    if (at + 2 > entry.size()) return CursorAddressing::No;
    // -1: absent, -2: cancelled.
    return Short(entry, at) >= 0 ? CursorAddressing::Yes : CursorAddressing::No;
}

CursorAddressing TerminfoCursorAddressing(const std::string& term) {
    if (term.empty() || term[0] == '.' || term.find('/') != std::string::npos || term.size() > 128)
        return CursorAddressing::UnknownTerminal;
    static const char Hex[] = "0123456789abcdef";
    const unsigned char first = static_cast<unsigned char>(term[0]);
    const std::string letterFolder(1, term[0]);
    // Entries are filed under the first letter or its hex code: "xterm" is looked for in "x" and
    // then in "78".
    const std::string hexFolder = {Hex[first >> 4], Hex[first & 15]};
    for (const std::string& folder : SearchFolders())
        for (const std::string& sub : {letterFolder, hexFolder}) {
            // Anything but a regular file with something in it is passed
            // over, and the search goes on.
            if (const auto entry = ReadEntry(folder + "/" + sub + "/" + term)) return EntryCursorAddressing(*entry);
        }
    return CursorAddressing::UnknownTerminal;
}

}  // namespace terminal
