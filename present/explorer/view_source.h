// What a 2D view of the explorer shows of a run: its curves, the frame that
// fits them (Home), the marks of the equilibria, and its names. The views of
// the main window's plots are the first sources; a later view (a section, a
// return map) is one more source, drawn, zoomed and read by the same widget.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "present/explorer/equilibria.h"
#include "present/explorer/view_curve.h"
#include "present/explorer/view_frame.h"
#include "present/explorer/view_run.h"

// An equilibrium as a view marks it: a point at (u, v), or, on a view
// against time, a level: a dotted line across the view at v.
struct TViewMark {
    double u, v;
    bool level;
    TEquilibrium point;  // its values, for the tooltip
    std::string name;    // written beside the mark
};

class TViewSource {
public:
    virtual ~TViewSource() = default;
    // The curves, read in place from run, which must outlive them.
    virtual std::vector<TViewCurve> Curves(const TViewRun& run) const = 0;
    // The frame Home returns to at a size; by default the curves' extent with
    // a margin.
    virtual TViewFrame Fit(const TViewRun& run, std::int32_t width, std::int32_t height) const;
    // The extent of the data the view may be moved over; by default that of
    // the curves and of the marks' points.
    virtual TDataBounds Bounds(const TViewRun& run) const;
    // The equilibria of the run's r and b as this view shows them.
    virtual std::vector<TViewMark> Marks(const TViewRun& run) const = 0;
    // What the status line says of the view's point at a step: the step and
    // the point's own coordinates ("k = 12; t = …; λ1 = …"), each number as
    // the listing writes it, with separator; empty where the view has no
    // point at that step. By default the trajectory's sample (t, x, y, z).
    virtual std::string Readout(const TViewRun& run, std::int64_t step,
                                std::string_view separator) const;
    // The labels of the horizontal and vertical axis ("X2", "X1").
    virtual std::string HLabel() const = 0;
    virtual std::string VLabel() const = 0;
    // The view's short title (its tab) and what a screen reader reads.
    virtual std::string Title() const = 0;
    virtual std::string AccessibleName() const = 0;
};

// The extent of the curves' finite points; a unit square about 0 when none.
TDataBounds CurveBounds(std::span<const TViewCurve> curves);
// The extent of the data a view may be moved over: the curves and the points
// of the marks.
TDataBounds ViewBounds(std::span<const TViewCurve> curves, std::span<const TViewMark> marks);

// The pixels left free on each side by the fit of a view without one of its
// own.
inline constexpr std::int32_t kFitMargin = 12;
