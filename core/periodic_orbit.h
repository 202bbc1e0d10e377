// The periodic orbits of the step scheme's own map, named by the word their
// loops spell (L around the fixed point at negative x, R around the one at
// positive x), found as fixed points of the return map on the section
// z = r - 1 crossed upwards.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The parameters of the map: the run's q, r, b and h.
struct TOrbitParams {
    double q;
    double r;
    double b;
    double h;
};

struct TPeriodicOrbit {
    std::string word;  // the loops from the point on, as asked for
    double period;     // the return time after all the word's loops
    double x;          // the orbit's point on the section z = r - 1
    double y;
    // The two nontrivial Floquet multipliers, the eigenvalues of the return
    // map's Jacobian at the point, the larger in modulus first; a complex
    // pair has its imaginary parts in imag, else these are 0.
    std::array<double, 2> multiplier;
    std::array<double, 2> imag;
    double closure;  // |P(p) - p| / |p| for the point p as printed
};

// EMeasureError unless word is L and R only, 1 to kLongestWord letters, and
// not a shorter word repeated (LRLR is LR twice).
void CheckOrbitWord(std::string_view word);
constexpr std::size_t kLongestWord = 24;

// The orbit of word, by Newton's method on the return map with the step's
// tangent map. Without a seed, the starts are the points of the section along
// the trajectory from (x0, y0, z0) whose next loops spell the word or its
// mirror image, nearest to closing first; with one, Newton starts there only
// (the orbit's point at a nearby step). EMeasureError when no start is found,
// when Newton does not close the orbit to 1e-12 of itself, or when it runs
// onto a fixed point; the scheme's own failures as a run meets them.
TPeriodicOrbit FindPeriodicOrbit(const TOrbitParams& params, std::string_view word,
                                 const std::array<double, 3>& start,
                                 std::optional<std::array<double, 2>> seed = std::nullopt);
