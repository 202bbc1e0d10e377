// The options of vitrell-cli. Each edit of the window is one option taking
// its text as typed, so the run parses it as the window would.
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>

#include "cli/usage_error.h"
#include "run/start_texts.h"
#include "vitrell_version.h"

namespace {

std::string VersionText() {
    return std::string("vitrell-cli ") + kVitrellVersion;
}

// One character: one UTF-8 code point, as the window's separator is.
bool OneCharacter(const std::string& text) {
    if (text.empty())
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC0 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 0;
    if (length != text.size())
        return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
}

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
    TCliOptions options;
    options.texts = StartTexts();
    CLI::App app{
        "Runs the Lorenz equations as the Vitrell window does, without the window: "
        "the listing on standard output, the plots, the trajectory and a fingerprint "
        "in files, sweeps over one parameter.",
        "vitrell-cli"};
    app.set_version_flag("--version", VersionText());
    TRunTexts& t = options.texts;
    app.add_option("--steps", t.steps, "Number of steps, as typed in the window")
        ->default_str(t.steps);
    app.add_option("--q", t.q, "Coefficient q of dx/dt = q(y - x)")->default_str(t.q);
    app.add_option("--r", t.r, "Coefficient r of dy/dt = rx - y - xz")->default_str(t.r);
    app.add_option("--b", t.b, "Coefficient b of dz/dt = xy - bz")->default_str(t.b);
    app.add_option("--h", t.h, "Integration step")->default_str(t.h);
    app.add_option("--x0", t.x0, "Start value of x")->default_str(t.x0);
    app.add_option("--y0", t.y0, "Start value of y")->default_str(t.y0);
    app.add_option("--z0", t.z0, "Start value of z")->default_str(t.z0);
    app.add_flag("--detailed", options.detailed, "Every step in the listing");
    std::string separator;
    app.add_option("--separator", separator,
                   "Decimal separator, one character (default: the locale's)");
    std::string plots, trajectory, diagram, sweep, shard;
    app.add_option("--plots", plots, "Write time.png, xy.png, zy.png into DIR")->type_name("DIR");
    app.add_option("--trajectory", trajectory,
                   "Write every sample as CSV step,t,x,y,z to FILE (- for standard output)")
        ->type_name("FILE");
    app.add_flag("--fingerprint", options.fingerprint,
                 "Print the SHA-256 of the samples (t, x, y, z of each step as little-endian "
                 "IEEE-754 doubles)");
    app.add_option("--sweep", sweep, "One run per value of a parameter: NAME=FROM:TO:STEP")
        ->type_name("NAME=FROM:TO:STEP");
    app.add_option("--jobs", options.jobs, "Runs of a sweep at once (default: one per core)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--shard", shard, "Only the K-th of N interleaved slices of the sweep")
        ->type_name("K/N");
    app.add_option("--diagram", diagram,
                   "With --sweep: the maxima of z over the second half of each run, as a PNG")
        ->type_name("FILE.png");

    // CLI11 reads its vector from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        options.message = app.help();
        return options;
    } catch (const CLI::CallForVersion&) {
        options.message = VersionText() + "\n";
        return options;
    } catch (const CLI::ParseError& e) {
        throw EUsage(e.what());
    }

    const auto given = [&](const char* name) { return app.count(name) > 0; };
    if (given("--separator")) {
        if (!OneCharacter(separator))
            throw EUsage("--separator: '" + separator + "' is not one character");
        options.separator = separator;
    }
    if (given("--plots"))
        options.plotsDir = plots;
    if (given("--trajectory"))
        options.trajectory = trajectory;
    if (given("--diagram"))
        options.diagram = diagram;
    if (given("--sweep"))
        options.sweep = ParseSweepRequest(sweep);
    if (given("--shard"))
        options.shard = ParseShard(shard);
    if (!options.sweep) {
        for (const char* name : {"--jobs", "--shard", "--diagram"}) {
            if (given(name))
                throw EUsage(std::string(name) + " needs --sweep");
        }
    } else {
        for (const char* name : {"--detailed", "--plots", "--trajectory", "--fingerprint"}) {
            if (given(name)) {
                throw EUsage(std::string(name) +
                             " is for one run; a sweep prints each value's fingerprint");
            }
        }
    }
    return options;
}
