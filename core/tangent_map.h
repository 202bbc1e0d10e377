// The tangent map of one step: how the step carries a small displacement of
// (x, y, z) from the old sample to the new one, for the Lyapunov spectrum.
//
// Step k solves A s_k = g(s_(k-1)) for s = (x, y, z), with
//     A = | 1 + hq   -hq     0     |      g(x, y, z) = ( x,
//         | -hr      1 + h   0     |                     y - h x z,
//         | 0        0       1 + hb|                     z + h x y ),
// the linear terms in A at the new level, the two products in g at the old.
// So the step is F = A^-1 o g and its Jacobian DF = A^-1 Dg(s_(k-1)), where
// Dg = [[1, 0, 0], [-hz, 1, -hx], [hy, hx, 1]] at the old x, y, z. The step
// inverts A by Cramer's rule with det = beta d, beta = 1 + hb and
// d = (1 + h)(1 + hq) - h^2 qr, so A^-1 is [[beta(1 + h), beta hq, 0],
// [beta hr, beta(1 + hq), 0], [0, 0, d]] / det: the coefficients of xPrev,
// yRhs and zRhs in SolveX, SolveY and SolveZ, formed here from the very
// factors and det the step uses. Expanding along its first row,
// det Dg = 1 + h^2 x^2, hence det DF = (1 + h^2 x^2) / det, which fixes the
// sum of the exponents in closed form.
//
// The displacements are doubles: they measure how fast neighbours part, not
// the trajectory itself, which stays the stored exact samples.
#pragma once

#include "core/step_scheme.h"

struct TTangentMap {
    double h;
    double a11, a12;  // x row of A^-1
    double a21, a22;  // y row of A^-1
    double a33;       // z row of A^-1
};

// The inverse of the step matrix from the run's step factors; EOverflow only
// for a det too small for any step to have succeeded.
inline TTangentMap MakeTangentMap(const TStepFactors& f) {
    TTangentMap m;
    m.h = Dbl(f.h);
    m.a11 = Dbl(f.betaOnePlusH / f.det);
    m.a12 = Dbl((f.beta * f.qh) / f.det);
    m.a21 = Dbl(f.betaRh / f.det);
    m.a22 = Dbl((f.beta * f.qhPlusOne) / f.det);
    m.a33 = Dbl(((f.onePlusH * f.qhPlusOne) - (f.qh * f.rh)) / f.det);
    return m;
}

// v becomes DF v, DF taken at the old sample (x, y, z).
inline void ApplyTangentMap(const TTangentMap& m, double x, double y, double z, double v[3]) {
    const double hx = m.h * x;
    const double gy = v[1] - ((m.h * z) * v[0] + hx * v[2]);
    const double gz = v[2] + ((m.h * y) * v[0] + hx * v[1]);
    const double gx = v[0];
    v[0] = m.a11 * gx + m.a12 * gy;
    v[1] = m.a21 * gx + m.a22 * gy;
    v[2] = m.a33 * gz;
}
