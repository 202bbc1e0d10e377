// The explorer's drawing. The curves' pixels are the main window's where the
// frame is its mapping: the same mapping in doubles with the same extended
// fallback, handed to the same surface operations.
#include "present/view_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "present/curve_mapping.h"
#include "present/time_columns.h"
#include "present/view_ticks.h"

namespace {

constexpr TColor kGridColor = 0xEBEBEB;
constexpr TColor kMarkColor = 0x800080;  // purple
constexpr TColor kReplayColor = clBlack;
// Points mapped at a time: enough that the call per batch does not count.
constexpr std::int64_t kBatch = 16384;
// Text boxes of the plain raster are 13 pixels high, the window font's about 16.
constexpr std::int32_t kTextHeight = 16;

std::int32_t Clamp(double pixel) {
    return static_cast<std::int32_t>(std::clamp(pixel, -0x1p30, 0x1p30));
}

void Line(TSurface& s, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
          TColor color) {
    s.SetPenColor(color);
    s.MoveTo(x0, y0);
    s.SetPixel(x1, y1, color);
    s.LineTo(x1, y1);
}

// A filled square of side 2r + 1 about (x, y).
void Square(TSurface& s, std::int32_t x, std::int32_t y, std::int32_t r, TColor color) {
    for (std::int32_t dy = -r; dy <= r; ++dy)
        Line(s, x - r, y + dy, x + r, y + dy, color);
}

// Which sides of a width x height surface a point lies beyond: bits left,
// right, above, below.
unsigned Beyond(TPoint p, std::int32_t width, std::int32_t height) {
    return (p.x < 0 ? 1U : 0U) | (p.x >= width ? 2U : 0U) | (p.y < 0 ? 4U : 0U) |
           (p.y >= height ? 8U : 0U);
}

// Leaves out the points that add no pixel: one that repeats the pixel before
// it, and one beyond the same side of the surface as the point kept before
// it and the point after it, since the segments from the one through it to
// the other, and the segment that replaces them, all lie beyond that side.
// The last point stays, so the pen ends where it would. `last` is the pixel
// before the first. Returns the count kept. Zoomed 8 times into a wing, a
// view of 10^6 points drew in 13.6 ms of CPU time instead of 26.8 (view_bench).
std::size_t Compact(TPoint* points, std::size_t n, TPoint& last, std::int32_t width,
                    std::int32_t height) {
    std::size_t kept = 0;
    unsigned lastBeyond = Beyond(last, width, height);
    for (std::size_t i = 0; i < n; ++i) {
        const TPoint p = points[i];
        if (p.x == last.x && p.y == last.y)
            continue;
        const unsigned beyond = Beyond(p, width, height);
        if (i + 1 < n && (lastBeyond & beyond & Beyond(points[i + 1], width, height)) != 0)
            continue;
        points[kept++] = p;
        last = p;
        lastBeyond = beyond;
    }
    return kept;
}

// Against time many points in a row keep to a column: the surface has a loop
// for that (the hint changes no pixel). Taken where fewer than one point in
// four changes column; the phase views, which loop back to where they were,
// drew 8 % slower with a guess from the first and last column (view_bench).
TPolylineHint HintFor(std::span<const TPoint> points) {
    std::size_t changes = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        changes += points[i].x != points[i - 1].x ? 1 : 0;
    return points.size() >= 64 && changes * 4 < points.size() ? TPolylineHint::kColumnRuns
                                                              : TPolylineHint::kAnyCourse;
}

// Hands a curve's points to the surface batch by batch: the pen moves to
// the first, and after a break to the next that maps.
class TCurvePen {
public:
    TCurvePen(TSurface& surface, const TViewCurve& curve) : surface_(surface), curve_(curve) {}

