// Builders shared by the tests of present/: a listing that records its lines,
// fixed separators, small trajectories and their extremes, the design sizes of
// the three plot surfaces, and rasters that draw a batch one operation at a
// time.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/decimal_separator.h"
#include "core/extended.h"
#include "core/extremes.h"
#include "core/sample.h"
#include "present/listing/listing.h"
#include "present/plots/plot_rows.h"
#include "present/plots/plots.h"
#include "present/raster/raster_surface.h"
#include "tests/support/recording_listing.h"

using vitrell_test::TRecordingListing;

// Counts the conversions that ask it for the separator.
class TCountingSeparator : public TDecimalSeparator {
public:
    explicit TCountingSeparator(std::string separator) : separator_(std::move(separator)) {}
    std::string_view Current() const override {
        ++calls;
        return separator_;
    }
    mutable int calls = 0;

private:
    std::string separator_;
};

inline const TFixedSeparator kComma{","};
inline const TFixedSeparator kPoint{"."};

// The design sizes of the three plot images, from the plot table.
using TSurfaceSize = TPlotSize;
inline constexpr TSurfaceSize kTimePlotSize = kPlotRows[0].size;
inline constexpr TSurfaceSize kXyPlotSize = kPlotRows[1].size;
inline constexpr TSurfaceSize kZyPlotSize = kPlotRows[2].size;

// A run's surfaces, in the table's order.
inline std::array<TSurface*, 3> Surfaces(TSurface& time, TSurface& xy, TSurface& zy) {
    return {&time, &xy, &zy};
}

// Three surfaces at the design sizes, white.
struct TPlotRasters {
    TRasterSurface time{kTimePlotSize.width, kTimePlotSize.height};
    TRasterSurface xy{kXyPlotSize.width, kXyPlotSize.height};
    TRasterSurface zy{kZyPlotSize.width, kZyPlotSize.height};

    std::array<TSurface*, 3> All() { return Surfaces(time, xy, zy); }
};

// A trajectory of lastStep + 1 samples, sample i at time i * h (rounded to
// double, as the run stores it), with the extremes a run would find.
struct TTestTrajectory {
    std::vector<TSample> X1, X2, X3;
    double h = 0.0;
    std::int32_t LastStep() const { return static_cast<std::int32_t>(X1.size()) - 1; }
    TExtremes extremes{};
};

// The extremes as the run finds them.
inline TExtremes ExtremesOf(const TTestTrajectory& t) {
    TExtremes e{};
    FindExtremes(t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), e);
    FindOverallExtremes(e);
    return e;
}

// Sample i of X1, X2, X3 takes x[i], y[i], z[i].
inline TTestTrajectory MakeTrajectory(const std::vector<double>& x, const std::vector<double>& y,
                                      const std::vector<double>& z, double h) {
    TTestTrajectory t;
    t.h = h;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double time = static_cast<double>(i) * h;
        t.X1.push_back({x[i], time});
        t.X2.push_back({y[i], time});
        t.X3.push_back({z[i], time});
    }
    t.extremes = ExtremesOf(t);
    return t;
}

// A Lorenz-like loop of lastStep + 1 samples: x and y swing through both
// signs, z stays positive; deterministic, so pictures compare run to run.
inline TTestTrajectory MakeSwingingTrajectory(std::int32_t lastStep, double h) {
    std::vector<double> x, y, z;
    for (std::int32_t i = 0; i <= lastStep; ++i) {
        x.push_back(8.0 * std::fmod(0.37 * i, 6.0) - 20.0);
        y.push_back(15.0 * std::fmod(0.23 * i, 4.0) - 31.0);
        z.push_back(3.0 + 2.5 * static_cast<double>(i % 17));
    }
    return MakeTrajectory(x, y, z, h);
}

// True when every pixel of the surface is white.
inline bool AllWhite(const TRasterSurface& s) {
    return std::all_of(s.Pixels().begin(), s.Pixels().end(), [](TColor c) { return c == clWhite; });
}

