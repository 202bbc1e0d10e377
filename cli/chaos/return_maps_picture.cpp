// Two panels of kReturnMapsWidth / 2 side by side.
#include "cli/chaos/return_maps_picture.h"

#include <algorithm>

#include "cli/sweep/chart_panel.h"

// Draws the section's points and the successive maxima of z as dots in two panels, each scaled to
// the range of its own data before its dots and axes are drawn.
void DrawReturnMaps(const std::vector<TSectionPoint>& section, const std::vector<TZMaximum>& maxima,
                    const std::string& separator, TSurface& surface) {
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    constexpr std::int32_t kHalf = kReturnMapsWidth / 2;

    std::vector<double> xs, ys;
    for (const TSectionPoint& p : section) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    TChartPanel left(surface, 0, 0, kHalf, kReturnMapsHeight, RangeOf(xs), RangeOf(ys));
    for (const TSectionPoint& p : section)
        left.Dot(p.x, p.y, clBlue);
    left.DrawAxes("x", "y", separator);

    std::vector<double> zs(maxima.size());
    std::transform(maxima.begin(), maxima.end(), zs.begin(),
                   [](const TZMaximum& m) { return m.z; });
    const TChartRange range = RangeOf(zs);
    TChartPanel right(surface, kHalf, 0, kHalf, kReturnMapsHeight, range, range);
    // Starts at 1 so that each maximum has one before it: five maxima give four dots, and one or
    // none leaves the panel without dots.
    for (std::size_t i = 1; i < maxima.size(); ++i)
        right.Dot(maxima[i - 1].z, maxima[i].z, clBlue);
    right.DrawAxes("z(n)", "z(n+1)", separator);
}
