// The orbits are found by core's Newton on the return map; tracing one steps
// the scheme from its point exactly as the search's return map does, and
// places the return by the same polynomial through eight samples.
#include "present/explorer/orbit_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/exceptions.h"
#include "core/measure_span.h"
#include "core/poincare_section.h"
#include "core/run_params.h"
#include "core/sample.h"
#include "core/step_scheme.h"
#include "present/explorer/view_texts.h"
#include "present/listing/format_real.h"

namespace {

constexpr std::ptrdiff_t kSampleStride = sizeof(TSample) / sizeof(double);
constexpr TColor kAttractorColor = 0xC8C8C8;
constexpr std::array<TColor, kOrbitWords.size()> kOrbitColors{clRed, clBlue, clGreen, 0x0080FF};

// The return is placed by the polynomial through the samples k - 4 to k + 3
// about the step k that crosses, as the orbit's search places it.
constexpr int kNodes = 8;
constexpr int kNodesBefore = 4;

void LagrangeWeights(double s, double w[kNodes], double dw[kNodes]) {
    for (int j = 0; j < kNodes; ++j) {
        const double nj = j - (kNodesBefore - 1);
        double value = 1.0;
        double slope = 0.0;
        for (int i = 0; i < kNodes; ++i) {
            if (i == j)
                continue;
            const double ni = i - (kNodesBefore - 1);
            slope = (slope * (s - ni) + value) / (nj - ni);
            value = value * (s - ni) / (nj - ni);
        }
        w[j] = value;
        dw[j] = slope;
    }
}

// Where Newton starts for word: the run's own crossing of the section whose
// next loops spell the word (or its mirror image) and whose return after them
// comes nearest to it. The run has stepped the attractor already; seeking
// starts along a trajectory of its own would cost core's search thousands of
// loops for a word the attractor seldom spells, seconds at a fine step.
// nullopt where the run's loops never spell it.
std::optional<std::array<double, 2>> SeedFromRun(const std::vector<TSectionPoint>& crossings,
                                                 std::string_view word) {
    const std::size_t n = word.size();
    std::optional<std::array<double, 2>> seed;
    double nearest = std::numeric_limits<double>::infinity();
    const auto letter = [&](std::size_t i) { return crossings[i].x < 0.0 ? 'L' : 'R'; };
    for (std::size_t i = 0; i + n < crossings.size(); ++i) {
        bool same = true;
        bool mirrored = true;
        for (std::size_t j = 0; j < n; ++j) {
            same = same && letter(i + j) == word[j];
            mirrored = mirrored && letter(i + j) != word[j];
        }
        if (!same && !mirrored)
            continue;
        const double miss =
            std::hypot(crossings[i + n].x - crossings[i].x, crossings[i + n].y - crossings[i].y);
        if (miss < nearest) {
            nearest = miss;
            seed = std::array<double, 2>{crossings[i].x, crossings[i].y};
        }
    }
    return seed;
}

// The run's upward crossings of the section after the transient the other
// measures leave out; from the first step for a run too short for one.
std::vector<TSectionPoint> RunCrossings(const TViewRun& run) {
    std::int32_t first = 1;
    const std::int32_t transient = DefaultTransient(run.lastStep);
    try {
        CheckTransient(transient, run.lastStep);
        first = FirstMeasuredSample(transient);
    } catch (const EMeasureError&) {
    }
    return PoincareSection(run.X1.data(), run.X2.data(), run.X3.data(), first, run.lastStep,
                           SectionLevel(run.r));
}

}  // namespace

