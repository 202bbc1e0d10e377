// The cells of a sweep over two parameters and the tiles they are cut into:
// the first --sweep runs across, the second up, and the cells go in row
// order, the first parameter's value changing fastest. A tile is a run of
// kPlaneTileCells cells in that order (the last one shorter), the unit that
// a worker, a shard and a record take whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/sweep/sweep_values.h"
#include "run/run_calculation.h"

// Small enough that every core has tiles to take on a plane of a few
// thousand cells, large enough that a record's tile lines are few.
inline constexpr std::int64_t kPlaneTileCells = 64;
// The most cells one plane may have.
inline constexpr std::int64_t kMaxPlaneCells = 100'000'000;

struct TPlaneGrid {
    TSweepRequest across;  // the first --sweep
    TSweepRequest up;      // the second
    std::vector<TSweepValue> acrossValues;
    std::vector<TSweepValue> upValues;

    std::int64_t Cells() const {
        return static_cast<std::int64_t>(acrossValues.size()) *
               static_cast<std::int64_t>(upValues.size());
    }
    std::int64_t Tiles() const { return (Cells() + kPlaneTileCells - 1) / kPlaneTileCells; }
    std::int64_t FirstCell(std::int64_t tile) const { return tile * kPlaneTileCells; }
    std::int64_t TileCells(std::int64_t tile) const;
    // The cell's two value texts, tab-separated: how its line begins.
    std::string Prefix(std::int64_t cell) const;
    // The cell as messages name it: "r=25, q=5.5".
    std::string Named(std::int64_t cell) const;
    // The run texts of a cell: texts with both swept parameters set.
    TRunTexts CellTexts(const TRunTexts& texts, std::int64_t cell) const;
};

// EUsage when a parameter is steps (a plane's cells make the same steps),
// both name the same parameter, or the plane has more than kMaxPlaneCells
// cells; SweepValues' for each parameter.
TPlaneGrid PlaneGridOf(const TSweepRequest& across, const TSweepRequest& up,
                       std::string_view separator);

// The tiles of shard K of N, in order: those with index % N == K - 1, which
// spreads the plane's slow and quick regions evenly over the shards.
std::vector<std::int64_t> TilesOfShard(const TPlaneGrid& grid, const TShard& shard);
