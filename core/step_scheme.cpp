// The determinant, the three solves on their own, sample 0 of the scheme and
// the step loop.
#include "core/step_scheme.h"

double StepDeterminant(double q, double r, double b, double h) {
    // The determinant is not known yet, so 0.0 fills its place; only the four products read below
    // matter, and none of them depends on it.
    const TStepFactors f = MakeStepFactors(q, r, b, h, 0.0);
    const TExtended p = f.betaOnePlusH * f.qhPlusOne;
    const TExtended u = f.betaRh * f.qh;
    // Only the difference is rounded. With q = 10, r = 28, b = 2, h = 0.5: p = 3 * 6 = 18, u = 28
    // * 5 = 140, giving -122.
    return Dbl(p - u);
}

// r does not enter x's numerator; 0 stands in for it in the unused factors.
double SolveX(double xPrev, double yRhs, double /*zRhs*/, double det, double q, double b,
              double h) {
    return SolveXWith(MakeStepFactors(q, 0.0, b, h, det), xPrev, yRhs);
}

double SolveY(double xPrev, double yRhs, double /*zRhs*/, double det, double q, double r, double b,
              double h) {
    return SolveYWith(MakeStepFactors(q, r, b, h, det), xPrev, yRhs);
}

double SolveZ(double /*xPrev*/, double /*yRhs*/, double zRhs, double det, double q, double r,
              double b, double h) {
    return SolveZWith(MakeStepFactors(q, r, b, h, det), zRhs);
}

[[gnu::noinline]] void AdvanceSteps(std::int32_t first, std::int32_t last, const TStepFactors& f,
                                    TSchemeState& state, TSample* X1, TSample* X2, TSample* X3) {
    TSchemeState carried = state;
    for (std::int32_t k = first; k <= last; ++k) {
        AdvanceStep(k, f, carried, X1, X2, X3);
    }
    // Reached only when no step threw; with first > last the loop makes no step and state gets its
    // own values back.
    state = carried;
}

void StartScheme(const TRunParams& params, TSample* X1, TSample* X2, TSample* X3,
                 TSchemeState& state) {
    const TExtended h = TExtended::FromDouble(params.h);
    const TExtended x0 = TExtended::FromDouble(params.x0);
    const TExtended y0 = TExtended::FromDouble(params.y0);
    const TExtended z0 = TExtended::FromDouble(params.z0);
    X1[0].x = params.x0;
    // The same grouping as CarryOn, h * x first, applied to the initial point: h = 0.5 and (1, 2,
    // 3) store 2 - 1.5 = 0.5 here and 1 + 3 = 4 in X3.
    X2[0].x = Dbl(y0 - ((h * x0) * z0));
    X3[0].x = Dbl(((h * x0) * y0) + z0);
    X1[0].t = 0.0;
    X2[0].t = 0.0;
    X3[0].t = 0.0;
    // det is not touched here, so the caller sets it separately.
    state.xPrev = X1[0].x;
    state.yRhs = X2[0].x;
    state.zRhs = X3[0].x;
}
