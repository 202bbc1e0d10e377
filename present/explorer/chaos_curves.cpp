// The curves of the views of chaos made from a run's samples: the section
// crossed upwards, the maxima of z in order, and the running exponents.
#include "present/explorer/chaos_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/exceptions.h"
#include "core/lyapunov.h"
#include "core/lyapunov_band.h"
#include "core/measure_span.h"
#include "core/poincare_section.h"
#include "core/z_maxima.h"
#include "present/explorer/equilibria.h"
#include "present/explorer/view_texts.h"
#include "present/listing/format_real.h"

namespace {

// A curve over the set's arrays u and v (and steps, if any), added last.
void AddCurve(TCurveSet& set, std::size_t u, std::size_t v, TColor color, bool dots,
              const std::vector<std::int32_t>* steps) {
    // A curve without steps of its own is a line to read the view by.
    const bool guide = steps == nullptr;
    TViewCurve curve;
    curve.u = set.values[u].data();
    curve.v = set.values[v].data();
    curve.n = static_cast<std::int64_t>(set.values[u].size());
    curve.color = color;
    curve.dots = dots;
    curve.steps = guide ? nullptr : steps->data();
    curve.guide = guide;
    set.curves.push_back(curve);
}

// A colour a share of the way to white, for a band behind its curve.
TColor Pale(TColor color) {
    constexpr double kShare = 0.6;
    TColor pale = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double channel = static_cast<double>((color >> shift) & 0xFFU);
        const auto lighter = static_cast<TColor>(std::lround(channel + (255.0 - channel) * kShare));
        pale |= lighter << shift;
    }
    return pale;
}

// The steps the measures read; false where a run too short for its measure
// has none, and the set stays without curves.
bool MeasuredSpan(const TViewRun& run, std::int32_t& transient) {
    transient = DefaultTransient(run.lastStep);
    try {
        CheckTransient(transient, run.lastStep);
    } catch (const EMeasureError&) {
        return false;
    }
    return true;
}

}  // namespace

std::string ReadoutOf(const TCurveSet& set, std::int64_t step, std::string_view separator) {
    if (set.steps.empty() || set.readout.empty())
        return {};
    const std::vector<std::int32_t>& steps = set.steps[0];
    const auto at = std::lower_bound(steps.begin(), steps.end(), step);
    if (at == steps.end() || *at != step)
        return {};
    const auto i = static_cast<std::size_t>(at - steps.begin());
    // As ReadoutText writes its values, each error after its value.
    std::string text = ReadoutText(step, {}, separator);
    for (const TCurveSet::TReadoutColumn& column : set.readout) {
        text += "; ";
        text += column.name;
        text += " = " + FormatReal(set.values[column.values][i], separator);
        if (column.error != TCurveSet::kNoError && std::isfinite(set.values[column.error][i]))
            text += " ± " + FormatReal(set.values[column.error][i], separator);
    }
    return text;
}

std::unique_ptr<const TCurveSet> SectionCurves(const TViewRun& run) {
    auto set = std::make_unique<TCurveSet>();
    std::int32_t transient = 0;
    if (!MeasuredSpan(run, transient))
        return set;
    const std::vector<TSectionPoint> section =
        PoincareSection(run.X1.data(), run.X2.data(), run.X3.data(), FirstMeasuredSample(transient),
                        run.lastStep, SectionLevel(run.r));
    set->values.resize(2);
    set->steps.resize(1);
    for (const TSectionPoint& point : section) {
        set->values[0].push_back(point.x);
        set->values[1].push_back(point.y);
        set->steps[0].push_back(point.step);
    }
    AddCurve(*set, 0, 1, clBlue, true, &set->steps[0]);
    set->readout = {{"x", 0}, {"y", 1}};
    // The fixed points off the origin lie in the plane z = r - 1.
    for (const TEquilibrium& point : Equilibria(run.r, run.b)) {
        if (point.z == SectionLevel(run.r))
            set->marks.push_back({point.x, point.y, false, point, point.name});
    }
    return set;
}

