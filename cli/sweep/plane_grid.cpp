// The plane's cells by number, without a list of them: a plane of 10^6 cells
// holds its two lists of values and nothing per cell.
#include "cli/sweep/plane_grid.h"

#include <algorithm>

#include "cli/usage_error.h"

// The last tile takes what is left: with 130 cells, tiles 0 and 1 have 64 and tile 2 has 130 - 128
// = 2. The tile must be below Tiles(), or the result is zero or negative.
std::int64_t TPlaneGrid::TileCells(std::int64_t tile) const {
    return std::min(kPlaneTileCells, Cells() - FirstCell(tile));
}

std::string TPlaneGrid::Prefix(std::int64_t cell) const {
    // The row length splits a cell number into column (remainder) and row (quotient): with 5
    // values across, cell 7 is column 2 of row 1. Named and CellTexts split it the same way, and
    // the three must agree.
    const auto count = static_cast<std::int64_t>(acrossValues.size());
    return acrossValues[static_cast<std::size_t>(cell % count)].text + "\t" +
           upValues[static_cast<std::size_t>(cell / count)].text;
}

std::string TPlaneGrid::Named(std::int64_t cell) const {
    const auto count = static_cast<std::int64_t>(acrossValues.size());
    return across.name + "=" + acrossValues[static_cast<std::size_t>(cell % count)].text + ", " +
           up.name + "=" + upValues[static_cast<std::size_t>(cell / count)].text;
}

// Sets the up parameter first and the across one over it; PlaneGridOf refuses equal names, so
// neither overwrites the other.
TRunTexts TPlaneGrid::CellTexts(const TRunTexts& texts, std::int64_t cell) const {
    const auto count = static_cast<std::int64_t>(acrossValues.size());
    return WithSweptText(
        WithSweptText(texts, up.name, upValues[static_cast<std::size_t>(cell / count)].text),
        across.name, acrossValues[static_cast<std::size_t>(cell % count)].text);
}

TPlaneGrid PlaneGridOf(const TSweepRequest& across, const TSweepRequest& up,
                       std::string_view separator) {
    for (const TSweepRequest* request : {&across, &up}) {
        if (request->name == "steps") {
            throw EUsage(
                "--sweep: a plane sweeps two of q, r, b, h, x0, y0, z0; steps=" + request->from +
                ":" + request->to + ":" + request->step + " is a sweep of its own");
        }
    }
    if (across.name == up.name)
        throw EUsage("--sweep: both sweeps are of " + across.name + "; a plane takes two");
    TPlaneGrid grid;
    grid.across = across;
    grid.up = up;
    grid.acrossValues = SweepValues(across, separator);
    grid.upValues = SweepValues(up, separator);
    // The product is known only once both value lists exist, so this check comes after
    // SweepValues.
    if (grid.Cells() > kMaxPlaneCells) {
        throw EUsage("--sweep: the plane has " + std::to_string(grid.acrossValues.size()) + " x " +
                     std::to_string(grid.upValues.size()) + " cells, more than " +
                     std::to_string(kMaxPlaneCells));
    }
    return grid;
}

std::vector<std::int64_t> TilesOfShard(const TPlaneGrid& grid, const TShard& shard) {
    std::vector<std::int64_t> tiles;
    // K counts from 1 and tiles from 0, hence the - 1: shard 2 of 3 over 8 tiles takes 1, 4 and 7.
    // A shard whose first tile is past the end gets an empty list. N must be positive for the loop
    // to advance.
    for (std::int64_t tile = shard.k - 1; tile < grid.Tiles(); tile += shard.n)
        tiles.push_back(tile);
    return tiles;
}
