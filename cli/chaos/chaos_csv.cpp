// A line at a time through std::to_chars: these files hold a row per
// crossing or maximum, some thousands, not a row per step.
#include "cli/chaos/chaos_csv.h"

#include <array>
#include <charconv>
#include <initializer_list>

namespace {

bool WriteLine(std::FILE* out, std::int32_t step, std::initializer_list<double> values) {
    // A step and at most five doubles of at most 24 characters, with commas.
    std::array<char, 160> line;
    char* const end = line.data() + line.size();
    char* p = std::to_chars(line.data(), end, step).ptr;
    for (const double v : values) {
        *p++ = ',';
        p = std::to_chars(p, end, v).ptr;
    }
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
                      const TSample* X1) {
    bool ok = std::fputs("step,t,lambda1,lambda2,lambda3\n", out) >= 0;
    for (const TLyapunovEstimate& e : estimates) {
        ok = ok && WriteLine(out, e.step, {X1[e.step].t, e.lambda[0], e.lambda[1], e.lambda[2]});
    }
    return ok;
}
