// An explorer view drawn on a surface of any size: a light grid at the ticks,
// the curves as the main window draws them, the equilibria, the numbered
// ticks and axis labels, and on top the replay point with its fading tail.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "present/explorer/curve_drawing.h"
#include "present/explorer/view_curve.h"
#include "present/explorer/view_frame.h"
#include "present/explorer/view_source.h"
#include "present/raster/surface.h"

struct TViewPicture {
    TViewFrame frame;
    std::span<const TViewCurve> curves;
    std::span<const TViewMark> marks;
    std::string hLabel;
    std::string vLabel;
    // The replay's step; -1: none.
    std::int64_t replayStep = -1;
    // Device pixels per logical pixel: marks and ticks grow with it, the
    // curves stay one device pixel wide.
    std::int32_t scale = 1;
    std::string separator = ",";
};

// Steps behind the replay point that its tail shows, fading to white.
inline constexpr std::int64_t kReplayTail = 150;

// The whole view, in the order above, on the whole surface (the frame is
// taken at the surface's size).
void DrawView(TSurface& surface, const TViewPicture& picture);
// The same in two parts: all but the replay, and the replay over it, so that
// a window can keep the first and redraw only the second as the replay moves.
void DrawViewBase(TSurface& surface, const TViewPicture& picture);
void DrawViewReplay(TSurface& surface, const TViewPicture& picture);

// The index of the curve's point at a step; -1 when it has none there (a
// guide has none).
std::int64_t PointAtStep(const TViewCurve& curve, std::int64_t step);

// The colour of a tail's point age steps behind the head, of `length`.
TColor FadedColor(TColor color, std::int64_t age, std::int64_t length);
