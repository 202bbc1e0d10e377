// Each entry is a fixed combination of the levels, so its weights are carried
// beside it and give the noise it holds: the square root of the sum of each
// weight squared times its level's variance, the levels being independent
// runs.
#include "core/richardson.h"

#include <cmath>

#include "core/exceptions.h"

namespace {

struct TEntry {
    double value;
    std::vector<double> weights;
};

std::vector<std::vector<TEntry>> Table(const std::vector<double>& values) {
    const std::size_t n = values.size();
    std::vector<std::vector<TEntry>> table(n);
    for (std::size_t i = 0; i < n; ++i) {
        TEntry level{values[i], std::vector<double>(n, 0.0)};
        level.weights[i] = 1.0;
        table[i].push_back(level);
        for (std::size_t j = 1; j <= i; ++j) {
            // Halving h shrinks the term h^j by 2^j.
            const double factor = std::ldexp(1.0, static_cast<int>(j)) - 1.0;
            const TEntry& fine = table[i][j - 1];
            const TEntry& coarse = table[i - 1][j - 1];
            TEntry next{fine.value + (fine.value - coarse.value) / factor,
                        std::vector<double>(n, 0.0)};
            for (std::size_t k = 0; k < n; ++k)
                next.weights[k] = fine.weights[k] + (fine.weights[k] - coarse.weights[k]) / factor;
            table[i].push_back(next);
        }
    }
    return table;
}

}  // namespace

std::vector<std::vector<double>> RichardsonTable(const std::vector<double>& values) {
    std::vector<std::vector<double>> out;
    for (const std::vector<TEntry>& row : Table(values)) {
        out.emplace_back();
        for (const TEntry& e : row)
            out.back().push_back(e.value);
    }
    return out;
}

TExtrapolated Extrapolate(const std::vector<double>& values, const std::vector<double>& noise) {
    if (values.size() < 2 || noise.size() != values.size())
        throw EMeasureError("an extrapolation needs a measure at two steps at least");
    const std::vector<std::vector<TEntry>> table = Table(values);
    const std::size_t last = values.size() - 1;
    TExtrapolated best{0.0, INFINITY, 0};
    for (std::size_t j = 0; j <= last; ++j) {
        const TEntry& entry = table[last][j];
        // Column 0 has no column before: its change is from the level above.
        const double left = j > 0 ? std::fabs(entry.value - table[last][j - 1].value)
                                  : std::fabs(entry.value - table[last - 1][0].value);
        double variance = 0.0;
        for (std::size_t k = 0; k < values.size(); ++k)
            variance += entry.weights[k] * entry.weights[k] * noise[k] * noise[k];
        const double error = left + 2.0 * std::sqrt(variance);
        if (error < best.error)
            best = {entry.value, error, static_cast<int>(j)};
    }
    return best;
}
