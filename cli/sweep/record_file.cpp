// Writing a record: whole writes, and the cut and the header where it goes on.
#include "cli/sweep/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cli/files/write_failure.h"

int WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write may take only part: of 10 bytes with 6 taken, the next pass sends the last 4.
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

void ContinueRecord(int fd, const std::string& path, std::size_t kept, bool cut,
                    const std::string& header) {
    // With nothing kept the file is emptied even without cut, so the header starts at byte 0.
    if (cut || kept == 0) {
        if (ftruncate(fd, static_cast<off_t>(kept)) != 0)
            throw WriteFailure(path, errno);
    }
    // Must precede the header: reading a 20-byte cut header leaves the offset at 20, where a write
    // without append mode would land, after 20 zero bytes.
    if (fcntl(fd, F_SETFL, O_APPEND) != 0)
        throw WriteFailure(path, errno);
    if (kept == 0) {
        if (const int error = WriteAll(fd, header); error != 0)
            throw WriteFailure(path, error);
    }
}