    void Draw(TPoint* points, std::size_t n) {
        std::size_t from = 0;
        if (!started_ && n > 0) {
            last_ = points[0];
            surface_.MoveTo(last_.x, last_.y);
            if (curve_.dots)
                surface_.SetPixel(last_.x, last_.y, curve_.color);
            started_ = true;
            from = 1;
        }
        const std::size_t kept =
            Compact(points + from, n - from, last_, surface_.Width(), surface_.Height());
        const std::span<const TPoint> rest{points + from, kept};
        if (curve_.dots) {
            for (const TPoint p : rest)
                surface_.SetPixel(p.x, p.y, curve_.color);
        } else {
            surface_.PolylineTo(rest, curve_.color, HintFor(rest));
        }
    }
    void Break() { started_ = false; }

private:
    TSurface& surface_;
    const TViewCurve& curve_;
    bool started_ = false;  // whether the pen stands on the last point
    TPoint last_{};
};

void DrawCurve(TSurface& surface, const TViewFrame& f, const TViewCurve& c,
               std::vector<TPoint>& buffer) {
    TCurvePen pen(surface, c);
    for (std::int64_t first = 0; first < c.n; first += kBatch) {
        const auto n = static_cast<std::size_t>(std::min(kBatch, c.n - first));
        buffer.resize(n);
        if (MapCurvePoints(c, first, n, f.columns, f.rows, buffer.data())) {
            pen.Draw(buffer.data(), n);
            continue;
        }
        // Point by point, exactly; a point that does not map breaks the
        // curve, which goes on from the next one that does.
        std::size_t count = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (MapCurvePointExactly(c, first + static_cast<std::int64_t>(k), f.columns, f.rows,
                                     buffer[count])) {
                ++count;
                continue;
            }
            pen.Draw(buffer.data(), count);
            pen.Break();
            count = 0;
        }
        pen.Draw(buffer.data(), count);
    }
}

void DrawGrid(TSurface& s, const TViewFrame& f, const std::vector<TTick>& across,
              const std::vector<TTick>& up) {
    for (const TTick& t : across) {
        const std::int32_t x = Clamp(std::floor(f.Column(t.value)));
        Line(s, x, 0, x, s.Height() - 1, kGridColor);
    }
    for (const TTick& t : up) {
        const std::int32_t y = Clamp(std::floor(f.Row(t.value)));
        Line(s, 0, y, s.Width() - 1, y, kGridColor);
    }
}

void DrawMarks(TSurface& s, const TViewFrame& f, std::span<const TViewMark> marks,
               std::int32_t scale) {
    const std::int32_t r = 4 * scale;
    for (const TViewMark& m : marks) {
        const std::int32_t y = Clamp(std::floor(f.Row(m.v)));
        if (m.level) {
            // Dotted: 2 pixels on, 3 off.
            s.SetPenColor(kMarkColor);
            for (std::int32_t x = 0; x < s.Width(); x += 5 * scale)
                Line(s, x, y, x + scale, y, kMarkColor);
            s.TextOut(s.Width() - 8 * scale * static_cast<std::int32_t>(m.name.size()),
                      y - kTextHeight * scale, m.name);
            continue;
        }
        const std::int32_t x = Clamp(std::floor(f.Column(m.u)));
        // A cross in a ring of four strokes: it shows on the curve and off it.
        Line(s, x - r, y - r, x + r, y + r, kMarkColor);
        Line(s, x - r, y + r, x + r, y - r, kMarkColor);
        Line(s, x - r, y - r, x + r, y - r, kMarkColor);
        Line(s, x + r, y - r, x + r, y + r, kMarkColor);
        Line(s, x + r, y + r, x - r, y + r, kMarkColor);
        Line(s, x - r, y + r, x - r, y - r, kMarkColor);
        s.TextOut(x + r + 2 * scale, y - r - kTextHeight * scale, m.name);
    }
}

void DrawReplay(TSurface& s, const TViewFrame& f, std::span<const TViewCurve> curves,
                std::int64_t step, std::int32_t scale) {
    for (const TViewCurve& c : curves) {
        const std::int64_t head = PointAtStep(c, step);
        if (head < 0)
            continue;
        const std::int64_t tail = std::max<std::int64_t>(0, head - kReplayTail);
        const auto at = [&](std::int64_t i) {
            return TPoint{Clamp(std::floor(f.Column(c.U(i)))), Clamp(std::floor(f.Row(c.V(i))))};
        };
        // Oldest first, so the newer, darker part lies on top.
        for (std::int64_t i = tail; i < head; ++i) {
            const TPoint a = at(i);
            const TPoint b = at(i + 1);
            for (std::int32_t w = 0; w < scale; ++w)
                Line(s, a.x + w, a.y, b.x + w, b.y, FadedColor(c.color, head - i, kReplayTail));
        }
        const TPoint p = at(head);
        Square(s, p.x, p.y, 3 * scale, kReplayColor);
        Square(s, p.x, p.y, 2 * scale, c.color);
    }
}

