// Newton's method on the return map P of the section z = r - 1: each
// evaluation starts the scheme at (x, y, r - 1), exactly as a run starts, and
// steps it, carrying two displacements by the step's tangent map, until the
// trajectory has crossed the plane upwards once per letter. The crossing is
// placed by the polynomial of degree 7 through the eight samples around it,
// not by the straight line between two: the line's error is of order h^2 and
// jumps with where the crossing falls in its step, so the period would carry
// an error that is not a smooth function of h, which no extrapolation to
// h -> 0 removes, and the multipliers' derivative of it one order less (a
// cubic left the stable multiplier of LR at h = 0.001 wrong in its sign). At
// degree 7 both are of order h^7 and more, below what the doubles hold.
#include "core/periodic_orbit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/exceptions.h"
#include "core/poincare_section.h"
#include "core/run_params.h"
#include "core/sample.h"
#include "core/step_scheme.h"
#include "core/tangent_map.h"

namespace {

// The orbit closes when |P(p) - p| is this share of |p| or less.
constexpr double kClosed = 1e-12;
// Newton stops early once the closure is down to a few units in the last
// place of the point's doubles.
constexpr double kRoundOff = 4e-16;
constexpr int kNewtonSteps = 40;
constexpr int kHalvings = 12;
// Time allowed per loop before an evaluation gives up: a loop of the Lorenz
// attractor takes about 0.7, a long stay near the origin a few times that.
constexpr double kTimePerLoop = 50.0;
// The search runs a while before it takes section points, off the start's way
// onto the attractor, then reads this many loops at most, and tries this
// many starts, the nearest to closing first.
constexpr double kSettleTime = 20.0;
constexpr std::int64_t kSearchLoops = 20000;
constexpr std::size_t kEnoughStarts = 8;
constexpr std::size_t kStartsTried = 12;

struct TState3 {
    double x, y, z;
};

class TSchemeMap {
public:
    explicit TSchemeMap(const TOrbitParams& p)
        : params_(p),
          det_(StepDeterminant(p.q, p.r, p.b, p.h)),
          factors_(MakeStepFactors(p.q, p.r, p.b, p.h, det_)),
          map_(MakeTangentMap(factors_)),
          level_(SectionLevel(p.r)) {}

    double Level() const { return level_; }
    double H() const { return params_.h; }

    // The carried values of a run started at s, as the run starts.
    TSchemeState Start(const TState3& s) const {
        TRunParams run{params_.q, params_.r, params_.b, params_.h, 0, s.x, s.y, s.z};
        TSample s1{}, s2{}, s3{};
        TSchemeState state{};
        StartScheme(run, &s1, &s2, &s3, state);
        state.det = det_;
        return state;
    }

    TState3 Step(std::int32_t k, TSchemeState& state) const {
        TSample s1{}, s2{}, s3{};
        AdvanceStepInto(k, factors_, state, s1, s2, s3);
        return {s1.x, s2.x, s3.x};
    }

    const TTangentMap& Tangent() const { return map_; }
    double Det() const { return det_; }
    // dz/dt of the flow at s.
    double RiseRate(const TState3& s) const { return s.x * s.y - params_.b * s.z; }

