// Lines go out through stdio's buffer; a failure flushes it before the
// message goes to standard error.
#include "cli/stream_listing.h"

#include <cerrno>

#include "cli/files/write_failure.h"

void TStreamListing::Append(std::string_view line) {
    // stdio reports a failed flush of its buffer on the call that made it.
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() ||
        std::fputc('\n', out_) == EOF) {
        throw WriteFailure("standard output", errno);
    }
}
