// Each level is a run of its own: the orbit found again at the halved step
// from the point found at the step before, the spectrum from a run stepped a
// slice at a time (an eighth of the default step over 10^7 steps would not
// fit in memory stored), the four runs on threads of their own. The levels'
// lines go out only once every level has succeeded, so a failure leaves no
// table half printed.
#include "cli/chaos/orbit_output.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "cli/cli_main.h"
#include "cli/files/write_failure.h"
#include "cli/shortest_text.h"
#include "cli/usage_error.h"
#include "core/exceptions.h"
#include "core/lyapunov_band.h"
#include "core/measure_span.h"
#include "core/periodic_orbit.h"
#include "core/poincare_section.h"
#include "core/richardson.h"
#include "core/run_params.h"
#include "core/streamed_lyapunov.h"
#include "present/listing/failure_text.h"

namespace {

// h, h/2, h/4, h/8.
constexpr int kLevels = 4;
// Running estimates of each level's spectrum, for its batch means.
constexpr std::int32_t kEstimates = 1000;
// The standard error of a period, relative: the same orbit's period from two
// of its points differs by 1e-14 of itself (LLR against RLL at h = 0.0005).
constexpr double kPeriodNoise = 1e-14;

// Reads the run's texts into parameters, measures a periodic orbit or the Lyapunov spectrum at one
// or more step sizes, and prints the measures as tab-separated lines. PrintOwnRuns drives it: it
// hands an empty list of levels to OrbitRuns or SpectrumRuns, which append one group of lines per
// step size and return the extrapolated values, if those were asked for. Orbit levels go in turn,
// while spectrum levels do not depend on one another and run at once. TLine carries a measure from
// there to Print, with its error where one is given.
struct TLine {
    std::string name;
    double value;
    std::optional<double> error;
};

TRunParams ParamsOf(const TRunTexts& texts, const std::string& separator) {
    TRunParams params{};
    params.steps = ConvertStepCount(texts.steps, separator);
    params.q = ConvertReal(texts.q, separator);
    params.r = ConvertReal(texts.r, separator);
    params.b = ConvertReal(texts.b, separator);
    params.h = ConvertReal(texts.h, separator);
    params.x0 = ConvertReal(texts.x0, separator);
    params.y0 = ConvertReal(texts.y0, separator);
    params.z0 = ConvertReal(texts.z0, separator);
    return params;
}

// Scaling by a power of two changes only the exponent, so short of underflow the step is exactly h
// / 2^level: level 3 of h = 0.01 is 0.00125.
double LevelStep(double h, int level) {
    return std::ldexp(h, -level);
}

void Print(std::FILE* out, const std::vector<TLine>& lines, const std::string& separator) {
    for (const TLine& line : lines) {
        std::string text = line.name + "\t" + ShortestText(line.value, separator);
        // An error of 0 still counts as present and gets its column; only a missing one leaves the
        // line at two.
        if (line.error)
            text += "\t" + ShortestText(*line.error, separator);
        std::fprintf(out, "%s\n", text.c_str());
    }
}

// Here level is the z of the section plane, handed in by the caller, not the number of a step
// halving.
std::vector<TLine> OrbitLines(const TPeriodicOrbit& orbit, double level) {
    std::vector<TLine> lines = {
        {"period", orbit.period, std::nullopt},
        {"x", orbit.x, std::nullopt},
        {"y", orbit.y, std::nullopt},
        {"z", level, std::nullopt},
        {"multiplier1", orbit.multiplier[0], std::nullopt},
        {"multiplier2", orbit.multiplier[1], std::nullopt},
    };
    // The multiplier lines above hold the real parts. A real pair gives seven lines in all, a
    // complex pair nine.
    if (orbit.imag[0] != 0.0) {
        lines.push_back({"multiplier1_imag", orbit.imag[0], std::nullopt});
        lines.push_back({"multiplier2_imag", orbit.imag[1], std::nullopt});
    }
    lines.push_back({"closure", orbit.closure, std::nullopt});
    return lines;
}

// The measures extrapolated, from each level's value and noise.
std::vector<TLine> Extrapolated(const std::vector<std::string>& names,
                                const std::vector<std::vector<double>>& values,
                                const std::vector<std::vector<double>>& noise) {
    std::vector<TLine> lines;
    for (std::size_t m = 0; m < names.size(); ++m) {
        const TExtrapolated e = Extrapolate(values[m], noise[m]);
        lines.push_back({names[m], e.value, e.error});
    }
    return lines;
}

std::vector<TLine> OrbitRuns(const TChaosOptions& options, const TRunParams& params,
                             std::vector<std::vector<TLine>>& levels) {
    const int count = options.extrapolate ? kLevels : 1;
    std::optional<std::array<double, 2>> seed;
    // The z line is not extrapolated: the section's level is computed from r alone, so halving h
    // leaves it as it is.
    const std::vector<std::string> names = {"period", "x", "y", "multiplier1"};
    std::vector<std::vector<double>> values(names.size()), noise(names.size());
    for (int i = 0; i < count; ++i) {
        const double h = LevelStep(params.h, i);
        const TPeriodicOrbit orbit =
            FindPeriodicOrbit({params.q, params.r, params.b, h}, *options.orbit,
                              {params.x0, params.y0, params.z0}, seed);
        // The next, finer level starts its search from this point, so the levels must run one
        // after another, coarsest first.
        seed = std::array<double, 2>{orbit.x, orbit.y};
        levels.push_back(OrbitLines(orbit, SectionLevel(params.r)));
        const double measured[] = {orbit.period, orbit.x, orbit.y, orbit.multiplier[0]};
        for (std::size_t m = 0; m < names.size(); ++m) {
            values[m].push_back(measured[m]);
            // The noise scales with the measure: a period of 1.5 gets 1.5e-14.
            noise[m].push_back(kPeriodNoise * std::fabs(measured[m]));
        }
    }
    if (!options.extrapolate)
        return {};
    return Extrapolated(names, values, noise);
}

std::vector<TLine> SpectrumRuns(const TChaosOptions& options, const TRunParams& params,
                                std::vector<std::vector<TLine>>& levels) {
    const std::int32_t lastStep = std::max(params.steps, 1);
    // The finest level takes lastStep << 3 steps, which must fit in 32 bits. The largest count let
    // through is 268435455, giving 2147483640; one more would make 2^31 and overflow.
    if (lastStep > std::numeric_limits<std::int32_t>::max() >> (kLevels - 1)) {
        throw EUsage("--extrapolate: the steps at h/8 are beyond " +
                     std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
    const std::int32_t transient =
        options.transient ? *options.transient : DefaultTransient(lastStep);
    // Checked once at the coarsest level, before any thread starts: transient and step count are
    // shifted alike at the finer levels, so their proportion stays the same.
    try {
        CheckTransient(transient, lastStep);
    } catch (const EMeasureError& e) {
        throw EUsage("--transient: " + e.Message());
    }
    if (params.h == 0.0)
        throw EUsage("--lyapunov: a step h of 0 makes no time to divide the exponents by");
    // Sized before the threads start, so no element moves while they write. Each thread touches
    // only its own index in both vectors, which is why no lock is needed.
    std::vector<TLyapunovSpectrum> spectra(kLevels);
    std::vector<std::exception_ptr> failures(kLevels);
    std::vector<std::thread> threads;
    for (int i = 0; i < kLevels; ++i) {
        threads.emplace_back([&, i] {
            try {
                TRunParams level = params;
                level.h = LevelStep(params.h, i);
                // Twice the steps at half the step size cover the same time: 10000 steps of 0.01
                // become 80000 of 0.00125 at level 3, both 100 units. The transient is shifted in
                // the same way.
                level.steps = lastStep << i;
                spectra[i] = StreamLyapunov(level, transient << i, kEstimates);
            } catch (...) {
                // An exception that left the thread's function would end the whole program, so it
                // is kept here for the calling thread.
                failures[i] = std::current_exception();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Looked at only after every join, since destroying a thread still joinable ends the program.
    // When several levels fail, the coarsest one's failure is reported.
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    const std::vector<std::string> names = {"lambda1", "lambda2", "lambda3"};
    std::vector<std::vector<double>> values(names.size()), noise(names.size());
    for (int i = 0; i < kLevels; ++i) {
        const std::vector<std::optional<TLyapunovExponents>> band =
            LyapunovBand(spectra[i].estimates, transient << i);
        std::vector<TLine> lines;
        for (std::size_t m = 0; m < names.size(); ++m) {
            // The band at the last estimate is the error of the whole run; where there is none, 0
            // is both printed and passed on as the noise.
            const double error = band.back() ? (*band.back())[m] : 0.0;
            lines.push_back({names[m], spectra[i].lambda[m], error});
            values[m].push_back(spectra[i].lambda[m]);
            noise[m].push_back(error);
        }
        levels.push_back(lines);
    }
    return Extrapolated(names, values, noise);
}

}  // namespace

int PrintOwnRuns(const TChaosOptions& options, const TRunTexts& texts, const std::string& separator,
                 std::FILE* out, std::FILE* err) {
    // Outside the try, so a text that does not convert reaches the caller as an exception instead
    // of becoming a failed run.
    const TRunParams params = ParamsOf(texts, separator);
    std::vector<std::vector<TLine>> levels;
    std::vector<TLine> extrapolated;
    try {
        extrapolated = options.orbit ? OrbitRuns(options, params, levels)
                                     : SpectrumRuns(options, params, levels);
    } catch (const EUsage&) {
        throw;
    } catch (...) {
        // Only an orbit's failure is prefixed, with the option and the orbit asked for.
        const std::string what = options.orbit ? "--orbit " + *options.orbit + ": " : "";
        std::fprintf(err, "%s\n", FailureText(what + CurrentFailureMessage()).c_str());
        return kExitRunFailed;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (options.extrapolate)
            Print(out, {{"h", LevelStep(params.h, static_cast<int>(i)), std::nullopt}}, separator);
        Print(out, levels[i], separator);
    }
    if (options.extrapolate) {
        std::fputs("h -> 0\n", out);
        Print(out, extrapolated, separator);
    }
    FlushWritten(out, kStandardOutput);
    return kExitSuccess;
}