    // Steps that loops loops may take at most, within the int32 steps a run
    // counts in.
    std::int64_t StepLimit(std::size_t loops) const {
        const double steps = kTimePerLoop * static_cast<double>(loops) / std::fabs(params_.h);
        return static_cast<std::int64_t>(
            std::min(steps, static_cast<double>(std::numeric_limits<std::int32_t>::max() - 2)));
    }

private:
    TOrbitParams params_;
    double det_;
    TStepFactors factors_;
    TTangentMap map_;
    double level_;
};

// One evaluation of the return map, with its Jacobian.
struct TReturn {
    double x, y, t;
    double m[2][2];  // d(x, y) after / d(x, y) before
    // log det m from the closed form of the step's own det DF, which the
    // entries of m, each of the size of the larger multiplier, cannot give
    // to more than a few digits when the smaller is 1e-10 of them.
    double logDet;
    double detSign;     // 1 when every det DF is above 0, else -1
    std::string loops;  // the letter of each upward crossing on the way
};

// The crossing is placed by the polynomial through kNodes samples, k - 4 to
// k + 3 around the step k that crosses, at share s of the way from sample
// k - 1 to sample k: the Lagrange weights of the nodes -3 to 4 at s, and
// their derivatives in s.
constexpr int kNodes = 8;
constexpr int kNodesBefore = 4;    // samples k - 4 to k - 1; the others follow
constexpr std::int64_t kRing = 8;  // a power of 2 at least kNodes

void LagrangeWeights(double s, double w[kNodes], double dw[kNodes]) {
    for (int j = 0; j < kNodes; ++j) {
        const double nj = j - (kNodesBefore - 1);
        double value = 1.0;
        double slope = 0.0;
        for (int i = 0; i < kNodes; ++i) {
            if (i == j)
                continue;
            const double ni = i - (kNodesBefore - 1);
            // The product rule, one factor at a time.
            slope = (slope * (s - ni) + value) / (nj - ni);
            value = value * (s - ni) / (nj - ni);
        }
        w[j] = value;
        dw[j] = slope;
    }
}

char LetterOf(double x) {
    return x < 0.0 ? 'L' : 'R';
}

TReturn ReturnAfter(const TSchemeMap& map, double x0, double y0, std::size_t loops) {
    const double level = map.Level();
    // The latest samples and their displacements, by k modulo kRing.
    TState3 S[kRing];
    double J[kRing][3][2];
    S[0] = {x0, y0, level};
    const double unit[3][2] = {{1.0, 0.0}, {0.0, 1.0}, {0.0, 0.0}};
    std::copy(&unit[0][0], &unit[0][0] + 6, &J[0][0][0]);
    TSchemeState state = map.Start(S[0]);
    TReturn out{};
    // The start's own loop is the word's first letter; the last crossing, back
    // at the start, names it again and is not counted twice.
    out.loops += LetterOf(x0);
    std::size_t crossings = 0;
    const std::int64_t limit = map.StepLimit(loops);
    const double h = map.H();
    // log (1 + h^2 x^2) of each step up to the crossing step's start.
    double logStretch = 0.0;
    double lastStretch = 0.0;
    const auto advance = [&](std::int64_t k) {
        const std::int64_t before = (k - 1) % kRing;
        const TState3& old = S[before];
        double(&jNew)[3][2] = J[k % kRing];
        for (int c = 0; c < 2; ++c) {
            double v[3] = {J[before][0][c], J[before][1][c], J[before][2][c]};
            ApplyTangentMap(map.Tangent(), old.x, old.y, old.z, v);
            for (int i = 0; i < 3; ++i)
                jNew[i][c] = v[i];
        }
        S[k % kRing] = map.Step(static_cast<std::int32_t>(k), state);
    };
    for (std::int64_t k = 1;; ++k) {
        if (k > limit) {
            throw EMeasureError("the trajectory from the section does not come back to it in " +
                                std::to_string(static_cast<int>(kTimePerLoop)) +
                                " time units a loop");
        }
        lastStretch = std::log1p((h * S[(k - 1) % kRing].x) * (h * S[(k - 1) % kRing].x));
        logStretch += lastStretch;
        advance(k);
        const double zBefore = S[(k - 1) % kRing].z;
        const double zAfter = S[k % kRing].z;
        if (!(zBefore < level && zAfter >= level))
            continue;
        if (++crossings < loops) {
            out.loops += LetterOf(S[k % kRing].x);
            continue;
        }
        if (k < kNodesBefore)
            throw EMeasureError("the step h is too coarse for the section's loops");
        for (std::int64_t after = k + 1; after < k + kNodes - kNodesBefore; ++after)
            advance(after);
        const TState3* nodes[kNodes];
        const double(*jNodes[kNodes])[2];
        for (int j = 0; j < kNodes; ++j) {
            const std::int64_t at = (k - kNodesBefore + j) % kRing;
            nodes[j] = &S[at];
            jNodes[j] = J[at];
        }
        double s = (level - zBefore) / (zAfter - zBefore);
        double w[kNodes], dw[kNodes];
        for (int i = 0; i < 8; ++i) {
            LagrangeWeights(s, w, dw);
            double z = 0.0, dz = 0.0;
            for (int j = 0; j < kNodes; ++j) {
                z += w[j] * nodes[j]->z;
                dz += dw[j] * nodes[j]->z;
            }
            const double ds = (level - z) / dz;
            s = std::clamp(s + ds, 0.0, 1.0);
            if (std::fabs(ds) < 1e-17)
                break;
        }
        LagrangeWeights(s, w, dw);
        double vel[3] = {0.0, 0.0, 0.0};
        double p[3] = {0.0, 0.0, 0.0};
        double dS[3][2] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
        for (int j = 0; j < kNodes; ++j) {
            const double v[3] = {nodes[j]->x, nodes[j]->y, nodes[j]->z};
            for (int i = 0; i < 3; ++i) {
                p[i] += w[j] * v[i];
                vel[i] += dw[j] * v[i];
                for (int c = 0; c < 2; ++c)
                    dS[i][c] += w[j] * jNodes[j][i][c];
            }
        }
        // The crossing moves along the trajectory as the start moves: the
        // share of the step changes by -dz / z' for a displacement dz off the
        // plane.
        for (int c = 0; c < 2; ++c) {
            const double ds = -dS[2][c] / vel[2];
            for (int i = 0; i < 2; ++i)
                out.m[i][c] = dS[i][c] + vel[i] * ds;
        }
        out.x = p[0];
        out.y = p[1];
        out.t = (static_cast<double>(k - 1) + s) * h;
        // det DF = (1 + h^2 x^2) / det for each whole step and that share of
        // the crossing step, times the ratio of the rates at which the
        // trajectory leaves the plane at the start and meets it at the end,
        // as for the flow's section, where it is exact.
        const double steps = static_cast<double>(k - 1) + s;
        out.detSign = map.Det() > 0.0 ? 1.0 : -1.0;
        out.logDet =
            (logStretch - (1.0 - s) * lastStretch) - steps * std::log(map.Det()) +
            std::log(std::fabs(map.RiseRate({x0, y0, level}) / map.RiseRate({p[0], p[1], p[2]})));
        return out;
    }
}

std::string Mirror(std::string_view word) {
    std::string mirrored(word);
    for (char& c : mirrored)
        c = c == 'L' ? 'R' : 'L';
    return mirrored;
}

struct TStart {
    double x, y;
    double miss;  // how far the trajectory came from closing, there
};

// Section points along the trajectory from start whose next loops spell word
// (or, mirrored, its mirror image), nearest to closing first.
std::vector<TStart> StartsAlong(const TSchemeMap& map, std::string_view word,
                                const std::array<double, 3>& start) {
    const std::string mirror = Mirror(word);
    const std::size_t n = word.size();
    std::vector<TStart> starts;
    std::vector<TStart> points;  // every crossing after the settling, miss unused
    std::string letters;
    TSchemeState state = map.Start({start[0], start[1], start[2]});
    TState3 before{start[0], start[1], start[2]};
    const double level = map.Level();
    const double settle = kSettleTime / std::fabs(map.H());
    const std::int64_t limit = map.StepLimit(static_cast<std::size_t>(kSearchLoops));
    std::size_t matched = 0;
    // A trajectory that settles onto a fixed point or a cycle below the plane
    // stops crossing: after a loop's time allowance without one, the search
    // ends.
    const double quiet = kTimePerLoop / std::fabs(map.H());
    std::int64_t lastCrossing = 0;
    for (std::int64_t k = 1; k <= limit && static_cast<std::int64_t>(points.size()) < kSearchLoops;
         ++k) {
        const TState3 after = map.Step(static_cast<std::int32_t>(k), state);
        if (static_cast<double>(k - lastCrossing) > quiet + settle)
            break;
        if (before.z < level && after.z >= level)
            lastCrossing = k;
        if (static_cast<double>(k) > settle && before.z < level && after.z >= level) {
            const double s = (level - before.z) / (after.z - before.z);
            points.push_back(
                {before.x + s * (after.x - before.x), before.y + s * (after.y - before.y), 0.0});
            letters += LetterOf(after.x);
            if (points.size() > n) {
                const std::size_t i = points.size() - 1 - n;
                const std::string_view last = std::string_view(letters).substr(i, n);
                const bool same = last == word;
                if (same || last == mirror) {
                    const double sign = same ? 1.0 : -1.0;
                    const double miss =
                        std::hypot(points[i + n].x - points[i].x, points[i + n].y - points[i].y);
                    starts.push_back({sign * points[i].x, sign * points[i].y, miss});
                    ++matched;
                }
            }
        }
        before = after;
        // A short word matches often: enough starts, read over a few hundred
        // loops, are as good as more.
        if (matched >= kEnoughStarts && points.size() > 200 * n)
            break;
    }
    std::sort(starts.begin(), starts.end(),
              [](const TStart& a, const TStart& b) { return a.miss < b.miss; });
    if (starts.size() > kStartsTried)
        starts.resize(kStartsTried);
    return starts;
}

struct TNewtonEnd {
    double x, y;
    TReturn at;
    double closure;
};

double Closure(const TReturn& r, double x, double y) {
    return std::hypot(r.x - x, r.y - y) / std::hypot(x, y);
}

// Newton's method from (x, y), each step halved until the miss shrinks and
// the loops still spell the word; nullopt when the start spells another.
std::optional<TNewtonEnd> Newton(const TSchemeMap& map, std::string_view word, double x, double y) {
    TReturn r = ReturnAfter(map, x, y, word.size());
    if (r.loops != word)
        return std::nullopt;
    TNewtonEnd best{x, y, r, Closure(r, x, y)};
    for (int step = 0; step < kNewtonSteps && best.closure > kRoundOff; ++step) {
        const double gx = best.at.x - best.x;
        const double gy = best.at.y - best.y;
        const double a = best.at.m[0][0] - 1.0, b = best.at.m[0][1];
        const double c = best.at.m[1][0], d = best.at.m[1][1] - 1.0;
        const double det = a * d - b * c;
        if (!(std::fabs(det) > 0.0))
            break;
        const double dx = -(d * gx - b * gy) / det;
        const double dy = -(-c * gx + a * gy) / det;
        bool improved = false;
        double share = 1.0;
        for (int half = 0; half < kHalvings && !improved; ++half, share /= 2.0) {
            const double nx = best.x + share * dx;
            const double ny = best.y + share * dy;
            TReturn next{};
            try {
                next = ReturnAfter(map, nx, ny, word.size());
            } catch (const EMeasureError&) {
                continue;
            }
            const double closure = Closure(next, nx, ny);
            if (next.loops == word && closure < best.closure) {
                best = {nx, ny, next, closure};
                improved = true;
            }
        }
        if (!improved)
            break;
    }
    return best;
}

void Multipliers(const TReturn& r, TPeriodicOrbit& orbit) {
    const auto& m = r.m;
    const double trace = m[0][0] + m[1][1];
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    const double disc = trace * trace - 4.0 * det;
    orbit.imag = {0.0, 0.0};
    if (disc >= 0.0) {
        // The larger root without cancellation, the smaller from the product
        // in closed form: above 0 for a step whose det DF is above 0 at every
        // step, as both rates are at upward crossings; else the entries say.
        const double larger = (trace + std::copysign(std::sqrt(disc), trace)) / 2.0;
        const double product = std::copysign(std::exp(r.logDet), r.detSign > 0.0 ? 1.0 : det);
        orbit.multiplier = {larger, larger != 0.0 ? product / larger : 0.0};
    } else {
        const double im = std::sqrt(-disc) / 2.0;
        orbit.multiplier = {trace / 2.0, trace / 2.0};
        orbit.imag = {im, -im};
    }
}

}  // namespace

