#include "tools/common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/common/art_error.h"

namespace art {

namespace {

std::string Reason() { return std::strerror(errno); }

}  // namespace

std::string FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

namespace {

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

ReplaceCalls Calls{::mkostemp, ::write, ::fchmod, ::fsync, ::close, ::rename};

void WriteAll(int fd, const std::string& bytes, const std::string& path,
              ssize_t (*write)(int, const void*, std::size_t) = ::write) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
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
// write at any file or folder the user may write.
void CheckFollowable(const std::string& link, const struct stat& linkStatus, const std::string& folderPath,
                     const std::string& path, bool isThePath) {
    struct stat folder {};
    if (::stat(folderPath.c_str(), &folder) != 0)
        throw ArtError(path, "cannot read the folder of " + link + ": " + Reason());
    const bool sticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (!sticky || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid) return;
    const std::string why = "another user's symlink in a sticky world-writable folder; it is not followed";
    throw isThePath ? ArtError(path, "is " + why) : ArtError(path, "leads through " + link + ", " + why);
}

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

}  // namespace

// The path walked name by name as the kernel walks it: each symlink met,
// in a folder or at the end, is checked and its target walked in its place,
// so the result names only real folders up to the first missing name.
std::string FollowOutputPath(const std::string& path) {
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> walked;  // real folders (and at the end a file); leading ".." in a relative path
    std::vector<std::string> ahead = Components(path);
    std::reverse(ahead.begin(), ahead.end());  // the next name at the back
    auto joined = [&absolute](const std::vector<std::string>& names) {
        std::string text = absolute ? "/" : "";
        for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? "/" : "") + names[i];
        return text;
    };
    int links = 0;
    bool followed = false;
    while (!ahead.empty()) {
        const std::string name = ahead.back();
        if (name == ".") {
            ahead.pop_back();
            continue;
        }
        if (name == "..") {
            // The last walked name is a real folder, so its parent is the one before it.
            ahead.pop_back();
            if (!walked.empty() && walked.back() != "..")
                walked.pop_back();
            else if (!absolute)
                walked.push_back("..");
            continue;
        }
        const std::string folder = walked.empty() ? (absolute ? "/" : ".") : joined(walked);
        std::vector<std::string> candidateNames = walked;
        candidateNames.push_back(name);
        const std::string candidate = joined(candidateNames);
        struct stat status {};
        if (::lstat(candidate.c_str(), &status) != 0) break;  // the rest is yet to be made
        if (!S_ISLNK(status.st_mode)) {
            ahead.pop_back();
            walked.push_back(name);
            if (!S_ISDIR(status.st_mode)) break;  // a file: what follows it cannot be reached
            continue;
        }
        if (++links > 40) throw ArtError(path, "too many levels of symlinks");
        CheckFollowable(candidate, status, folder, path, !followed && ahead.size() == 1);
        followed = true;
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(candidate.c_str(), target.data(), target.size());
        if (length < 0) throw ArtError(path, "cannot read the symlink " + candidate + ": " + Reason());
        target.resize(static_cast<std::size_t>(length));
        ahead.pop_back();
        if (!target.empty() && target[0] == '/') {
            absolute = true;
            walked.clear();
        }
        std::vector<std::string> more = Components(target);
        ahead.insert(ahead.end(), more.rbegin(), more.rend());
    }
    std::string resolved = joined(walked);
    for (auto name = ahead.rbegin(); name != ahead.rend(); ++name)
        resolved += (resolved.empty() || resolved.back() == '/' ? "" : "/") + *name;
    if (resolved.empty()) resolved = ".";
    if (path.size() > 1 && path.back() == '/' && resolved.back() != '/') resolved += '/';
    return resolved;
}

namespace {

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
    if (!S_ISREG(status.st_mode)) throw ArtError(path, "is " + FileKind(status.st_mode) + ", not a regular file");
    // O_NONBLOCK: should the path have become a FIFO since, opening it does not wait.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) throw ArtError(path, "cannot open: " + Reason());
    if (::fstat(file.Get(), &status) != 0) throw ArtError(path, "cannot read: " + Reason());
    if (!S_ISREG(status.st_mode)) throw ArtError(path, "is " + FileKind(status.st_mode) + ", not a regular file");
    CheckFileSize(static_cast<unsigned long long>(status.st_size), maxBytes, path);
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

ReplaceCalls& ReplaceSteps() { return Calls; }

void OutputSet::Add(const std::string& path, const std::string& bytes, bool executable) {
    if (path == "-") {
        pending_.push_back({path, "", "", bytes});
        return;
    }
    const std::string target = FollowOutputPath(path);  // first: it refuses a link it must not follow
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
    Descriptor file(Calls.makeTemporary(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) throw ArtError(path, "cannot create a file in " + DirectoryOf(target) + ": " + Reason());
    Register(temporary);
    // From here on any failure takes the temporary away again: an output
    // is recorded for Commit only once it is complete and on disk.
    try {
        WriteAll(file.Get(), bytes, path, Calls.write);
        // The owner and group stay where the tool may keep them (root may;
        // others keep at least their own groups); then the permission bits.
        if (exists && ::fchown(file.Get(), status.st_uid, status.st_gid) != 0 &&
            ::fchown(file.Get(), static_cast<uid_t>(-1), status.st_gid) != 0) {
            // A file of someone else's group: the new one is the user's, as any new file.
        }
        if (Calls.setMode(file.Get(), mode) != 0) throw ArtError(path, "cannot set the permissions: " + Reason());
        if (Calls.flush(file.Get()) != 0) throw ArtError(path, "cannot write: " + Reason());
        // close releases the descriptor even when it fails.
        if (Calls.close(file.Release()) != 0) throw ArtError(path, "cannot write: " + Reason());
    } catch (...) {
        if (file.Get() >= 0) ::close(file.Release());
        ::unlink(temporary.c_str());
        Unregister(temporary);
        throw;
    }
    pending_.push_back({path, target, temporary, ""});
}

std::vector<ArtError> OutputSet::CommitEach() {
    std::vector<ArtError> failures;
    for (Pending& pending : pending_) {
        try {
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
            const std::string temporary = pending.temporary;
            pending.temporary.clear();
            if (Calls.rename(temporary.c_str(), pending.target.c_str()) != 0) {
                const std::string reason = Reason();
                ::unlink(temporary.c_str());
                Unregister(temporary);
                throw ArtError(pending.path, "cannot put the finished file in place: " + reason);
            }
            Unregister(temporary);
            // The rename is durable once the directory is on disk too.
            Descriptor directory(::open(DirectoryOf(pending.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (directory.Get() >= 0) ::fsync(directory.Get());
        } catch (const ArtError& failure) {
            failures.push_back(failure);
        }
    }
    pending_.clear();
    return failures;
}

void OutputSet::Commit() {
    const std::vector<ArtError> failures = CommitEach();
    if (!failures.empty()) throw failures.front();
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
