// A raster for every row of the plot table, at its design size or a fraction
// of it: what the benchmarks, fuzzers and tests draw a whole run on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "present/plot_rows.h"
#include "present/raster_surface.h"

class TRowRasters {
public:
    explicit TRowRasters(std::int32_t divisor = 1) {
        rasters_.reserve(kPlotRows.size());
        for (const TPlotRow& row : kPlotRows)
            rasters_.emplace_back(row.size.width / divisor, row.size.height / divisor);
        for (TRasterSurface& raster : rasters_)
            surfaces_.push_back(&raster);
    }
    TRowRasters(const TRowRasters&) = delete;
    TRowRasters& operator=(const TRowRasters&) = delete;

    TRasterSurface& operator[](std::size_t row) { return rasters_[row]; }
    const TRasterSurface& operator[](std::size_t row) const { return rasters_[row]; }
    TPlotSurfaces Surfaces() const { return surfaces_; }

private:
    std::vector<TRasterSurface> rasters_;
    std::vector<TSurface*> surfaces_;
};
