// The section in plain doubles: a linear interpolation needs no more than the
// samples' own precision, and each point is a fixed sequence of operations,
// so it reads back the same on every machine.
#include "core/poincare_section.h"

namespace {

double Between(double a, double b, double s) {
    return a + s * (b - a);
}

}  // namespace

std::vector<TSectionPoint> PoincareSection(const TSample* X1, const TSample* X2, const TSample* X3,
                                           std::int32_t first, std::int32_t last, double level) {
    std::vector<TSectionPoint> points;
    for (std::int32_t k = first + 1; k <= last; ++k) {
        const double zBefore = X3[k - 1].x;
        const double zAfter = X3[k].x;
        if (!(zBefore < level && zAfter >= level))
            continue;
        const double s = (level - zBefore) / (zAfter - zBefore);
        points.push_back({Between(X1[k - 1].x, X1[k].x, s), Between(X2[k - 1].x, X2[k].x, s), k,
                          Between(X1[k - 1].t, X1[k].t, s)});
    }
    return points;
}
