// FitScale and the time scale of plot 1.
#include "present/plots/plot_scale.h"

double FitScale(double span, double max, double min) {
    // -0 counts as not negative and stays -0; dividing by it fails like +0.
    const double m = min >= 0 ? min : -min;
    const TExtended two = TExtended::FromInt(2);
    // max enters with its sign, so an all-negative variable gets a negative scale.
    const double s1 = Dbl(TExtended::FromDouble(span) / (two * TExtended::FromDouble(max)));
    const double s2 = Dbl(TExtended::FromDouble(span) / (two * TExtended::FromDouble(m)));
    return s1 > s2 ? s2 : s1;
}

double TimeScale(std::int32_t width, std::int32_t lastStep, double h) {
    // The product stays extended; only the quotient is rounded to double.
    const TExtended span = TExtended::FromInt(std::int64_t{width} - 30);
    return Dbl(span / (TExtended::FromInt(lastStep) * TExtended::FromDouble(h)));
}
