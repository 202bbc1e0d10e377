// The semi-implicit Euler step of the Lorenz equations: linear terms at the new
// time level, x*z and x*y at the old one, so each step is a 3x3 linear system
// solved by Cramer's rule with a determinant fixed for the run.
//
// Every +, -, *, / below is one operation in the extended format, grouped
// exactly as written; Dbl rounds to double only where the scheme stores a
// value. Regrouping, fusing or rounding anywhere else moves the last bits, and
// the chaotic model carries such a difference into the printed digits.
#pragma once

#include <cstdint>

#include "core/extended.h"
#include "core/run_params.h"
#include "core/sample.h"

// The values carried from one step to the next, as stored doubles.
struct TSchemeState {
    double xPrev;  // x of the latest sample
    double yRhs;   // right-hand side of the y equation of the next step
    double zRhs;   // right-hand side of the z equation of the next step
    double det;    // determinant of the step system; set once before step 1
};

// The sub-expressions that depend on the parameters only, each formed once per
// run in the extended format. Held unrounded, they give the very bits that
// forming them anew in every step would give.
struct TStepFactors {
    TExtended h;
    TExtended beta;          // (b * h) + 1
    TExtended onePlusH;      // 1 + h
    TExtended qh;            // q * h
    TExtended qhPlusOne;     // (q * h) + 1
    TExtended rh;            // r * h
    TExtended betaOnePlusH;  // beta * (1 + h)
    TExtended betaRh;        // beta * (r * h)
    TExtended det;           // the stored double det, exactly
};

inline TStepFactors MakeStepFactors(double q, double r, double b, double h, double det) {
    TStepFactors f;
    const TExtended one = TExtended::FromInt(1);
    f.h = TExtended::FromDouble(h);
    f.beta = (TExtended::FromDouble(b) * f.h) + one;
    f.onePlusH = one + f.h;
    f.qh = TExtended::FromDouble(q) * f.h;
    f.qhPlusOne = f.qh + one;
    f.rh = TExtended::FromDouble(r) * f.h;
    f.betaOnePlusH = f.beta * f.onePlusH;
    f.betaRh = f.beta * f.rh;
    f.det = TExtended::FromDouble(det);
    return f;
}

inline TStepFactors MakeStepFactors(const TRunParams& params, double det) {
    return MakeStepFactors(params.q, params.r, params.b, params.h, det);
}

// The three Cramer quotients from prepared factors. The numerator is rounded to
// double before the division, the quotient again after it: two roundings.
inline double SolveXWith(const TStepFactors& f, double xPrev, double yRhs) {
    const TExtended n = ((f.betaOnePlusH * TExtended::FromDouble(xPrev)) +
                         ((f.beta * TExtended::FromDouble(yRhs)) * f.qh));
    return Dbl(TExtended::FromDouble(Dbl(n)) / f.det);
}

inline double SolveYWith(const TStepFactors& f, double xPrev, double yRhs) {
    const TExtended n = (((f.beta * TExtended::FromDouble(yRhs)) * f.qhPlusOne) +
                         (f.betaRh * TExtended::FromDouble(xPrev)));
    return Dbl(TExtended::FromDouble(Dbl(n)) / f.det);
}

// Equal to zRhs / beta in exact arithmetic, but the Cramer form rounds
// differently and is the one the trajectory is made of.
inline double SolveZWith(const TStepFactors& f, double zRhs) {
    const TExtended z = TExtended::FromDouble(zRhs);
    const TExtended n = (((f.onePlusH * z) * f.qhPlusOne) - (f.qh * (f.rh * z)));
    return Dbl(TExtended::FromDouble(Dbl(n)) / f.det);
}

// ((beta * (1 + h)) * ((q * h) + 1)) - ((beta * (r * h)) * (q * h)), rounded to
// double. EOverflow when it is beyond the double range, even though its two
// terms may be far beyond it without failing.
double StepDeterminant(double q, double r, double b, double h);

