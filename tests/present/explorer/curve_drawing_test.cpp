// A long curve drawn in two halves on two threads is the curve drawn in one:
// the same pixels, pen position and colour, where the halves meet on a point
// that maps, repeats the pixel before it, lies off the surface or does not
// map at all.
#include "present/explorer/curve_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "present/raster/raster_surface.h"

namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kWidth = 420;
constexpr std::int32_t kHeight = 250;
// 6 batches and a bit: the halves meet at point kMeet.
constexpr std::int64_t kCount = 6 * kCurveBatch + 1;
constexpr std::int64_t kMeet = 3 * kCurveBatch;

// A snake through the pixels, one a point, each segment drawing pixels of its
// own: the first half row by row down from the top, the later half row by
// row up from the bottom, so that the segment where they meet crosses rows
// that nothing else draws.
struct TSnake {
    std::vector<double> u, v;
    TSnake() {
        for (std::int64_t i = 0; i < kCount; ++i) {
            const std::int64_t k = i < kMeet ? i : i - kMeet;
            const std::int64_t row = k / kWidth;
            const std::int64_t column = row % 2 == 0 ? k % kWidth : kWidth - 1 - k % kWidth;
            u.push_back(static_cast<double>(column) + 0.5);
            v.push_back(static_cast<double>(i < kMeet ? row : kHeight - 1 - row) + 0.5);
        }
    }
    TViewCurve Curve() const {
        TViewCurve c;
        c.u = u.data();
        c.v = v.data();
        c.n = kCount;
        c.color = clBlue;
        return c;
    }
};

TEST(DrawViewCurves, InHalvesIsTheCurveDrawnInOne) {
    const auto none = [](TSnake&) {};
    const struct {
        const char* name;
        bool dots;
        void (*change)(TSnake&);
    } cases[] = {
        {"the halves meet on a point", false, none},
        {"the last point of the first half does not map", false,
         [](TSnake& s) { s.u[kMeet - 1] = NAN; }},
        {"the first point of the later half does not map", false,
         [](TSnake& s) { s.u[kMeet] = NAN; }},
        {"the later half maps nowhere", false,
         [](TSnake& s) {
             for (std::int64_t i = kMeet; i < kCount; ++i)
                 s.u[i] = INFINITY;
         }},
        {"the last point of the first half lies off the surface", false,
         [](TSnake& s) { s.v[kMeet - 1] = -30.5; }},
        {"the last point of the first half repeats the pixel before", false,
         [](TSnake& s) { s.u[kMeet - 1] = s.u[kMeet - 2]; }},
        {"dots", true, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSnake snake;
        c.change(snake);
        TViewCurve curve = snake.Curve();
        curve.dots = c.dots;
        const TViewFrame frame{{1.0, 0.0}, {1.0, 0.0}, kWidth, kHeight};

        TRasterSurface inOne(kWidth, kHeight);
        DrawViewCurves(inOne, frame, {&curve, 1}, kNever);
        TRasterSurface inHalves(kWidth, kHeight);
        DrawViewCurves(inHalves, frame, {&curve, 1}, 0);

        EXPECT_EQ(inHalves.Pixels(), inOne.Pixels());
        EXPECT_EQ(inHalves.PositionX(), inOne.PositionX());
        EXPECT_EQ(inHalves.PositionY(), inOne.PositionY());
        EXPECT_EQ(inHalves.PenColor(), inOne.PenColor());
    }
}

}  // namespace