TOrbitTrace TraceOrbit(const TOrbitParams& params, const TPeriodicOrbit& orbit) {
    const double level = SectionLevel(params.r);
    const double det = StepDeterminant(params.q, params.r, params.b, params.h);
    const TStepFactors factors = MakeStepFactors(params.q, params.r, params.b, params.h, det);
    TRunParams start{params.q, params.r, params.b, params.h, 0, orbit.x, orbit.y, level};
    TSample s1{}, s2{}, s3{};
    TSchemeState state{};
    StartScheme(start, &s1, &s2, &s3, state);
    state.det = det;
    // Sample 0 holds the right-hand sides of the first step; the point is
    // the start itself.
    std::vector<double> x{orbit.x}, y{orbit.y}, z{level};
    // A few steps past the period, for the nodes after the return.
    const auto last = static_cast<std::int64_t>(std::ceil(orbit.period / params.h)) + kNodes;
    std::size_t crossings = 0;
    std::int64_t crossing = 0;
    for (std::int64_t k = 1; k <= last; ++k) {
        AdvanceStepInto(static_cast<std::int32_t>(k), factors, state, s1, s2, s3);
        x.push_back(s1.x);
        y.push_back(s2.x);
        z.push_back(s3.x);
        const auto i = static_cast<std::size_t>(k);
        if (crossing == 0 && z[i - 1] < level && z[i] >= level && ++crossings == orbit.word.size())
            crossing = k;
        if (crossing != 0 && k == crossing + (kNodes - kNodesBefore - 1))
            break;
    }
    if (crossing < kNodesBefore || static_cast<std::int64_t>(z.size()) <= crossing + 3)
        throw EMeasureError("the orbit's trajectory does not come back to the section");
    const auto k = static_cast<std::size_t>(crossing);
    const std::size_t first = k - kNodesBefore;
    double s = (level - z[k - 1]) / (z[k] - z[k - 1]);
    double w[kNodes], dw[kNodes];
    for (int round = 0; round < 8; ++round) {
        LagrangeWeights(s, w, dw);
        double at = 0.0, slope = 0.0;
        for (int j = 0; j < kNodes; ++j) {
            at += w[j] * z[first + j];
            slope += dw[j] * z[first + j];
        }
        const double ds = (level - at) / slope;
        s = std::clamp(s + ds, 0.0, 1.0);
        if (std::fabs(ds) < 1e-17)
            break;
    }
    LagrangeWeights(s, w, dw);
    double px = 0.0, py = 0.0;
    for (int j = 0; j < kNodes; ++j) {
        px += w[j] * x[first + j];
        py += w[j] * y[first + j];
    }
    TOrbitTrace trace;
    trace.x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(k));
    trace.y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(k));
    trace.x.push_back(px);
    trace.y.push_back(py);
    return trace;
}

std::unique_ptr<const TOrbitCurves> OrbitCurves(const TViewRun& run) {
    auto curves = std::make_unique<TOrbitCurves>();
    TCurveSet& set = curves->set;
    if (run.X1.empty())
        return curves;
    TViewCurve attractor;
    attractor.u = &run.X2[0].x;
    attractor.uStride = kSampleStride;
    attractor.v = &run.X1[0].x;
    attractor.vStride = kSampleStride;
    attractor.n = std::int64_t{run.lastStep} + 1;
    attractor.color = kAttractorColor;
    set.curves.push_back(attractor);

    const TOrbitParams params{run.q, run.r, run.b, run.h};
    const std::vector<TSectionPoint> crossings = RunCrossings(run);
    std::vector<TColor> colors;
    for (std::size_t w = 0; w < kOrbitWords.size(); ++w) {
        const std::optional<std::array<double, 2>> seed = SeedFromRun(crossings, kOrbitWords[w]);
        if (!seed) {
            curves->missing.emplace_back(kOrbitWords[w]);
            continue;
        }
        try {
            TPeriodicOrbit orbit =
                FindPeriodicOrbit(params, kOrbitWords[w], {run.x0, run.y0, run.z0}, seed);
            TOrbitTrace trace = TraceOrbit(params, orbit);
            set.values.push_back(std::move(trace.y));
            set.values.push_back(std::move(trace.x));
            curves->found.push_back(std::move(orbit));
            colors.push_back(kOrbitColors[w]);
        } catch (const Exception&) {
            // Not at these parameters, or not closed: said in the readout.
            curves->missing.emplace_back(kOrbitWords[w]);
        }
    }
    // The arrays are in place now; the curves point into them. The orbits
    // are lines to read the attractor by, never samples of the run.
    for (std::size_t i = 0; i < colors.size(); ++i) {
        TViewCurve orbit;
        orbit.u = set.values[2 * i].data();
        orbit.v = set.values[2 * i + 1].data();
        orbit.n = static_cast<std::int64_t>(set.values[2 * i].size());
        orbit.color = colors[i];
        orbit.guide = true;
        set.curves.push_back(orbit);
    }
    // C+ and C- as the phase view marks them, and each orbit's point on the
    // section under its word.
    for (const TEquilibrium& point : Equilibria(run.r, run.b))
        set.marks.push_back({point.y, point.x, false, point, point.name});
    for (std::size_t i = 0; i < curves->found.size(); ++i) {
        const TPeriodicOrbit& orbit = curves->found[i];
        const TEquilibrium point{orbit.x, orbit.y, SectionLevel(run.r), orbit.word.c_str()};
        set.marks.push_back({orbit.y, orbit.x, false, point, orbit.word});
    }
    return curves;
}

std::string OrbitReadout(const TViewRun& run, const TOrbitCurves& curves, std::int64_t step,
                         std::string_view separator) {
    std::string text = SampleText(run, step, separator);
    if (text.empty())
        return text;
    for (const char* word : kOrbitWords) {
        const auto found = std::find_if(curves.found.begin(), curves.found.end(),
                                        [&](const TPeriodicOrbit& o) { return o.word == word; });
        text += "; ";
        text += word;
        text +=
            found == curves.found.end() ? ": —" : ": T = " + FormatReal(found->period, separator);
    }
    return text;
}
