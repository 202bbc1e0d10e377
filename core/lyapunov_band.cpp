// Batch means: the exponents over the steps between two estimates are the
// differences of their sums of logarithms, each estimate's exponents times its
// measured steps; a batch joins neighbouring ones, weighted by their steps.
#include "core/lyapunov_band.h"

#include <cmath>

namespace {

// Fewer estimates make too few batches for a spread.
constexpr std::size_t kFewestEstimates = 4;

}  // namespace

std::vector<std::optional<TLyapunovExponents>> LyapunovBand(
    const std::vector<TLyapunovEstimate>& estimates, std::int32_t transient) {
    std::vector<std::optional<TLyapunovExponents>> band(estimates.size());
    // Sums of the logarithms over the steps up to each estimate, per unit
    // time times the time: the exponent times the measured steps.
    std::vector<TLyapunovExponents> sums(estimates.size() + 1, TLyapunovExponents{});
    std::vector<double> steps(estimates.size() + 1, 0.0);
    for (std::size_t i = 0; i < estimates.size(); ++i) {
        steps[i + 1] = static_cast<double>(estimates[i].step - transient);
        for (int e = 0; e < 3; ++e)
            sums[i + 1][e] = estimates[i].lambda[e] * steps[i + 1];
    }
    for (std::size_t n = kFewestEstimates; n <= estimates.size(); ++n) {
        const auto batches = static_cast<std::size_t>(std::sqrt(static_cast<double>(n)));
        const std::size_t per = n / batches;
        // The batches end at the estimate itself; the first few estimates that
        // do not fill a batch are left out.
        const std::size_t first = n - batches * per;
        TLyapunovExponents error{};
        for (int e = 0; e < 3; ++e) {
            double mean = 0.0;
            std::vector<double> values(batches);
            for (std::size_t b = 0; b < batches; ++b) {
                const std::size_t from = first + b * per;
                const std::size_t to = from + per;
                values[b] = (sums[to][e] - sums[from][e]) / (steps[to] - steps[from]);
                mean += values[b];
            }
            mean /= static_cast<double>(batches);
            double spread = 0.0;
            for (const double v : values)
                spread += (v - mean) * (v - mean);
            const auto count = static_cast<double>(batches);
            error[e] = std::sqrt(spread / (count - 1.0) / count);
        }
        band[n - 1] = error;
    }
    return band;
}
