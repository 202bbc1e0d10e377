// A plot row's curves read in place from the view's run, with strides of one
// sample, and its marks projected on the row's variables.
#include "present/explorer/plot_row_source.h"

#include <algorithm>
#include <cmath>

#include "core/exceptions.h"
#include "core/extremes.h"
#include "present/explorer/curve_blocks.h"
#include "present/plots/row_scales.h"

namespace {

// Serves one plot row to the explorer, working out curves, marks, bounds, frame and title from the
// run passed in on each call. Curves hands out pointers into the run's sample arrays, so the run
// has to outlive them and its arrays must not be reallocated meanwhile. Fit takes the row's own
// scales and checks them against Bounds, which in turn widens the run's extremes by the points
// from Marks. With no steps, Fit and Bounds leave the answer to the base class. Strides count
// doubles, hence the division here.
constexpr std::ptrdiff_t kSampleStride = sizeof(TSample) / sizeof(double);

const std::vector<TSample>& Of(const TViewRun& run, TVariable variable) {
    return variable == TVariable::kX1 ? run.X1 : variable == TVariable::kX2 ? run.X2 : run.X3;
}

double ValueOf(const TEquilibrium& e, TVariable variable) {
    return variable == TVariable::kX1 ? e.x : variable == TVariable::kX2 ? e.y : e.z;
}

TExtremesOf ExtremesOfVariable(TVariable variable) {
    return variable == TVariable::kX1   ? TExtremesOf::kX1
           : variable == TVariable::kX2 ? TExtremesOf::kX2
                                        : TExtremesOf::kX3;
}

}  // namespace

std::vector<TViewCurve> TPlotRowSource::Curves(const TViewRun& run) const {
    std::vector<TViewCurve> curves;
    if (run.X1.empty())
        return curves;
    const bool time = row_.horizontal.rule == TScaleRule::kTime;
    for (const TPlotCurve& c : row_.curves) {
        const TSample* across = Of(run, c.horizontal).data();
        const TSample* up = Of(run, c.vertical).data();
        TViewCurve curve;
        curve.u = time ? &across->t : &across->x;
        curve.uStride = kSampleStride;
        curve.v = &up->x;
        curve.vStride = kSampleStride;
        // Samples run from 0 to lastStep inclusive; the step is widened before 1 is added so that
        // the sum cannot overflow.
        curve.n = std::int64_t{run.lastStep} + 1;
        curve.color = c.color;
        // The summary is built from the curve as filled in above, so the pointers, strides and n
        // have to be set first. Drawing by columns needs it, and only curves against time get one.
        if (time)
            curve.summary = std::make_shared<TCurveSummary>(curve);
        curves.push_back(curve);
    }
    return curves;
}

// Falls back to the base class's fit for a run without steps, for scales that throw, and for
// scales with the wrong sign or an unusable frame. The sign tests are negated so that a NaN scale
// falls back too.
TViewFrame TPlotRowSource::Fit(const TViewRun& run, std::int32_t width, std::int32_t height) const {
    if (run.lastStep < 1)
        return TViewSource::Fit(run, width, height);
    const TExtremes& extremes = run.extremes;
    TViewFrame frame;
    frame.width = width;
    frame.height = height;
    try {
        const TRowScales scales = ScalesOf(row_, run.lastStep, run.h, extremes, {width, height});
        frame.columns = scales.columns;
        frame.rows = scales.rows;
    } catch (const Exception&) {
        return TViewSource::Fit(run, width, height);
    }
    // A variable that keeps one sign gets a negative scale there, the plot
    // drawn mirrored as the main window draws it; the explorer keeps the
    // axes' directions instead.
    if (!(frame.columns.scale > 0) || !(frame.rows.scale < 0) || !FrameIsUsable(frame, Bounds(run)))
        return TViewSource::Fit(run, width, height);
    return frame;
}

TDataBounds TPlotRowSource::Bounds(const TViewRun& run) const {
    if (run.lastStep < 1)
        return TViewSource::Bounds(run);
    const TExtremes& extremes = run.extremes;
    // Every curve of a row shares its horizontal array; the vertical ones
    // may differ.
    TDataBounds bounds{};
    // Time is read off the first and last samples without a search, which relies on t never going
    // back.
    if (row_.horizontal.rule == TScaleRule::kTime) {
        bounds.uMin = run.X1.front().t;
        bounds.uMax = run.X1[static_cast<std::size_t>(run.lastStep)].t;
    } else {
        const TExtremesOf across = ExtremesOfVariable(row_.curves.front().horizontal);
        bounds.uMin = MinOf(extremes, across);
        bounds.uMax = MaxOf(extremes, across);
    }
    // The range starts from the first curve, so the row must have one; starting from the zeroed
    // bounds would pull 0 into it.
    bounds.vMin = MinOf(extremes, ExtremesOfVariable(row_.curves.front().vertical));
    bounds.vMax = MaxOf(extremes, ExtremesOfVariable(row_.curves.front().vertical));
    for (const TPlotCurve& c : row_.curves) {
        bounds.vMin = std::min(bounds.vMin, MinOf(extremes, ExtremesOfVariable(c.vertical)));
        bounds.vMax = std::max(bounds.vMax, MaxOf(extremes, ExtremesOfVariable(c.vertical)));
    }
    for (const TViewMark& m : Marks(run)) {
        // A level's u is only a placeholder 0 and must not stretch the horizontal range. Fixed
        // points off the trajectory do widen both ranges.
        if (m.level)
            continue;
        bounds.uMin = std::min(bounds.uMin, m.u);
        bounds.uMax = std::max(bounds.uMax, m.u);
        bounds.vMin = std::min(bounds.vMin, m.v);
        bounds.vMax = std::max(bounds.vMax, m.v);
    }
    return bounds;
}

std::vector<TViewMark> TPlotRowSource::Marks(const TViewRun& run) const {
    std::vector<TViewMark> marks;
    const std::vector<TEquilibrium> points = Equilibria(run.r, run.b);
    if (row_.horizontal.rule == TScaleRule::kTime) {
        // Against time a fixed point is a level for each of its values; C+
        // and C- share theirs of z, and the origin all three at 0.
        for (const TEquilibrium& e : points) {
            const std::string name = e.name;
            if (name == "O") {
                marks.push_back({0.0, 0.0, true, e, "O"});
                continue;
            }
            // C+ and C- each get a level of their own, one value serving X1 and X2, while the
            // shared z is added once, with C+. Given O, C+ and C-, that makes four levels.
            marks.push_back({0.0, e.x, true, e, name + " (X1, X2)"});
            if (name == "C+")
                marks.push_back({0.0, e.z, true, e, "C± (X3)"});
        }
        return marks;
    }
    for (const TEquilibrium& e : points) {
        marks.push_back({ValueOf(e, row_.curves.front().horizontal),
                         ValueOf(e, row_.curves.front().vertical), false, e, e.name});
    }
    return marks;
}

// Lists the vertical variables in curve order: curves of X1 and X3 give "X1, X3 от " and then the
// horizontal label.
std::string TPlotRowSource::Title() const {
    std::string title;
    for (const TPlotCurve& c : row_.curves) {
        if (!title.empty())
            title += ", ";
        title += c.vertical == TVariable::kX1 ? "X1" : c.vertical == TVariable::kX2 ? "X2" : "X3";
    }
    return title + " от " + row_.hLabel;
}
