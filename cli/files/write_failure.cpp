// stdio keeps a stream's error flag once a write fails, so a failure in the
// middle of a listing is still seen at the end.
#include "cli/files/write_failure.h"

#include <cerrno>
#include <cstring>

EUsage WriteFailure(const std::string& what, int error) {
    return EUsage("cannot write " + what + ": " + std::strerror(error != 0 ? error : EIO));
}

int FlushError(std::FILE* out) {
    errno = 0;
    if (std::fflush(out) == 0 && std::ferror(out) == 0)
        return 0;
    return errno != 0 ? errno : EIO;
}

void FlushWritten(std::FILE* out, const std::string& what) {
    if (const int error = FlushError(out); error != 0)
        throw WriteFailure(what, error);
}