void DrawTicks(TSurface& s, const std::vector<TTick>& across, const std::vector<TTick>& up,
               const TViewFrame& f, const TViewPicture& picture) {
    const std::int32_t scale = picture.scale;
    const std::int32_t w = s.Width();
    const std::int32_t h = s.Height();
    const std::int32_t mark = 6 * scale;
    for (const TTick& t : across) {
        const std::int32_t x = Clamp(std::floor(f.Column(t.value)));
        Line(s, x, h - 1, x, h - 1 - mark, clBlack);
        s.TextOut(x + 2 * scale, h - 1 - mark - kTextHeight * scale, t.text);
    }
    // A label of the vertical axis stays clear of the axis name at the top
    // and of the horizontal axis's labels at the bottom.
    const std::int32_t text = kTextHeight * scale;
    for (const TTick& t : up) {
        const std::int32_t y = Clamp(std::floor(f.Row(t.value)));
        Line(s, 0, y, mark, y, clBlack);
        if (y > text && y + scale + text < h - 1 - mark - text)
            s.TextOut(mark + 2 * scale, y + scale, t.text);
    }
    // The frame's border, and the axes' names at their ends.
    Line(s, 0, 0, w - 1, 0, clBlack);
    Line(s, w - 1, 0, w - 1, h - 1, clBlack);
    Line(s, w - 1, h - 1, 0, h - 1, clBlack);
    Line(s, 0, h - 1, 0, 0, clBlack);
    s.TextOut(w - 12 * scale * static_cast<std::int32_t>(picture.hLabel.size()) - 4 * scale,
              h - 1 - mark - 2 * kTextHeight * scale, picture.hLabel);
    s.TextOut(mark + 2 * scale, 2 * scale, picture.vLabel);
}

}  // namespace

std::int64_t PointAtStep(const TViewCurve& curve, std::int64_t step) {
    if (curve.steps == nullptr)
        return step >= 0 && step < curve.n ? step : -1;
    const std::int32_t* end = curve.steps + curve.n;
    const std::int32_t* at = std::lower_bound(curve.steps, end, step);
    return at != end && *at == step ? at - curve.steps : -1;
}

TColor FadedColor(TColor color, std::int64_t age, std::int64_t length) {
    // White's share grows with the age, to nearly all of it at the tail's end.
    const double white =
        std::clamp(static_cast<double>(age) / static_cast<double>(length + 1), 0.0, 1.0);
    TColor out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double c = static_cast<double>(color >> shift & 0xFF);
        const auto mixed = static_cast<TColor>(std::lround(c + (255.0 - c) * white));
        out |= mixed << shift;
    }
    return out;
}

void DrawViewCurves(TSurface& surface, const TViewFrame& frame,
                    std::span<const TViewCurve> curves) {
    std::vector<TPoint> buffer;
    for (const TViewCurve& c : curves) {
        if (!DrawTimeColumns(surface, frame, c))
            DrawCurve(surface, frame, c, buffer);
    }
}

void DrawViewBase(TSurface& surface, const TViewPicture& picture) {
    const TViewFrame f = picture.frame.At(surface.Width(), surface.Height());
    Blank(surface);
    const std::int32_t scale = std::max(picture.scale, 1);
    // About one numbered tick per 120 pixels across and 60 up.
    const std::vector<TTick> across =
        NiceTicks(f.Left(), f.Right(), std::max(2, f.width / (120 * scale)), picture.separator);
    const std::vector<TTick> up =
        NiceTicks(f.Bottom(), f.Top(), std::max(2, f.height / (60 * scale)), picture.separator);
    DrawGrid(surface, f, across, up);
    DrawViewCurves(surface, f, picture.curves);
    DrawMarks(surface, f, picture.marks, scale);
    DrawTicks(surface, across, up, f, picture);
    surface.SetPenColor(clBlack);
}

void DrawViewReplay(TSurface& surface, const TViewPicture& picture) {
    if (picture.replayStep < 0)
        return;
    DrawReplay(surface, picture.frame.At(surface.Width(), surface.Height()), picture.curves,
               picture.replayStep, std::max(picture.scale, 1));
    surface.SetPenColor(clBlack);
}

void DrawView(TSurface& surface, const TViewPicture& picture) {
    DrawViewBase(surface, picture);
    DrawViewReplay(surface, picture);
}
