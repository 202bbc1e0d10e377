// A file written whole or not at all: the text goes to a temporary file beside
// the target, which replaces the target by a rename once it is complete. A
// file dropped before Commit leaves the old target as it was.
#pragma once

#include <cstdio>
#include <string>

class TAtomicFile {
public:
    // Creates the temporary file; EUsage naming the target and the reason
    // when it cannot be created.
    explicit TAtomicFile(std::string path);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    std::FILE* Stream() { return stream_; }
    const std::string& TemporaryPath() const { return temporary_; }
    // Flushes, closes and renames over the target; EUsage when any of it fails.
    void Commit();

private:
    [[noreturn]] void Fail(const char* doing);

    std::string path_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};
