// Every coordinate comes from IEEE double operations in a fixed order, so the
// same values give the same pixels on every machine.
#include "cli/sweep/chart_panel.h"
#include "present/raster/segment.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr std::int32_t kLeft = 60;    // room for the labels up
constexpr std::int32_t kRight = 24;   // room for the arrow head and the name across
constexpr std::int32_t kTop = 24;     // room for the arrow head and the name up
constexpr std::int32_t kBottom = 24;  // room for the labels across

// A range label: four significant digits are enough to read an axis.
std::string Label(double v, const std::string& separator) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                      std::chars_format::general, 4);
    std::string text;
    for (const char* c = buffer.data(); c != result.ptr; ++c) {
        if (*c == '.')
            text += separator;
        else
            text += *c;
    }
    return text;
}

// Both ends drawn, as the window's axes draw their strokes.
// Position of v in the range on pixels first to last.
std::int32_t Place(double v, TChartRange range, std::int32_t first, std::int32_t last) {
    const double share = (v - range.low) / (range.high - range.low);
    return first + static_cast<std::int32_t>(std::floor(share * (last - first) + 0.5));
}

}  // namespace

TChartRange RangeOf(const std::vector<double>& values) {
    if (values.empty())
        return {0.0, 1.0};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    if (*high > *low)
        return {*low, *high};
    return {*low - 1.0, *high + 1.0};
}

TChartPanel::TChartPanel(TSurface& surface, std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height, TChartRange across, TChartRange up)
    : surface_(surface),
      left_(left),
      top_(top),
      width_(width),
      height_(height),
      across_(across),
      up_(up) {}

std::int32_t TChartPanel::X(double across) const {
    return Place(across, across_, left_ + kLeft + 4, left_ + width_ - kRight - 4);
}

std::int32_t TChartPanel::Y(double up) const {
    return Place(up, up_, top_ + height_ - kBottom - 4, top_ + kTop + 4);
}

std::int32_t TChartPanel::AxisRow() const {
    return top_ + height_ - kBottom;
}

void TChartPanel::LineAcross(double up, TColor color) {
    const std::int32_t y = Y(up);
    surface_.SetPenColor(color);
    DrawSegment(surface_, X(across_.low), y, X(across_.high), y, color);
}

void TChartPanel::DrawAxes(const std::string& acrossName, const std::string& upName,
                           const std::string& separator) {
    const std::int32_t right = left_ + width_ - 1;
    const std::int32_t bottom = top_ + height_ - 1;
    surface_.SetPenColor(clBlack);
    const std::int32_t axisY = top_ + height_ - kBottom;
    const std::int32_t axisX = left_ + kLeft;
    DrawSegment(surface_, axisX, axisY, right, axisY, clBlack);
    DrawSegment(surface_, right, axisY, right - 10, axisY - 5, clBlack);
    DrawSegment(surface_, right, axisY, right - 10, axisY + 5, clBlack);
    surface_.TextOut(right - 15 - 6 * (static_cast<std::int32_t>(acrossName.size()) - 1),
                     axisY - 20, acrossName);
    DrawSegment(surface_, axisX, bottom, axisX, top_, clBlack);
    DrawSegment(surface_, axisX, top_, axisX + 5, top_ + 10, clBlack);
    DrawSegment(surface_, axisX, top_, axisX - 5, top_ + 10, clBlack);
    surface_.TextOut(axisX + 7, top_, upName);

    const std::int32_t xFirst = X(across_.low);
    const std::int32_t xLast = X(across_.high);
    surface_.TextOut(xFirst, axisY + 4, Label(across_.low, separator));
    const std::string high = Label(across_.high, separator);
    surface_.TextOut(xLast - 6 * static_cast<std::int32_t>(high.size()), axisY + 4, high);
    surface_.TextOut(left_ + 4, Y(up_.low) - 6, Label(up_.low, separator));
    surface_.TextOut(left_ + 4, Y(up_.high) - 6, Label(up_.high, separator));
}
