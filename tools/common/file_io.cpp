#include "tools/common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "tools/common/art_error.h"

namespace art {

namespace {

std::string Reason() { return std::strerror(errno); }

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Reads until end of file or until more than `maxBytes` have come.
std::string ReadAll(int fd, std::size_t maxBytes, const std::string& path) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw ArtError(path, "cannot read: " + Reason());
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            throw ArtError(path, "the file is larger than " + WithThousands(static_cast<long long>(maxBytes)) +
                                     " bytes, the limit for such files");
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0)
            throw ArtError(path, "cannot write: " + (put < 0 ? Reason() : std::string("nothing was written")));
        done += static_cast<std::size_t>(put);
    }
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// In a sticky world-writable folder (such as /tmp) a symlink is followed
// only when the user owns it or the folder's owner does, as the kernel's
// protected-symlinks rule has it: another user's link there could aim the
// write at any file the user may write.
void CheckFollowable(const std::string& link, const struct stat& linkStatus, const std::string& path) {
    struct stat folder {};
    if (::stat(DirectoryOf(link).c_str(), &folder) != 0)
        throw ArtError(path, "cannot read the folder of " + link + ": " + Reason());
    const bool sticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (!sticky || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid) return;
    const std::string why = "another user's symlink in a sticky world-writable folder; it is not followed";
    throw link == path ? ArtError(path, "is " + why) : ArtError(path, "leads through " + link + ", " + why);
}

// The file a chain of symlinks ends at (the last link's target when it
// dangles), read link by link so that the target need not exist yet.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        CheckFollowable(current, status, path);
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) throw ArtError(path, "cannot read the symlink: " + Reason());
        target.resize(static_cast<std::size_t>(length));
        current = !target.empty() && target[0] == '/' ? target : DirectoryOf(current) + "/" + target;
    }
    throw ArtError(path, "too many levels of symlinks");
}

// Temporary files not yet renamed into place, removed if a signal ends the
// tool before it is done.
constexpr int MaxTemporaries = 256;
char* volatile Temporaries[MaxTemporaries];

void RemoveTemporariesAndEnd(int signal) {
    for (int i = 0; i < MaxTemporaries; ++i) {
        if (Temporaries[i]) ::unlink(Temporaries[i]);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Register(const std::string& temporary) {
    static bool handlersSet = false;
    if (!handlersSet) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, RemoveTemporariesAndEnd);
        handlersSet = true;
    }
    for (int i = 0; i < MaxTemporaries; ++i) {
        if (!Temporaries[i]) {
            Temporaries[i] = ::strdup(temporary.c_str());
            return;
        }
    }
}

void Unregister(const std::string& temporary) {
    for (int i = 0; i < MaxTemporaries; ++i) {
        char* held = Temporaries[i];
        if (held && temporary == held) {
            Temporaries[i] = nullptr;
            std::free(held);
            return;
        }
    }
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

std::string ReadInput(const std::string& path, std::size_t maxBytes) {
    if (path == "-") return ReadAll(STDIN_FILENO, maxBytes, "standard input");
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw ArtError(path, "cannot open: " + Reason());
    if (!S_ISREG(status.st_mode)) throw ArtError(path, "is " + KindOf(status.st_mode) + ", not a regular file");
    // O_NONBLOCK: should the path have become a FIFO since, opening it does not wait.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) throw ArtError(path, "cannot open: " + Reason());
    if (::fstat(file.Get(), &status) != 0) throw ArtError(path, "cannot read: " + Reason());
    if (!S_ISREG(status.st_mode)) throw ArtError(path, "is " + KindOf(status.st_mode) + ", not a regular file");
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        throw ArtError(path, "the file is " + WithThousands(static_cast<long long>(status.st_size)) +
                                 " bytes; the limit for such files is " +
                                 WithThousands(static_cast<long long>(maxBytes)));
    }
    return ReadAll(file.Get(), maxBytes, path);
}

OutputSet::~OutputSet() {
    for (const Pending& pending : pending_) {
        if (!pending.temporary.empty()) {
            ::unlink(pending.temporary.c_str());
            Unregister(pending.temporary);
        }
    }
}

void OutputSet::Add(const std::string& path, const std::string& bytes, bool executable) {
    if (path == "-") {
        pending_.push_back({path, "", "", bytes});
        return;
    }
    const std::string target = FollowLinks(path);  // first: it refuses a link it must not follow
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) throw ArtError(path, "is a directory");
    if (exists && !S_ISREG(status.st_mode)) {
        pending_.push_back({path, path, "", bytes});
        return;
    }
    mode_t mode = exists ? (status.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (executable) mode |= exists ? (mode & 0444) >> 2 : 0111 & ~CurrentUmask();
    // A short name, so that any name the folder takes can be replaced: the
    // destination's own name may be as long as a name can be.
    std::string temporary = DirectoryOf(target) + "/.art-XXXXXX";
    // mkostemp creates the name exclusively (O_EXCL), so it never opens
    // through a symlink or someone else's file.
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) throw ArtError(path, "cannot create a file in " + DirectoryOf(target) + ": " + Reason());
    Register(temporary);
    pending_.push_back({path, target, temporary, ""});
    WriteAll(file.Get(), bytes, path);
    // The owner and group stay where the tool may keep them (root may; others
    // keep at least their own groups); then the permission bits.
    if (exists && ::fchown(file.Get(), status.st_uid, status.st_gid) != 0 &&
        ::fchown(file.Get(), static_cast<uid_t>(-1), status.st_gid) != 0) {
        // A file of someone else's group: the new one is the user's, as any new file.
    }
    if (::fchmod(file.Get(), mode) != 0) throw ArtError(path, "cannot set the permissions: " + Reason());
    if (::fsync(file.Get()) != 0) throw ArtError(path, "cannot write: " + Reason());
    if (::close(file.Release()) != 0) throw ArtError(path, "cannot write: " + Reason());
}

void OutputSet::Commit() {
    for (Pending& pending : pending_) {
        if (pending.temporary.empty()) {
            if (pending.path == "-") {
                WriteAll(STDOUT_FILENO, pending.bytes, "standard output");
                continue;
            }
            Descriptor file(::open(pending.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
            if (file.Get() < 0) throw ArtError(pending.path, "cannot open: " + Reason());
            WriteAll(file.Get(), pending.bytes, pending.path);
            if (::close(file.Release()) != 0) throw ArtError(pending.path, "cannot write: " + Reason());
            continue;
        }
        if (::rename(pending.temporary.c_str(), pending.target.c_str()) != 0) {
            throw ArtError(pending.path, "cannot put the finished file in place: " + Reason());
        }
        Unregister(pending.temporary);
        pending.temporary.clear();
        // The rename is durable once the directory is on disk too.
        Descriptor directory(::open(DirectoryOf(pending.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory.Get() >= 0) ::fsync(directory.Get());
    }
    pending_.clear();
}

bool IsTerminal(const std::string& path) {
    if (path == "-") return ::isatty(STDOUT_FILENO) == 1;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
    Descriptor device(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    return device.Get() >= 0 && ::isatty(device.Get()) == 1;
}

bool IsWrittenThrough(const std::string& path) {
    if (path == "-") return true;
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

void WriteOutput(const std::string& path, const std::string& bytes) {
    OutputSet outputs;
    outputs.Add(path, bytes);
    outputs.Commit();
}

}  // namespace art
