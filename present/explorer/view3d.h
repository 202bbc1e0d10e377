// The 3D view of a run: the trajectory (x, y, z) turned and projected
// (present/explorer/view3d_projection.h) and drawn by the raster's lines at any
// surface size, inside the edges of the data's box with the axes named as the
// plots name them, the equilibria marked, and the replay's moving point.
#pragma once

#include <cstdint>
#include <vector>

#include "present/explorer/equilibria.h"
#include "present/explorer/view3d_projection.h"
#include "present/plots/plots.h"
#include "present/raster/surface.h"

// How the view is seen: the turn, and whether the trajectory's colour runs
// along a ramp from its first step to its last.
struct TView3dLook {
    TView3dTurn turn;
    bool timeColours = false;
};

// What the view shows, made once per run: the run's equilibria, the box that
// holds them and the samples, and the samples as float offsets from the
// box's centre. A frame reads 12 bytes a sample instead of the run's 48: at
// 10^7 samples, reading and projecting took 90 ms from the run's doubles and
// 35 ms from these floats (timed around DrawView3d on a surface that draws
// nothing, on the shared machine).
struct TView3dScene {
    std::vector<float> dx, dy, dz;  // sample k at index k
    std::vector<TEquilibrium> equilibria;
    TBox3 box;

    std::int64_t Count() const { return static_cast<std::int64_t>(dx.size()); }
    std::int64_t LastStep() const { return Count() - 1; }
    // What the scene keeps beyond the run.
    std::uint64_t Bytes() const { return 3 * dx.size() * sizeof(float); }
};

// The scene of samples 0 to samples.lastStep with the equilibria of r and b.
TView3dScene SceneOf(const TPlotSamples& samples, double r, double b);

// The whole view on the surface at its size: box edges, trajectory,
// equilibria, axis labels; then, for step >= 0, the replay's point at that
// step (held to the last) with its tail. The trajectory is a polyline while
// its samples are fewer than the surface's pixels, and beyond that the pixel
// of each sample: lines between so many points would cover those pixels and
// hardly more, at several times the cost (10^7 default steps at 1600 x 1000:
// 22 ms as pixels, 120 ms of CPU as lines; view3d_bench).
void DrawView3d(const TView3dScene& scene, const TView3dLook& look, TSurface& surface,
                std::int64_t replayStep = -1);
// The replay's point at step with its fading tail alone, over a view drawn
// before.
void DrawReplay3d(const TView3dScene& scene, const TView3dLook& look, std::int64_t step,
                  TSurface& surface);
// The steps the replay's tail reaches back.
std::int64_t ReplayTailSteps(std::int64_t lastStep);

// The colour of the time ramp at share 0 (the first step) to 1 (the last).
TColor TimeRampColor(double share);

// The step whose projected sample lies nearest the point (x, y) of a
// width x height view, within reach pixels; -1 when none does.
std::int64_t NearestStep3d(const TView3dScene& scene, const TView3dLook& look, std::int32_t width,
                           std::int32_t height, double x, double y, double reach);
