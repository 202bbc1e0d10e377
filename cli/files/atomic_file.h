// A file written whole or not at all. A regular file, or a path that does not
// exist yet, gets its text through a temporary file beside it, which replaces
// it by a rename once complete; a file dropped before Commit leaves the old
// one as it was. A symbolic link is followed, and the regular file it leads to
// is the one replaced, so the link stays. Anything else (a device, a FIFO,
// a link into /proc such as /dev/stdout) is written into directly, as the
// shell's ">" would: it is never replaced.
#pragma once

#include <cstdio>
#include <string>

#include "cli/files/write_failure.h"

class TAtomicFile {
public:
    // Opens the temporary file, or the device itself; EUsage naming path and
    // the reason when it cannot (a folder, a missing folder, no permission).
    explicit TAtomicFile(std::string path);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    std::FILE* Stream() { return stream_; }
    // The path as given, for messages.
    const std::string& Path() const { return path_; }
    // Flushes and closes; EUsage when any of the text did not reach the file.
    void Close();
    // Closes, then renames the temporary file over the target; EUsage when
    // either fails.
    void Commit();

private:
    void OpenDirectly(int flags);
    // Takes fd as the stream, or closes it and throws.
    void Adopt(int fd);

    std::string path_;
    std::string target_;     // path_ with its symbolic links followed
    std::string temporary_;  // empty when the target is written directly
    std::FILE* stream_ = nullptr;
};
