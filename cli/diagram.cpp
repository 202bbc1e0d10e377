// Every coordinate comes from IEEE double operations in a fixed order, so
// the same sweep gives the same pixels on every machine.
#include "cli/diagram.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr std::int32_t kLeft = 60;    // room for the z labels
constexpr std::int32_t kRight = 24;   // room for the arrow head and the name
constexpr std::int32_t kTop = 24;     // room for the arrow head and "z"
constexpr std::int32_t kBottom = 24;  // room for the value labels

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
void Segment(TSurface& surface, std::int32_t ax, std::int32_t ay, std::int32_t bx,
             std::int32_t by) {
    surface.MoveTo(ax, ay);
    surface.SetPixel(bx, by, clBlack);
    surface.LineTo(bx, by);
}

// Position of v in [low, high] on pixels first to last.
std::int32_t Place(double v, double low, double high, std::int32_t first, std::int32_t last) {
    const double share = (v - low) / (high - low);
    return first + static_cast<std::int32_t>(std::floor(share * (last - first) + 0.5));
}

constexpr TColor kFailedBand = 0xC0C0FF;  // light red
constexpr std::int32_t kBandRows = 7;

// Each failed value's share of the value axis, on the rows just above it,
// and one legend line naming the messages in the order met.
void DrawFailures(const std::vector<TDiagramColumn>& columns, double low, double high,
                  std::int32_t first, std::int32_t last, std::int32_t axisY, TSurface& surface) {
    const std::int32_t gaps =
        std::max<std::int32_t>(static_cast<std::int32_t>(columns.size()) - 1, 1);
    const std::int32_t half = std::max<std::int32_t>((last - first) / (2 * gaps), 1);
    std::vector<std::string> messages;
    for (const TDiagramColumn& column : columns) {
        if (column.failure.empty())
            continue;
        const std::int32_t x = Place(column.value, low, high, first, last);
        for (std::int32_t bx = x - half; bx <= x + half; ++bx) {
            for (std::int32_t y = axisY - kBandRows; y < axisY; ++y)
                surface.SetPixel(bx, y, kFailedBand);
        }
        if (std::find(messages.begin(), messages.end(), column.failure) == messages.end())
            messages.push_back(column.failure);
    }
    if (messages.empty())
        return;
    std::string legend = "failed:";
    for (const std::string& message : messages)
        legend += (legend.size() == 7 ? " " : "; ") + message;
    const std::int32_t x = kLeft + 40;
    for (std::int32_t bx = x; bx < x + 12; ++bx) {
        for (std::int32_t y = 6; y < 6 + kBandRows; ++y)
            surface.SetPixel(bx, y, kFailedBand);
    }
    surface.TextOut(x + 16, 2, legend);
}

}  // namespace

void DrawDiagram(const std::vector<TDiagramColumn>& columns, const std::string& name,
                 const std::string& separator, TSurface& surface) {
    const std::int32_t w = surface.Width();
    const std::int32_t h = surface.Height();
    surface.FillRect(0, 0, w, h);

    double valueLow = 0.0, valueHigh = 1.0;
    if (!columns.empty()) {
        valueLow = std::min(columns.front().value, columns.back().value);
        valueHigh = std::max(columns.front().value, columns.back().value);
    }
    bool anyMaximum = false;
    double zLow = 0.0, zHigh = 1.0;
    for (const TDiagramColumn& column : columns) {
        for (const double z : column.maxima) {
            zLow = anyMaximum ? std::min(zLow, z) : z;
            zHigh = anyMaximum ? std::max(zHigh, z) : z;
            anyMaximum = true;
        }
    }
    // A single value or a single height still gets a range to sit in.
    if (!(valueHigh > valueLow)) {
        valueLow -= 1.0;
        valueHigh += 1.0;
    }
    if (!(zHigh > zLow)) {
        zLow -= 1.0;
        zHigh += 1.0;
    }

    const std::int32_t xFirst = kLeft + 4;
    const std::int32_t xLast = w - kRight - 4;
    const std::int32_t yFirst = h - kBottom - 4;  // z low
    const std::int32_t yLast = kTop + 4;          // z high
    DrawFailures(columns, valueLow, valueHigh, xFirst, xLast, h - kBottom, surface);
    for (const TDiagramColumn& column : columns) {
        const std::int32_t x = Place(column.value, valueLow, valueHigh, xFirst, xLast);
        for (const double z : column.maxima) {
            surface.SetPixel(x, Place(z, zLow, zHigh, yFirst, yLast), clBlue);
        }
    }

    surface.SetPenColor(clBlack);
    const std::int32_t axisY = h - kBottom;
    const std::int32_t axisX = kLeft;
    Segment(surface, axisX, axisY, w - 1, axisY);
    Segment(surface, w - 1, axisY, w - 11, axisY - 5);
    Segment(surface, w - 1, axisY, w - 11, axisY + 5);
    surface.TextOut(w - 16, axisY - 20, name);
    Segment(surface, axisX, h - 1, axisX, 0);
    Segment(surface, axisX, 0, axisX + 5, 10);
    Segment(surface, axisX, 0, axisX - 5, 10);
    surface.TextOut(axisX + 7, 0, "z");

    surface.TextOut(xFirst, axisY + 4, Label(valueLow, separator));
    const std::string high = Label(valueHigh, separator);
    surface.TextOut(xLast - 6 * static_cast<std::int32_t>(high.size()), axisY + 4, high);
    surface.TextOut(4, yFirst - 6, Label(zLow, separator));
    surface.TextOut(4, yLast - 6, Label(zHigh, separator));
}
