// The fixed points of the Lorenz equations dx/dt = q(y - x), dy/dt = rx - y - xz,
// dz/dt = xy - bz, which every view marks, and the r at which the two off the
// origin lose their stability (the Hopf value).
#pragma once

#include <cmath>
#include <optional>
#include <vector>

struct TEquilibrium {
    double x, y, z;
    const char* name;  // "O", "C+", "C-"
};

// The origin always; for r > 1 also C+ and C- = (+-sqrt(b(r - 1)), +-sqrt(b(r - 1)), r - 1)
// (b > 0: for b <= 0 the root is not real, and they are left out).
inline std::vector<TEquilibrium> Equilibria(double r, double b) {
    std::vector<TEquilibrium> points{{0.0, 0.0, 0.0, "O"}};
    if (r > 1.0 && b > 0.0) {
        const double c = std::sqrt(b * (r - 1.0));
        points.push_back({c, c, r - 1.0, "C+"});
        points.push_back({-c, -c, r - 1.0, "C-"});
    }
    return points;
}

// r_H = q(q + b + 3) / (q - b - 1), defined where q > b + 1.
inline std::optional<double> HopfValue(double q, double b) {
    if (!(q > b + 1.0))
        return std::nullopt;
    return q * (q + b + 3.0) / (q - b - 1.0);
}
