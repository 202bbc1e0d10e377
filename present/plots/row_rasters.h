// A surface for every row of the plot table, at its design size or a fraction
// of it: what the benchmarks, fuzzers and tests draw a whole run on (rasters),
// and what a run whose pictures nobody looks at draws on, so that it fails
// where the window's would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "present/plots/plot_rows.h"
#include "present/raster/raster_surface.h"

template <class TRowSurface>
class TRowSurfaces {
public:
    explicit TRowSurfaces(std::int32_t divisor = 1) {
        rasters_.reserve(kPlotRows.size());
        for (const TPlotRow& row : kPlotRows)
            rasters_.emplace_back(row.size.width / divisor, row.size.height / divisor);
        for (TRowSurface& raster : rasters_)
            surfaces_.push_back(&raster);
    }
    TRowSurfaces(const TRowSurfaces&) = delete;
    TRowSurfaces& operator=(const TRowSurfaces&) = delete;

    TRowSurface& operator[](std::size_t row) { return rasters_[row]; }
    const TRowSurface& operator[](std::size_t row) const { return rasters_[row]; }
    TPlotSurfaces Surfaces() const { return surfaces_; }

private:
    std::vector<TRowSurface> rasters_;
    std::vector<TSurface*> surfaces_;
};

using TRowRasters = TRowSurfaces<TRasterSurface>;