void CheckOrbitWord(std::string_view word) {
    if (word.empty() || word.size() > kLongestWord ||
        word.find_first_not_of("LR") != std::string_view::npos) {
        throw EMeasureError("the word is 1 to " + std::to_string(kLongestWord) +
                            " letters L and R, as LR or LLRR, not \"" + std::string(word) + "\"");
    }
    for (std::size_t part = 1; part < word.size(); ++part) {
        if (word.size() % part != 0)
            continue;
        bool repeats = true;
        for (std::size_t i = part; i < word.size() && repeats; ++i)
            repeats = word[i] == word[i - part];
        if (repeats) {
            throw EMeasureError(std::string(word) + " is " + std::string(word.substr(0, part)) +
                                " repeated: ask for " + std::string(word.substr(0, part)));
        }
    }
}

TPeriodicOrbit FindPeriodicOrbit(const TOrbitParams& params, std::string_view word,
                                 const std::array<double, 3>& start,
                                 std::optional<std::array<double, 2>> seed) {
    CheckOrbitWord(word);
    if (!(params.h > 0.0))
        throw EMeasureError("a periodic orbit needs a step h above 0");
    const TSchemeMap map(params);
    const auto closeFrom = [&](const std::vector<TStart>& starts) {
        std::optional<TNewtonEnd> best;
        for (const TStart& s : starts) {
            std::optional<TNewtonEnd> end;
            try {
                end = Newton(map, word, s.x, s.y);
            } catch (const EMeasureError&) {
                continue;
            }
            if (end && (!best || end->closure < best->closure))
                best = end;
            if (best && best->closure <= kClosed)
                break;
        }
        return best;
    };
    std::optional<TNewtonEnd> best;
    if (seed)
        best = closeFrom({{(*seed)[0], (*seed)[1], 0.0}});
    // A seed from another step can lie too far off, where the loops spell
    // another word: the attractor's starts then.
    if (!best || best->closure > kClosed) {
        const std::vector<TStart> starts = StartsAlong(map, word, start);
        if (starts.empty() && !best) {
            throw EMeasureError("no loops spell " + std::string(word) +
                                " along the trajectory from the start: no orbit to start from");
        }
        std::optional<TNewtonEnd> found = closeFrom(starts);
        if (found && (!best || found->closure < best->closure))
            best = found;
    }
    if (!best || best->closure > kClosed) {
        throw EMeasureError(
            "Newton's method did not close an orbit of " + std::string(word) +
            (best ? " (it came within " + std::to_string(best->closure) + " of itself)" : ""));
    }
    // The loops shrinking onto a fixed point on the plane close too, in the
    // limit: that is no orbit of the word.
    const double fixed = std::sqrt(params.b * (params.r - 1.0));
    if (std::isfinite(fixed) &&
        std::hypot(std::fabs(best->x) - fixed, std::fabs(best->y) - fixed) < 1e-6 * (1.0 + fixed)) {
        throw EMeasureError("no orbit of " + std::string(word) +
                            ": the loops close onto a fixed point");
    }
    TPeriodicOrbit orbit{};
    orbit.word = std::string(word);
    orbit.period = best->at.t;
    orbit.x = best->x;
    orbit.y = best->y;
    orbit.closure = best->closure;
    Multipliers(best->at, orbit);
    return orbit;
}
