// The CSV is made with std::to_chars into one buffer that is written out
// whenever it fills.
#include "present/listing/trajectory_csv.h"

#include <array>
#include <charconv>

namespace {

// Written out a quarter megabyte at a time.
constexpr std::size_t kBufferBytes = 1 << 18;
// Longer than any line: five numbers of at most 24 characters and their commas.
constexpr std::size_t kLineRoom = 160;

}  // namespace

bool WriteTrajectoryCsv(std::FILE* out, const TSample* X1, const TSample* X2, const TSample* X3,
                        std::int32_t lastStep) {
    static constexpr char kHeader[] = "step,t,x,y,z\n";
    if (std::fputs(kHeader, out) < 0)
        return false;
    std::array<char, kBufferBytes> buffer;
    char* const end = buffer.data() + buffer.size();
    char* p = buffer.data();
    for (std::int64_t k = 0; k <= lastStep; ++k) {
        if (end - p < static_cast<std::ptrdiff_t>(kLineRoom)) {
            const auto n = static_cast<std::size_t>(p - buffer.data());
            if (std::fwrite(buffer.data(), 1, n, out) != n)
                return false;
            p = buffer.data();
        }
        p = std::to_chars(p, end, k).ptr;
        for (const double v : {X1[k].t, X1[k].x, X2[k].x, X3[k].x}) {
            *p++ = ',';
            p = std::to_chars(p, end, v).ptr;
        }
        *p++ = '\n';
    }
    const auto n = static_cast<std::size_t>(p - buffer.data());
    return std::fwrite(buffer.data(), 1, n, out) == n && std::fflush(out) == 0;
}