// One operation on a surface, as a recording surface saw it.
struct TSurfaceOp {
    enum TKind { kFill, kPen, kMove, kLine, kPixel, kText } kind;
    std::int32_t x = 0, y = 0, right = 0, bottom = 0;
    TColor color = 0;
    std::string text;

    // "MoveTo 30 124", "Pen 0000FF", "Pixel 187 62 0000FF", "LineTo 187 62",
    // "Text 330 104 T", "Fill 0 0 345 249".
    std::string ToString() const {
        char buffer[96];
        switch (kind) {
            case kFill:
                std::snprintf(buffer, sizeof buffer, "Fill %d %d %d %d", x, y, right, bottom);
                break;
            case kPen:
                std::snprintf(buffer, sizeof buffer, "Pen %06X", color);
                break;
            case kMove:
                std::snprintf(buffer, sizeof buffer, "MoveTo %d %d", x, y);
                break;
            case kLine:
                std::snprintf(buffer, sizeof buffer, "LineTo %d %d", x, y);
                break;
            case kPixel:
                std::snprintf(buffer, sizeof buffer, "Pixel %d %d %06X", x, y, color);
                break;
            case kText:
                std::snprintf(buffer, sizeof buffer, "Text %d %d ", x, y);
                return buffer + text;
        }
        return buffer;
    }

    void ApplyTo(TSurface& surface) const {
        switch (kind) {
            case kFill:
                surface.FillRect(x, y, right, bottom);
                break;
            case kPen:
                surface.SetPenColor(color);
                break;
            case kMove:
                surface.MoveTo(x, y);
                break;
            case kLine:
                surface.LineTo(x, y);
                break;
            case kPixel:
                surface.SetPixel(x, y, color);
                break;
            case kText:
                surface.TextOut(x, y, text);
                break;
        }
    }
};

// A raster that also keeps every operation it performs, in order.
class TRecordingSurface : public TRasterSurface {
public:
    using TRasterSurface::TRasterSurface;

    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) override {
        ops.push_back({TSurfaceOp::kFill, left, top, right, bottom, 0, {}});
        TRasterSurface::FillRect(left, top, right, bottom);
    }
    void SetPenColor(TColor color) override {
        ops.push_back({TSurfaceOp::kPen, 0, 0, 0, 0, color, {}});
        TRasterSurface::SetPenColor(color);
    }
    void MoveTo(std::int32_t x, std::int32_t y) override {
        ops.push_back({TSurfaceOp::kMove, x, y, 0, 0, 0, {}});
        TRasterSurface::MoveTo(x, y);
    }
    void LineTo(std::int32_t x, std::int32_t y) override {
        ops.push_back({TSurfaceOp::kLine, x, y, 0, 0, 0, {}});
        TRasterSurface::LineTo(x, y);
    }
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override {
        ops.push_back({TSurfaceOp::kPixel, x, y, 0, 0, color, {}});
        TRasterSurface::SetPixel(x, y, color);
    }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
        ops.push_back({TSurfaceOp::kText, x, y, 0, 0, 0, std::string(text)});
        TRasterSurface::TextOut(x, y, text);
    }
    // One operation at a time, so that each is recorded.
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override {
        TSurface::PolylineTo(points, color, hint);  // NOLINT(bugprone-parent-virtual-call)
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> lines(ops.size());
        std::transform(ops.begin(), ops.end(), lines.begin(),
                       [](const TSurfaceOp& op) { return op.ToString(); });
        return lines;
    }

    // The pixels that the operations from `first` on change, replayed on a
    // surface of the same size that starts in a colour no operation uses.
    std::vector<bool> TouchedFrom(std::size_t first) const {
        constexpr TColor kUnused = 0x123456;
        TRasterSurface replay(Width(), Height());
        for (std::int32_t y = 0; y < Height(); ++y) {
            for (std::int32_t x = 0; x < Width(); ++x)
                replay.SetPixel(x, y, kUnused);
        }
        for (std::size_t i = first; i < ops.size(); ++i)
            ops[i].ApplyTo(replay);
        std::vector<bool> touched(replay.Pixels().size());
        std::transform(replay.Pixels().begin(), replay.Pixels().end(), touched.begin(),
                       [](TColor c) { return c != kUnused; });
        return touched;
    }

    std::vector<TSurfaceOp> ops;
};