// The new x, y and z of a step from the carried values of the step before.
// zRhs enters neither SolveX nor SolveY; xPrev, yRhs and b do not enter SolveZ.
// A zero det fails here: EZeroDivide, or EInvalidOp when the numerator is 0 too.
double SolveX(double xPrev, double yRhs, double zRhs, double det, double q, double b, double h);
double SolveY(double xPrev, double yRhs, double zRhs, double det, double q, double r, double b,
              double h);
double SolveZ(double xPrev, double yRhs, double zRhs, double det, double q, double r, double b,
              double h);

// Writes sample 0 (x0 itself, and the right-hand sides of the first step for y
// and z, not y0 and z0) with time +0, and sets xPrev, yRhs and zRhs from it.
void StartScheme(const TRunParams& params, TSample* X1, TSample* X2, TSample* X3,
                 TSchemeState& state);

// The time of sample k: k * h anew for every sample, never a running sum of h.
inline double StepTime(std::int32_t k, const TStepFactors& f) {
    return Dbl(TExtended::FromInt(k) * f.h);
}

// The carried values after a step from its new x, y and z, as stored.
inline void CarryOn(const TStepFactors& f, double x, double y, double z, TSchemeState& state) {
    const TExtended hx = f.h * TExtended::FromDouble(x);
    state.xPrev = x;
    state.yRhs = Dbl(TExtended::FromDouble(y) - (hx * TExtended::FromDouble(z)));
    state.zRhs = Dbl((hx * TExtended::FromDouble(y)) + TExtended::FromDouble(z));
}

// Step k into s1, s2 and s3 (its samples of X1, X2 and X3), carried on. The
// failures come in the order of the writes: the time, then the x, y and z
// solves, then the carried values; what is stored before stays.
inline void AdvanceStepInto(std::int32_t k, const TStepFactors& f, TSchemeState& state, TSample& s1,
                            TSample& s2, TSample& s3) {
    const double t = StepTime(k, f);
    s1.t = t;
    s2.t = t;
    s3.t = t;

    const double xPrev = state.xPrev;
    const double yRhs = state.yRhs;
    const double zRhs = state.zRhs;
    const double x = SolveXWith(f, xPrev, yRhs);
    s1.x = x;
    // y is solved from the old carried values, not from the new x.
    const double y = SolveYWith(f, xPrev, yRhs);
    s2.x = y;
    const double z = SolveZWith(f, zRhs);
    s3.x = z;

    CarryOn(f, x, y, z, state);
}

// Step k: writes sample k of X1, X2, X3 and carries it on. The arrays must hold
// index k.
inline void AdvanceStep(std::int32_t k, const TStepFactors& f, TSchemeState& state, TSample* X1,
                        TSample* X2, TSample* X3) {
    AdvanceStepInto(k, f, state, X1[k], X2[k], X3[k]);
}

// Steps first to last in increasing order, as one loop. The carried values
// live in a copy that nothing else can reach, so they stay in registers
// instead of going through memory that the sample stores might alias. After a
// failure the arrays keep what was stored; the state is then left unspecified.
// Compiled once, out of line, for every caller: GCC allocates the x87
// registers of this same loop differently in each function it is inlined
// into, and inlined into the run's own loop it took 36-45 ms for 10^6 steps
// against 31-34 ms here (run_bench BM_StepLoop against a scratch copy,
// alternating rounds, December 2026).
void AdvanceSteps(std::int32_t first, std::int32_t last, const TStepFactors& f, TSchemeState& state,
                  TSample* X1, TSample* X2, TSample* X3);

// The same step from the parameters themselves, with state.det already set.
inline void AdvanceStep(std::int32_t k, const TRunParams& params, TSchemeState& state, TSample* X1,
                        TSample* X2, TSample* X3) {
    AdvanceStep(k, MakeStepFactors(params, state.det), state, X1, X2, X3);
}
