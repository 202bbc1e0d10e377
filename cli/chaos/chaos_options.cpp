// The chaos options on CLI11, beside the run's own.
#include "cli/chaos/chaos_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>
#include <string>

#include "cli/picture_options.h"
#include "cli/usage_error.h"
#include "core/periodic_orbit.h"

namespace {

// Digits alone, as the sides of --plots-size: no sign, blank, point or
// exponent. Read here rather than by CLI11, whose range check writes the
// largest double out in its 309 digits.
std::int32_t TransientSteps(const std::string& text) {
    std::int32_t steps = 0;
    const char* const end = text.data() + text.size();
    // from_chars takes a leading minus and stops at the first character that is no part of the
    // number, so its success alone does not show that the whole text was a count.
    const auto [stop, error] = std::from_chars(text.data(), end, steps);
    // Each test catches what the others let through: "-5" parses to its end but has a character
    // that is no digit, and "2147483648" is all digits but leaves result_out_of_range in error,
    // one past the largest int32.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        error != std::errc() || stop != end) {
        throw EUsage("--transient: '" + text + "' is not a number of steps from 0 to " +
                     std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
    return steps;
}

}  // namespace

// CLI11 keeps references to the fields bound here and fills them while app parses, so the reader
// has to stay alive and in place from here until the parse is over; Read makes sense only after
// that.
TChaosOptionsReader::TChaosOptionsReader(CLI::App& app) : app_(app) {
    app.add_flag("--lyapunov", lyapunov_,
                 "Print the Lyapunov exponents lambda1 >= lambda2 >= lambda3 per unit time and "
                 "the Kaplan-Yorke dimension, one per line after a tab: lambda1, lambda2, "
                 "lambda3, dimension; with --sweep, lambda1 ends each line");
    // Bound to a string, so CLI11 passes the text through unconverted and TransientSteps judges it
    // in Read.
    app.add_option("--transient", transient_,
                   "Steps left out at the start of --lyapunov, --section, --maxima and "
                   "--return-maps (default: the first tenth of the steps)")
        ->type_name("STEPS");
    app.add_option("--lyapunov-trace", lyapunovTrace_,
                   "With --lyapunov: the running estimates and their standard errors as CSV "
                   "step,t,lambda1,lambda2,lambda3,band1,band2,band3 to FILE, 1000 rows at most")
        ->type_name("FILE");
    app.add_option("--section", section_,
                   "The Poincare section z = r - 1, crossed upwards, as CSV step,t,x,y to FILE, "
                   "each point interpolated between its two samples")
        ->type_name("FILE");
    app.add_option("--maxima", maxima_,
                   "The Lorenz map: each local maximum of z against the next, as CSV "
                   "step,t,z,next to FILE")
        ->type_name("FILE");
    app.add_option("--return-maps", returnMaps_,
                   "The section (x across, y up) and the Lorenz map side by side, as a PNG "
                   "(named .png or without an extension)")
        ->type_name("FILE.png");
    app.add_option("--orbit", orbit_,
                   "Instead of the run: the scheme's periodic orbit whose loops spell WORD (L "
                   "about x < 0, R about x > 0) on z = r - 1: period, x, y, z, multipliers, "
                   "closure")
        ->type_name("WORD");
    app.add_flag("--extrapolate", extrapolate_,
                 "With --lyapunov or --orbit, instead of the run: the measure at h, h/2, h/4, "
                 "h/8, then under \"h -> 0\" NAME, VALUE and ERROR extrapolated");
}

// The texts are copied and checked one by one first, then the combinations; the first rule broken
// gives the message. With sweep set, a lone --lyapunov-trace is therefore refused as an option for
// one run, not for the missing --lyapunov.
TChaosOptions TChaosOptionsReader::Read(bool sweep) const {
    // Counting occurrences tells an option given with an empty text from one left out. CLI11
    // throws for a name that app does not know, so each name asked about below, the run's own such
    // as --plots included, must have been added to the same app.
    const auto given = [&](const char* name) { return app_.count(name) > 0; };
    TChaosOptions options;
    options.lyapunov = lyapunov_;
    if (given("--transient"))
        options.transient = TransientSteps(transient_);
    if (given("--lyapunov-trace"))
        options.lyapunovTrace = lyapunovTrace_;
    if (given("--section"))
        options.section = section_;
    if (given("--maxima"))
        options.maxima = maxima_;
    if (given("--return-maps")) {
        // Drawn on a raster only, so far.
        CheckPictureFileName("--return-maps", returnMaps_, {TPictureFormat::kPng});
        options.returnMaps = returnMaps_;
    }
    if (sweep) {
        for (const char* name : {"--lyapunov-trace", "--section", "--maxima", "--return-maps"}) {
            if (given(name))
                throw EUsage(std::string(name) + " is for one run; a sweep takes --lyapunov");
        }
    }
    if (given("--orbit")) {
        // The word is checked while the options are read, so a bad one ends as a usage error
        // naming --orbit before any orbit is sought.
        try {
            CheckOrbitWord(orbit_);
        } catch (const EMeasureError& e) {
            throw EUsage("--orbit: " + e.Message());
        }
        options.orbit = orbit_;
    }
    options.extrapolate = extrapolate_;
    // TChaosOutputs fills the trace only while it measures the spectrum; without --lyapunov its
    // file would be put in place empty.
    if (options.lyapunovTrace && !options.lyapunov)
        throw EUsage("--lyapunov-trace needs --lyapunov");
    if (options.extrapolate && !options.lyapunov && !options.orbit)
        throw EUsage("--extrapolate needs --lyapunov or --orbit");
    // From here on no ordinary run is made, so options that need its samples or its output are
    // refused rather than silently ignored.
    if (options.OwnRuns()) {
        // With both given, the orbit is the one named: --orbit LR --extrapolate --plots blames
        // --orbit.
        const char* own = options.orbit ? "--orbit" : "--extrapolate";
        if (options.orbit && options.lyapunov)
            throw EUsage("--orbit and --lyapunov do not go together: one measure at a time");
        for (const char* name :
             {"--sweep", "--lyapunov-trace", "--section", "--maxima", "--return-maps", "--plots",
              "--trajectory", "--fingerprint", "--detailed"}) {
            if (given(name)) {
                throw EUsage(std::string(name) + " is for the run, which " + own +
                             " makes in its own way");
            }
        }
        // --extrapolate with --lyapunov passes this point and keeps its transient.
        if (options.orbit && options.transient)
            throw EUsage("--transient is for the run's measures; --orbit takes none");
    }
    // Any() leaves out the trace and the orbit, but both are settled above: a trace has --lyapunov
    // beside it, and an orbit with a transient has already thrown. What is caught here is a
    // transient with nothing to measure after it.
    if (options.transient && !options.Any())
        throw EUsage("--transient needs --lyapunov, --section, --maxima or --return-maps");
    return options;
}
