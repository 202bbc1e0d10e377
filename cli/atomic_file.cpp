// The temporary file is made by mkstemp in the target's folder, so the rename
// stays on one file system and replaces the target in one step.
#include "cli/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "cli/usage_error.h"

TAtomicFile::TAtomicFile(std::string path) : path_(std::move(path)) {
    std::vector<char> pattern(path_.begin(), path_.end());
    const char suffix[] = ".tmp-XXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        throw EUsage("cannot write " + path_ + ": " + std::strerror(errno));
    }
    temporary_ = pattern.data();
    // mkstemp makes the file private; a written file gets the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        close(fd);
        Fail("cannot write");
    }
}

TAtomicFile::~TAtomicFile() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
    }
}

void TAtomicFile::Fail(const char* doing) {
    const int error = errno;
    throw EUsage(std::string(doing) + " " + path_ + ": " + std::strerror(error));
}

void TAtomicFile::Commit() {
    const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const int error = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written || !closed) {
        errno = written ? errno : error;
        Fail("cannot write");
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        Fail("cannot replace");
    }
    temporary_.clear();
}
