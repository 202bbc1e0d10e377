// The explorer's drawing. The curves' pixels are the main window's where the
// frame is its mapping: the same mapping in doubles with the same extended
// fallback, handed to the same surface operations.
#include "present/explorer/view_drawing.h"
#include "present/raster/color_mix.h"
#include "present/raster/segment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "present/explorer/view_ticks.h"

namespace {

constexpr TColor kGridColor = 0xEBEBEB;
constexpr TColor kMarkColor = 0x800080;  // purple
constexpr TColor kReplayColor = clBlack;
// Text boxes of the plain raster are 13 pixels high, the window font's about 16.
constexpr std::int32_t kTextHeight = 16;

std::int32_t Clamp(double pixel) {
    return static_cast<std::int32_t>(std::clamp(pixel, -0x1p30, 0x1p30));
}

// A filled square of side 2r + 1 about (x, y).
void Square(TSurface& s, std::int32_t x, std::int32_t y, std::int32_t r, TColor color) {
    s.SetPenColor(color);
    for (std::int32_t dy = -r; dy <= r; ++dy)
        DrawSegment(s, x - r, y + dy, x + r, y + dy, color);
}

void DrawGrid(TSurface& s, const TViewFrame& f, const std::vector<TTick>& across,
              const std::vector<TTick>& up) {
    s.SetPenColor(kGridColor);
    for (const TTick& t : across) {
        const std::int32_t x = Clamp(std::floor(f.Column(t.value)));
        DrawSegment(s, x, 0, x, s.Height() - 1, kGridColor);
    }
    for (const TTick& t : up) {
        const std::int32_t y = Clamp(std::floor(f.Row(t.value)));
        DrawSegment(s, 0, y, s.Width() - 1, y, kGridColor);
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
                DrawSegment(s, x, y, x + scale, y, kMarkColor);
            s.TextOut(s.Width() - 8 * scale * static_cast<std::int32_t>(m.name.size()),
                      y - kTextHeight * scale, m.name);
            continue;
        }
        const std::int32_t x = Clamp(std::floor(f.Column(m.u)));
        // A cross in a ring of four strokes: it shows on the curve and off it.
        s.SetPenColor(kMarkColor);
        DrawSegment(s, x - r, y - r, x + r, y + r, kMarkColor);
        DrawSegment(s, x - r, y + r, x + r, y - r, kMarkColor);
        DrawSegment(s, x - r, y - r, x + r, y - r, kMarkColor);
        DrawSegment(s, x + r, y - r, x + r, y + r, kMarkColor);
        DrawSegment(s, x + r, y + r, x - r, y + r, kMarkColor);
        DrawSegment(s, x - r, y + r, x - r, y - r, kMarkColor);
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
            const TColor faded = FadedColor(c.color, head - i, kReplayTail);
            s.SetPenColor(faded);
            for (std::int32_t w = 0; w < scale; ++w)
                DrawSegment(s, a.x + w, a.y, b.x + w, b.y, faded);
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
    s.SetPenColor(clBlack);
    for (const TTick& t : across) {
        const std::int32_t x = Clamp(std::floor(f.Column(t.value)));
        DrawSegment(s, x, h - 1, x, h - 1 - mark, clBlack);
        s.TextOut(x + 2 * scale, h - 1 - mark - kTextHeight * scale, t.text);
    }
    // A label of the vertical axis stays clear of the axis name at the top
    // and of the horizontal axis's labels at the bottom.
    const std::int32_t text = kTextHeight * scale;
    for (const TTick& t : up) {
        const std::int32_t y = Clamp(std::floor(f.Row(t.value)));
        DrawSegment(s, 0, y, mark, y, clBlack);
        if (y > text && y + scale + text < h - 1 - mark - text)
            s.TextOut(mark + 2 * scale, y + scale, t.text);
    }
    // The frame's border, and the axes' names at their ends.
    DrawSegment(s, 0, 0, w - 1, 0, clBlack);
    DrawSegment(s, w - 1, 0, w - 1, h - 1, clBlack);
    DrawSegment(s, w - 1, h - 1, 0, h - 1, clBlack);
    DrawSegment(s, 0, h - 1, 0, 0, clBlack);
    s.TextOut(w - 12 * scale * static_cast<std::int32_t>(picture.hLabel.size()) - 4 * scale,
              h - 1 - mark - 2 * kTextHeight * scale, picture.hLabel);
    s.TextOut(mark + 2 * scale, 2 * scale, picture.vLabel);
}

}  // namespace

std::int64_t PointAtStep(const TViewCurve& curve, std::int64_t step) {
    if (curve.guide)
        return -1;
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
    return MixColor(color, clWhite, white);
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
