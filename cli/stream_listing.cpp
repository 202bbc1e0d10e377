// Lines go out through stdio's buffer; a failure flushes it before the
// message goes to standard error.
#include "cli/stream_listing.h"

void TStreamListing::Append(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
}