// Three recording surfaces at the design sizes: the plots drawn one
// operation at a time.
struct TRecordedPlots {
    TRecordingSurface time{kTimePlotSize.width, kTimePlotSize.height};
    TRecordingSurface xy{kXyPlotSize.width, kXyPlotSize.height};
    TRecordingSurface zy{kZyPlotSize.width, kZyPlotSize.height};
};

// Draws the plots on rasters, which take their points in batches, and on
// recording surfaces, and expects the same pictures and the same pen and
// position at the end. The recording surfaces go into `recorded`.
inline void ExpectBatchesDrawAsOneByOne(const TTestTrajectory& t, const TExtremes& extremes,
                                        TRecordedPlots& recorded) {
    TPlotRasters fast;
    DrawPlots({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h}, extremes,
              Surfaces(fast.time, fast.xy, fast.zy));
    DrawPlots({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h}, extremes,
              Surfaces(recorded.time, recorded.xy, recorded.zy));
    EXPECT_EQ(fast.time.Pixels(), recorded.time.Pixels());
    EXPECT_EQ(fast.xy.Pixels(), recorded.xy.Pixels());
    EXPECT_EQ(fast.zy.Pixels(), recorded.zy.Pixels());
    EXPECT_EQ(fast.zy.PenColor(), recorded.zy.PenColor());
    EXPECT_EQ(fast.zy.PositionX(), recorded.zy.PositionX());
    EXPECT_EQ(fast.zy.PositionY(), recorded.zy.PositionY());
}

// Both hints a batch may come with; each must leave the pixels of the other.
struct THintCase {
    const char* name;
    TPolylineHint hint;
};
inline constexpr THintCase kEveryHint[] = {
    {"any_course", TPolylineHint::kAnyCourse},
    {"column_runs", TPolylineHint::kColumnRuns},
};

// A raster that draws a batch with the single operations: pen, pixel, line.
class TOneByOneSurface : public TRasterSurface {
public:
    using TRasterSurface::TRasterSurface;
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override {
        TSurface::PolylineTo(points, color, hint);  // NOLINT(bugprone-parent-virtual-call)
    }
};

// The points of every curve, worked out here in extended arithmetic from the
// formulas of the plots, and checked against the pixels: each point that lies
// on the surface shows in its curve's colour unless something drawn later
// (a later curve, the axes, a label) covers that pixel.
namespace present_fixtures {

inline std::int32_t Trunc32(TExtended v) {
    return static_cast<std::int32_t>(v.TruncToInt64());
}
inline TExtended E(double v) {
    return TExtended::FromDouble(v);
}

inline double FitScaleByHand(double span, double max, double min) {
    const double m = min >= 0 ? min : -min;
    const double s1 = (E(span) / (E(2.0) * E(max))).ToDouble();
    const double s2 = (E(span) / (E(2.0) * E(m))).ToDouble();
    return s1 > s2 ? s2 : s1;
}

struct TCurve {
    const char* name;
    const TRecordingSurface* surface;
    std::size_t indexOnSurface;  // 0 for the first curve drawn on it
    TColor color;
    std::function<std::int32_t(std::int64_t)> column, row;
};

inline void ExpectCurveShows(const TCurve& curve, std::int32_t lastStep) {
    SCOPED_TRACE(curve.name);
    const TRecordingSurface& s = *curve.surface;
    // The curve's operations run from its MoveTo to the next MoveTo.
    std::size_t moves = 0, end = s.ops.size(), begin = s.ops.size();
    for (std::size_t i = 0; i < s.ops.size(); ++i) {
        if (s.ops[i].kind != TSurfaceOp::kMove)
            continue;
        if (moves == curve.indexOnSurface)
            begin = i;
        if (moves++ == curve.indexOnSurface + 1) {
            end = i;
            break;
        }
    }
    ASSERT_LT(begin, end);
    // The curve's own points, in the order drawn: the move, then one pixel per step.
    std::vector<std::string> want, got;
    for (std::int64_t i = 0; i <= lastStep; ++i) {
        want.push_back(std::to_string(curve.column(i)) + " " + std::to_string(curve.row(i)));
    }
    for (std::size_t i = begin; i < end; ++i) {
        const TSurfaceOp& op = s.ops[i];
        if (op.kind == TSurfaceOp::kMove || op.kind == TSurfaceOp::kPixel) {
            got.push_back(std::to_string(op.x) + " " + std::to_string(op.y));
        }
    }
    ASSERT_EQ(got, want);

    const std::vector<bool> covered = s.TouchedFrom(end);
    int shown = 0;
    for (std::int64_t i = 0; i <= lastStep; ++i) {
        const std::int32_t x = curve.column(i), y = curve.row(i);
        if (x < 0 || x >= s.Width() || y < 0 || y >= s.Height())
            continue;
        if (covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.Width()) +
                    static_cast<std::size_t>(x)]) {
            continue;
        }
        ASSERT_EQ(s.Pixel(x, y), curve.color) << "sample " << i << " at " << x << ", " << y;
        ++shown;
    }
    EXPECT_GT(shown, 0);
}

}  // namespace present_fixtures

