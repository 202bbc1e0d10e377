// TPainterSurface: the surface operations gathered into polylines and pixel
// runs, each painted when the next operation would be painted over it.
#include "qtgui/painter_surface.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>

#include "qtgui/utf8_text.h"

namespace {

// Red sits in the low byte, so 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
QColor ToQColor(TColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                  static_cast<int>(color >> 16 & 0xFF));
}

}  // namespace

TPainterSurface::TPainterSurface(QPainter& painter, std::int32_t width, std::int32_t height,
                                 const QFont& font, const QColor& textColor)
    : painter_(painter),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      font_(font),
      textColor_(textColor) {
    // FillRect and SetPixel check their own bounds, but lines and text are handed over as they
    // come and rely on this clip.
    painter_.setClipRect(0, 0, width_, height_);
}

TPainterSurface::~TPainterSurface() {
    Finish();
}

// At most one of the two is pending, as opening either paints the other first, so the order here
// is free. A second call paints nothing, which lets the destructor follow an explicit Finish.
void TPainterSurface::Finish() {
    FlushLine();
    FlushPixels();
}

void TPainterSurface::FlushLine() {
    if (!lineOpen_)
        return;
    lineOpen_ = false;
    const std::vector<TPoint>& points = line_.Points();
    paintedPoints_ += static_cast<std::int64_t>(points.size());
    const QColor color = ToQColor(lineColor_);
    if (points.size() == 1) {
        // A polyline that never left its first pixel: that pixel.
        painter_.fillRect(QRectF(points[0].x, points[0].y, 1.0, 1.0), color);
        return;
    }
    // Whole coordinates, moved to the pixels' centres by the painter: a third
    // fewer characters a point in an SVG than the halves written out.
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint p : points)
        polygon.append(QPoint(p.x, p.y));
    // The half-pixel shift must not outlive the line: the fills take pixel corners, so pixel (3,
    // 2) is filled from (3, 2) while a line passes through (3.5, 2.5).
    painter_.save();
    painter_.translate(0.5, 0.5);
    painter_.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolyline(polygon);
    painter_.restore();
}

void TPainterSurface::FlushPixels() {
    if (!pixelsOpen_)
        return;
    pixelsOpen_ = false;
    // Both end columns belong to the run, hence the added one: columns 4 to 6 make a rectangle 3
    // wide.
    painter_.fillRect(QRectF(pixelsFrom_, pixelsY_, pixelsTo_ - pixelsFrom_ + 1.0, 1.0),
                      ToQColor(pixelsColor_));
}

void TPainterSurface::OpenLine(TColor color) {
    // Colour alone decides, because whatever moves the position away from the line's end closes
    // the line first.
    if (lineOpen_ && lineColor_ == color)
        return;
    FlushPixels();
    FlushLine();
    lineOpen_ = true;
    lineColor_ = color;
    line_.Start({positionX_, positionY_});
}

void TPainterSurface::FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
    FlushLine();
    FlushPixels();
    // Right and bottom are exclusive. On a surface 8 wide, -5 to 10 becomes 0 to 8; an empty or
    // reversed rectangle paints nothing.
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(right, width_);
    const std::int64_t y1 = std::min<std::int64_t>(bottom, height_);
    if (x0 < x1 && y0 < y1) {
        painter_.fillRect(QRectF(static_cast<double>(x0), static_cast<double>(y0),
                                 static_cast<double>(x1 - x0), static_cast<double>(y1 - y0)),
                          Qt::white);
    }
}

void TPainterSurface::MoveTo(std::int32_t x, std::int32_t y) {
    // A move to where the line stands keeps it open.
    if (x != positionX_ || y != positionY_)
        FlushLine();
    positionX_ = x;
    positionY_ = y;
}

void TPainterSurface::LineTo(std::int32_t x, std::int32_t y) {
    // Must come before the position changes, since a new line starts from the old one.
    OpenLine(penColor_);
    line_.Add({x, y});
    positionX_ = x;
    positionY_ = y;
}

void TPainterSurface::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return;
    // Only the next pixel to the right extends the run; a repeated pixel or a step left starts a
    // new one. The bounds check above keeps pixelsTo_ below width_, so adding one cannot overflow.
    if (pixelsOpen_ && y == pixelsY_ && x == pixelsTo_ + 1 && color == pixelsColor_) {
        pixelsTo_ = x;
        return;
    }
    FlushLine();
    FlushPixels();
    pixelsOpen_ = true;
    pixelsColor_ = color;
    pixelsY_ = y;
    pixelsFrom_ = x;
    pixelsTo_ = x;
}

void TPainterSurface::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    FlushLine();
    FlushPixels();
    const QString shown = FromUtf8(text);
    const QFontMetrics metrics(font_);
    const int width = metrics.horizontalAdvance(shown);
    // y is the top of the text's box, while drawText wants the baseline, so the ascent is added
    // below.
    painter_.fillRect(QRectF(x, y, width, metrics.height()), Qt::white);
    painter_.setFont(font_);
    painter_.setPen(textColor_);
    painter_.drawText(QPointF(x, y + metrics.ascent()), shown);
    // Added as unsigned, where a sum past the range wraps instead of being undefined signed
    // overflow.
    positionX_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) +
                                           static_cast<std::uint32_t>(width));
    positionY_ = y;
}

void TPainterSurface::PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint) {
    if (points.empty())
        return;
    // The colour stays for later LineTo calls; an empty span leaves it unchanged.
    penColor_ = color;
    // Each point's pixel lies under the line's round end or join.
    OpenLine(color);
    for (const TPoint p : points)
        line_.Add(p);
    positionX_ = points.back().x;
    positionY_ = points.back().y;
    // Called last, so that the hook finds this piece in PendingPoints, and a line closed by a
    // colour change already in PaintedPoints. If it throws, the line is still open and the
    // destructor paints it.
    if (pieceHook_)
        pieceHook_(static_cast<std::int64_t>(points.size()));
}
