// The temporary file is made by mkostemp in the target's folder, so the
// rename stays on one file system and replaces the target in one step; a
// signal that ends the program removes it first. What the path names is
// asked with stat, which follows links as open does (also /proc's links to
// pipes and terminals), so a link to a device is written through.
#include "cli/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "cli/files/temporary_files.h"

namespace {

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int kMaxLinks = 40;

// Where a chain of links ends: the path itself when it is no link. Links
// into /proc (/dev/stdout, /proc/self/fd/1) stand for files this process has
// open, which are written into, never replaced; the walk stops there.
struct TLinkEnd {
    std::string path;
    bool throughProc = false;
};

TLinkEnd FollowLinks(const std::string& path) {
    std::filesystem::path current = path;
    for (int hops = 0;; ++hops) {
        if (current.string().starts_with("/proc/"))
            return {current.string(), true};
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return {current.string(), false};
        if (hops == kMaxLinks)
            throw WriteFailure(path, ELOOP);
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error)
            throw WriteFailure(path, error.value());
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
}

}  // namespace

TAtomicFile::TAtomicFile(std::string path) : path_(std::move(path)) {
    // An empty name is no file; mkostemp would make ".tmp-…" in the current folder.
    if (path_.empty())
        throw WriteFailure("''", ENOENT);
    struct stat st {};
    const mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    if (stat(path_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw WriteFailure(path_, EISDIR);
        if (!S_ISREG(st.st_mode)) {
            // A device, FIFO or terminal takes the text as it comes; renaming
            // a file over it would destroy it. A socket refuses the open.
            OpenDirectly(O_WRONLY);
            return;
        }
        const TLinkEnd end = FollowLinks(path_);
        if (end.throughProc) {
            // Another name of a file already open, such as the file standard
            // output goes to: added to, never cut or replaced.
            OpenDirectly(O_WRONLY | O_APPEND);
            return;
        }
        target_ = end.path;
        // The replacement keeps the permissions of the file it replaces.
        mode = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        target_ = FollowLinks(path_).path;
    } else {
        throw WriteFailure(path_, errno);
    }

    std::vector<char> pattern(target_.begin(), target_.end());
    const char suffix[] = ".tmp-XXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    int fd = -1;
    {
        const TSignalsHeld held;
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            throw WriteFailure(path_, errno);
        temporary_ = pattern.data();
        if (!RemoveOnSignal(temporary_.c_str())) {
            close(fd);
            unlink(temporary_.c_str());
            temporary_.clear();
            throw WriteFailure(path_, EMFILE);
        }
    }
    // mkostemp makes the file private.
    fchmod(fd, mode);
    try {
        Adopt(fd);
    } catch (const EUsage&) {
        // No destructor runs for a constructor that throws.
        unlink(temporary_.c_str());
        ForgetOnSignal(temporary_.c_str());
        throw;
    }
}

void TAtomicFile::OpenDirectly(int flags) {
    const int fd = open(path_.c_str(), flags | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw WriteFailure(path_, errno);
    Adopt(fd);
}

void TAtomicFile::Adopt(int fd) {
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        const int error = errno;
        close(fd);
        throw WriteFailure(path_, error);
    }
}

TAtomicFile::~TAtomicFile() {
    if (stream_ != nullptr)
        std::fclose(stream_);
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        ForgetOnSignal(temporary_.c_str());
    }
}

void TAtomicFile::Close() {
    if (stream_ == nullptr)
        return;
    std::FILE* const stream = std::exchange(stream_, nullptr);
    try {
        FlushWritten(stream, path_);
    } catch (const EUsage&) {
        std::fclose(stream);
        throw;
    }
    // A file system may report a lost write only at the close.
    if (std::fclose(stream) != 0)
        throw WriteFailure(path_, errno);
}

void TAtomicFile::Commit() {
    Close();
    if (temporary_.empty())
        return;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        throw EUsage("cannot replace " + path_ + ": " + std::strerror(error));
    }
    // After the rename: a signal between the two finds no file to remove.
    ForgetOnSignal(temporary_.c_str());
    temporary_.clear();
}
