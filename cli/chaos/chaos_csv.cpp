// A line at a time through std::to_chars: these files hold a row per
// crossing or maximum, some thousands, not a row per step.
#include "cli/chaos/chaos_csv.h"

#include <array>
#include <charconv>
#include <initializer_list>
#include <optional>

#include "core/lyapunov_band.h"

namespace {

// empty more fields after the values, left empty.
bool WriteLine(std::FILE* out, std::int32_t step, std::initializer_list<double> values,
               int empty = 0) {
    // A step and at most eight doubles of at most 24 characters, with commas.
    std::array<char, 256> line;
    char* const end = line.data() + line.size();
    char* p = std::to_chars(line.data(), end, step).ptr;
    for (const double v : values) {
        *p++ = ',';
        p = std::to_chars(p, end, v).ptr;
    }
    for (int i = 0; i < empty; ++i)
        *p++ = ',';
    *p++ = '\n';
    const auto n = static_cast<std::size_t>(p - line.data());
    return std::fwrite(line.data(), 1, n, out) == n;
}

}  // namespace

bool WriteSectionCsv(std::FILE* out, const std::vector<TSectionPoint>& section) {
    bool ok = std::fputs("step,t,x,y\n", out) >= 0;
    for (const TSectionPoint& p : section)
        ok = ok && WriteLine(out, p.step, {p.t, p.x, p.y});
    return ok;
}

bool WriteMaximaCsv(std::FILE* out, const std::vector<TZMaximum>& maxima) {
    bool ok = std::fputs("step,t,z,next\n", out) >= 0;
    for (std::size_t i = 1; i < maxima.size(); ++i)
        ok = ok &&
             WriteLine(out, maxima[i - 1].step, {maxima[i - 1].t, maxima[i - 1].z, maxima[i].z});
    return ok;
}

bool WriteLyapunovCsv(std::FILE* out, const std::vector<TLyapunovEstimate>& estimates,
                      const TSample* X1, std::int32_t transient) {
    bool ok = std::fputs("step,t,lambda1,lambda2,lambda3,band1,band2,band3\n", out) >= 0;
    const std::vector<std::optional<TLyapunovExponents>> band = LyapunovBand(estimates, transient);
    for (std::size_t i = 0; i < estimates.size() && ok; ++i) {
        const TLyapunovEstimate& e = estimates[i];
        if (band[i]) {
            const TLyapunovExponents& b = *band[i];
            ok = WriteLine(out, e.step,
                           {X1[e.step].t, e.lambda[0], e.lambda[1], e.lambda[2], b[0], b[1], b[2]});
        } else {
            // No band yet: its fields are empty.
            ok = WriteLine(out, e.step, {X1[e.step].t, e.lambda[0], e.lambda[1], e.lambda[2]}, 3);
        }
    }
    return ok;
}