std::unique_ptr<const TCurveSet> LorenzMapCurves(const TViewRun& run) {
    auto set = std::make_unique<TCurveSet>();
    std::int32_t transient = 0;
    if (!MeasuredSpan(run, transient))
        return set;
    const std::vector<TZMaximum> maxima =
        ZMaxima(run.X3.data(), FirstMeasuredSample(transient), run.lastStep);
    set->values.resize(4);
    set->steps.resize(1);
    for (std::size_t i = 0; i + 1 < maxima.size(); ++i) {
        set->values[0].push_back(maxima[i].z);
        set->values[1].push_back(maxima[i + 1].z);
        set->steps[0].push_back(maxima[i].step);
    }
    // The diagonal over the maxima's range: where it meets the map, a
    // maximum repeats itself.
    if (!maxima.empty()) {
        const auto [low, high] =
            std::minmax_element(maxima.begin(), maxima.end(),
                                [](const TZMaximum& a, const TZMaximum& b) { return a.z < b.z; });
        set->values[2] = {low->z, high->z};
        set->values[3] = {low->z, high->z};
        AddCurve(*set, 2, 3, clBlack, false, nullptr);
    }
    AddCurve(*set, 0, 1, clGreen, true, &set->steps[0]);
    set->readout = {{"zₙ", 0}, {"zₙ₊₁", 1}};
    return set;
}

std::unique_ptr<const TCurveSet> LyapunovCurves(const TViewRun& run, std::int32_t count) {
    auto set = std::make_unique<TCurveSet>();
    std::int32_t transient = 0;
    if (!MeasuredSpan(run, transient))
        return set;
    TLyapunovSpectrum spectrum;
    try {
        spectrum = MeasureLyapunov(run.Params(), run.X1.data(), run.X2.data(), run.X3.data(),
                                   run.lastStep, transient, std::max(count, 1));
    } catch (const EMeasureError&) {
        return set;
    }
    // The arrays: 0 the time, 1-3 the exponents, 4-5 the zero line, 6-8 the
    // exponents' errors (NaN before the first), 9 the time from the first
    // error on, 10-15 each exponent's band below and above it there.
    set->values.resize(16);
    set->steps.resize(1);
    const std::vector<std::optional<TLyapunovExponents>> band =
        LyapunovBand(spectrum.estimates, transient);
    for (std::size_t k = 0; k < spectrum.estimates.size(); ++k) {
        const TLyapunovEstimate& estimate = spectrum.estimates[k];
        const double t = run.X1[static_cast<std::size_t>(estimate.step)].t;
        set->values[0].push_back(t);
        for (std::size_t i = 0; i < 3; ++i) {
            set->values[1 + i].push_back(estimate.lambda[i]);
            set->values[6 + i].push_back(band[k] ? (*band[k])[i]
                                                 : std::numeric_limits<double>::quiet_NaN());
        }
        set->steps[0].push_back(estimate.step);
        if (!band[k])
            continue;
        set->values[9].push_back(t);
        for (std::size_t i = 0; i < 3; ++i) {
            set->values[10 + 2 * i].push_back(estimate.lambda[i] - (*band[k])[i]);
            set->values[11 + 2 * i].push_back(estimate.lambda[i] + (*band[k])[i]);
        }
    }
    // The zero line over the measured time: an exponent that settles on it
    // belongs to the flow's own direction.
    set->values[4] = {set->values[0].front(), set->values[0].back()};
    set->values[5] = {0.0, 0.0};
    AddCurve(*set, 4, 5, clBlack, false, nullptr);
    const TColor colors[] = {clRed, clBlue, clGreen};
    // The bands behind the exponents, as guides: the pointer reads the
    // estimate, whose readout gives the error.
    if (!set->values[9].empty()) {
        for (std::size_t i = 0; i < 6; ++i)
            AddCurve(*set, 9, 10 + i, Pale(colors[i / 2]), false, nullptr);
    }
    for (std::size_t i = 0; i < 3; ++i)
        AddCurve(*set, 0, 1 + i, colors[i], false, &set->steps[0]);
    set->readout = {{"t", 0}, {"λ1", 1, 6}, {"λ2", 2, 7}, {"λ3", 3, 8}};
    return set;
}
