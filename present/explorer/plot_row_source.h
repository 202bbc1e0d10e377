// The main window's plots (present/plots/plot_rows.h) as explorer views: the same
// curves in the same colours, and a fit that is the main window's own mapping
// at the view's size, so that Home at the plot's size gives the plot's pixels.
#pragma once

#include "present/explorer/view_source.h"
#include "present/plots/plot_rows.h"

class TPlotRowSource : public TViewSource {
public:
    explicit TPlotRowSource(const TPlotRow& row) : row_(row) {}

    std::vector<TViewCurve> Curves(const TViewRun& run) const override;
    // The row's scales computed as the main window computes them (FitScale
    // of the extremes over the whole size, or the time scale with time 0 on
    // column 30); where they fail, the curves' extent.
    TViewFrame Fit(const TViewRun& run, std::int32_t width, std::int32_t height) const override;
    // From the run's extremes, as the fit takes them: a walk over the points
    // took 7 % of the explorer's opening on 10^6 steps (explorer_open_bench).
    TDataBounds Bounds(const TViewRun& run) const override;
    std::vector<TViewMark> Marks(const TViewRun& run) const override;
    std::string HLabel() const override { return row_.hLabel; }
    std::string VLabel() const override { return row_.vLabel; }
    std::string Title() const override;
    std::string AccessibleName() const override { return row_.accessibleName; }

private:
    const TPlotRow& row_;
};