inline void ExpectEveryPointShows(const TSample* X1, const TSample* X2, const TSample* X3,
                                  std::int32_t lastStep, double h, const TExtremes& e,
                                  const TRecordingSurface& s1, const TRecordingSurface& s2,
                                  const TRecordingSurface& s3) {
    using present_fixtures::E;
    using present_fixtures::FitScaleByHand;
    using present_fixtures::Trunc32;
    const double sT = (E(s1.Width() - 30.0) / (TExtended::FromInt(lastStep) * E(h))).ToDouble();
    const double sV1 = FitScaleByHand(2.0 * (s1.Height() / 2), e.maxAll, e.minAll);
    const double sH2 = FitScaleByHand(2.0 * (s2.Width() / 2), e.maxX2, e.minX2);
    const double sV2 = FitScaleByHand(2.0 * (s2.Height() / 2), e.maxX1, e.minX1);
    const double sH3 = FitScaleByHand(2.0 * (s3.Width() / 2), e.maxX2, e.minX2);
    const double sV3 = FitScaleByHand(2.0 * (s3.Height() / 2), e.maxX3, e.minX3);
    const double cY1 = s1.Height() / 2;
    const double cY2 = s2.Height() / 2, cX2 = s2.Width() / 2;
    const double cY3 = s3.Height() / 2, cX3 = s3.Width() / 2;
    const auto time = [=](std::int64_t i) { return Trunc32(E(X1[i].t) * E(sT) + E(30.0)); };
    const auto row = [](const TSample* a, double cY, double sV) {
        return [=](std::int64_t i) { return Trunc32(E(cY) - E(a[i].x) * E(sV)); };
    };
    const auto column = [](const TSample* a, double cX, double sH) {
        return [=](std::int64_t i) { return Trunc32(E(a[i].x) * E(sH) + E(cX)); };
    };
    const present_fixtures::TCurve curves[] = {
        {"plot_1_x", &s1, 0, clRed, time, row(X1, cY1, sV1)},
        {"plot_1_y", &s1, 1, clBlue, time, row(X2, cY1, sV1)},
        {"plot_1_z", &s1, 2, clGreen, time, row(X3, cY1, sV1)},
        {"plot_2", &s2, 0, clBlue, column(X2, cX2, sH2), row(X1, cY2, sV2)},
        {"plot_3", &s3, 0, clGreen, column(X2, cX3, sH3), row(X3, cY3, sV3)},
    };
    for (const present_fixtures::TCurve& curve : curves) {
        present_fixtures::ExpectCurveShows(curve, lastStep);
    }
}
