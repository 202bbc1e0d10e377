// The options of vitrell-cli. Each edit of the window is one option taking
// its text as typed, so the run parses it as the window would.
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chaos/chaos_options.h"
#include "cli/decimal_separator.h"
#include "cli/picture_options.h"
#include "cli/sweep/plane_options.h"
#include "cli/usage_error.h"
#include "run/start_texts.h"
#include "vitrell_version.h"

namespace {

// Turns the command line into a TCliOptions, or into a message for help and version, and throws
// EUsage for arguments that do not fit together. ParseCliOptions registers the options, has
// ArgumentsForCli11 rewrite the arguments, lets CLI11 fill plain strings, and only then checks and
// converts them. The decimal separator must be settled before the texts not given are filled in,
// because CommandLineStartTexts writes them with it. The sweep requests come before the checks on
// which options go together, since those depend on whether there is no sweep, one parameter or a
// plane.
std::string VersionText() {
    return std::string("vitrell-cli ") + kVitrellVersion;
}

// An option that sets one of the run's texts.
struct TTextOption {
    const char* name;
    // A pointer to member, so that one table serves both the texts being filled and the separate
    // set of defaults.
    std::string TRunTexts::*text;
    const char* description;
};

// The arguments as app.parse takes them. CLI11 reads "--NAME=" as "--NAME"
// with the next argument for its text; it is the empty text, as "--NAME ''"
// is. An argument that is an option's text is left as it is.
std::vector<std::string> ArgumentsForCli11(const CLI::App& app,
                                           const std::vector<std::string>& args) {
    std::vector<std::string> split;
    // True when the argument at hand is the text of the option before it. In "--x0 --r=" the
    // second argument is x0's text and is passed on whole, not split as an option.
    bool isText = false;
    for (const std::string& arg : args) {
        const std::size_t equals = arg.find('=');
        // Without "=", substr takes the whole argument. A name CLI11 does not know gives null here
        // and goes through unchanged, for the parse to report.
        const CLI::Option* option = !isText && arg.starts_with("--")
                                        ? app.get_option_no_throw(arg.substr(0, equals))
                                        : nullptr;
        const bool takesText = option != nullptr && option->get_items_expected_max() > 0;
        // Splits only when the first "=" is the last character: "--q=" becomes "--q" and an empty
        // text, while "--out=a=" stays whole. An empty argument has no option, so takesText is
        // false and the wrapped size() - 1 does no harm.
        if (takesText && equals == arg.size() - 1) {
            split.push_back(arg.substr(0, equals));
            split.emplace_back();
        } else {
            split.push_back(arg);
        }
        // An option written with "=" already has its text, and a flag takes none, so neither
        // claims the next argument.
        isText = takesText && equals == std::string::npos;
    }
    // CLI11 reads its vector from the back.
    return {split.rbegin(), split.rend()};
}

}  // namespace

// The window's start texts, written with the separator the command line reads
// them with instead of the window's ','.
TRunTexts CommandLineStartTexts(std::string_view separator) {
    TRunTexts texts = StartTexts();
    for (std::string* text :
         {&texts.steps, &texts.q, &texts.r, &texts.b, &texts.h, &texts.x0, &texts.y0, &texts.z0}) {
        // The search resumes after the text just written. With "," as the separator, a search from
        // the same place would find the same comma again and never end. With ".", "0,01" becomes
        // "0.01".
        for (std::size_t at = 0; (at = text->find(',', at)) != std::string::npos;
             at += separator.size()) {
            text->replace(at, 1, separator);
        }
    }
    return texts;
}

// The locale's separator is asked for only when it is needed: when --separator is not given, or
// when help is shown and the one given is unusable.
TCliOptions ParseCliOptions(const std::vector<std::string>& args,
                            const std::function<std::string()>& localeSeparator) {
    TCliOptions options;
    CLI::App app{
        "Runs the Lorenz equations as the Vitrell window does, without the window: "
        "the listing on standard output, the plots, the trajectory and a fingerprint "
        "in files, sweeps over one parameter.",
        "vitrell-cli"};
    app.footer(
        "A text not given is the window's start text, its decimal separator written as the one "
        "in force (--separator, else the locale's), as shown after =.");
    app.set_version_flag("--version", VersionText());
    const TTextOption textOptions[] = {
        {"--steps", &TRunTexts::steps, "Number of steps, as typed in the window"},
        {"--q", &TRunTexts::q, "Coefficient q of dx/dt = q(y - x)"},
        {"--r", &TRunTexts::r, "Coefficient r of dy/dt = rx - y - xz"},
        {"--b", &TRunTexts::b, "Coefficient b of dz/dt = xy - bz"},
        {"--h", &TRunTexts::h, "Integration step"},
        {"--x0", &TRunTexts::x0, "Start value of x"},
        {"--y0", &TRunTexts::y0, "Start value of y"},
        {"--z0", &TRunTexts::z0, "Start value of z"},
    };
    TRunTexts& t = options.texts;
    // Filled in the order of textOptions; the loops below use one index for both.
    std::vector<CLI::Option*> added;
    std::transform(std::begin(textOptions), std::end(textOptions), std::back_inserter(added),
                   [&](const TTextOption& option) {
                       return app.add_option(option.name, t.*option.text, option.description);
                   });
    app.add_flag("--detailed", options.detailed, "Every step in the listing");
    std::string separator;
    app.add_option("--separator", separator,
                   "Decimal separator: one punctuation mark or symbol that is no sign, dash or "
                   "':', such as . or , (default: the locale's)");
    // Raw texts as CLI11 stores them; they reach options only after the checks that follow the
    // parse.
    std::string plots, trajectory, diagram, shard, out, plotsSize, format, view3d;
    app.add_option("--plots", plots, "Write time.png, xy.png, zy.png into DIR, made when missing")
        ->type_name("DIR");
    app.add_option("--plots-size", plotsSize,
                   "With --plots: every picture WIDTHxHEIGHT pixels, 1 to 8000 a side (default: "
                   "the window's sizes, 800x600 for the 3D view)")
        ->type_name("WxH");
    app.add_option("--format", format,
                   "With --plots: png, or svg or pdf as vectors; the files' extension follows")
        ->type_name("png|svg|pdf");
    app.add_option("--view3d", view3d,
                   "With --plots: also xyz.png, the 3D view of x, y, z turned AZ degrees about "
                   "the z axis and seen EL degrees from above")
        ->type_name("AZ,EL");
    app.add_option("--trajectory", trajectory,
                   "Write every sample as CSV step,t,x,y,z to FILE (- for standard output)")
        ->type_name("FILE");
    app.add_flag("--fingerprint", options.fingerprint,
                 "Print the SHA-256 of the samples (t, x, y, z of each step as little-endian "
                 "IEEE-754 doubles); with --sweep, each value's or cell's after its z");
    // Collects the texts in the order given. Each --sweep takes exactly one, so a second parameter
    // needs the option again.
    std::vector<std::string> sweeps;
    app.add_option("--sweep", sweeps,
                   "One run per value of a parameter: NAME=FROM:TO:STEP; given twice, one run "
                   "per cell of the plane of two parameters, the first across, the second up")
        ->type_name("NAME=FROM:TO:STEP")
        ->allow_extra_args(false);
    app.add_option("--jobs", options.jobs, "Runs of a sweep at once (default: one per core)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--shard", shard, "Only the K-th of N interleaved slices of the sweep")
        ->type_name("K/N");
    app.add_option("--diagram", diagram,
                   "With --sweep: the maxima of z over the second half of each run, as a PNG "
                   "(named .png or without an extension); with --lyapunov, lambda1 below them")
        ->type_name("FILE.png");
    app.add_option("--out", out,
                   "With --sweep: append each value's line to FILE as soon as it is done, after a "
                   "header naming the sweep; when FILE holds lines of the same sweep, run only "
                   "the values it lacks. Standard output still gets the whole sweep in value "
                   "order")
        ->type_name("FILE");
    // Both readers are built before the parse and read after it. The options they look after, such
    // as --lyapunov, must be registered by then, since app.count throws for a name the app does
    // not have.
    const TChaosOptionsReader chaos(app);
    const TPlaneOptionsReader plane(app);

    // Counts occurrences instead of testing the string, so an option given an empty text still
    // counts as given and can be refused by name.
    const auto given = [&](const char* name) { return app.count(name) > 0; };

    std::vector<std::string> reversed = ArgumentsForCli11(app, args);
    // CLI11 signals help and version by exceptions derived from ParseError, so their handlers must
    // stand before the general one, or a request for help would end as a usage error.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Help does not fail over a bad --separator; it shows the defaults with the locale's
        // instead.
        const std::string shown =
            given("--separator") && !SeparatorProblem(separator) ? separator : localeSeparator();
        const TRunTexts defaults = CommandLineStartTexts(shown);
        // Changes only the default shown in the help, not the texts themselves.
        for (std::size_t i = 0; i < added.size(); ++i)
            added[i]->default_str(defaults.*textOptions[i].text);
        options.message = app.help();
        return options;
    } catch (const CLI::CallForVersion&) {
        options.message = VersionText() + "\n";
        return options;
    } catch (const CLI::ParseError& e) {
        throw EUsage(e.what());
    }

    if (given("--separator")) {
        if (const std::optional<std::string> problem = SeparatorProblem(separator))
            throw EUsage(*problem);
    }
    options.separator = given("--separator") ? separator : localeSeparator();
    const TRunTexts defaults = CommandLineStartTexts(options.separator);
    // Only a text that was not given gets its default. One given as empty, as by "--q=", stays
    // empty for the run to judge.
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (added[i]->count() == 0)
            t.*textOptions[i].text = defaults.*textOptions[i].text;
    }
    // An empty name would put the files in the current folder or in "/".
    const auto path = [&](const char* name, const std::string& text, const char* what) {
        if (text.empty())
            throw EUsage(std::string(name) + ": the " + what + "'s name is empty");
        return text;
    };
    if (given("--plots"))
        options.plotsDir = path("--plots", plots, "folder");
    // Comes before these texts are parsed, so a missing --plots is reported ahead of a malformed
    // size, format or turn.
    for (const char* name : {"--plots-size", "--format", "--view3d"}) {
        if (given(name) && !given("--plots"))
            throw EUsage(std::string(name) + " needs --plots");
    }
    if (given("--plots-size"))
        options.plotsSize = ParsePlotsSize(plotsSize);
    if (given("--format"))
        options.plotsFormat = ParsePictureFormat(format);
    if (given("--view3d"))
        options.view3d = ParseView3dTurn(view3d);
    // Drawn on a raster only, so far.
    if (given("--diagram"))
        CheckPictureFileName("--diagram", diagram, {TPictureFormat::kPng});
    if (given("--trajectory"))
        options.trajectory = path("--trajectory", trajectory, "file");
    if (given("--diagram"))
        options.diagram = path("--diagram", diagram, "file");
    if (given("--out"))
        options.out = path("--out", out, "file");
    if (sweeps.size() > 2)
        throw EUsage("--sweep: given " + std::to_string(sweeps.size()) +
                     " times; a sweep takes one parameter, a plane two");
    // The first request is set for a plane as well, so options.sweep means any sweep and
    // options.sweepUp tells a plane from a single parameter.
    if (!sweeps.empty())
        options.sweep = ParseSweepRequest(sweeps[0]);
    if (sweeps.size() == 2)
        options.sweepUp = ParseSweepRequest(sweeps[1]);
    // Needs sweepUp settled, so it cannot move above the parsing of the second request.
    options.plane = plane.Read(options.sweepUp.has_value(), given("--lyapunov"));
    if (given("--shard"))
        options.shard = ParseShard(shard);
    if (!options.sweep) {
        for (const char* name : {"--jobs", "--shard", "--diagram", "--out"}) {
            if (given(name))
                throw EUsage(std::string(name) + " needs --sweep");
        }
    } else {
        // A sweep's values, and a plane's cells, give their fingerprints
        // when asked.
        for (const char* name : {"--detailed", "--plots", "--trajectory"}) {
            if (given(name)) {
                throw EUsage(std::string(name) +
                             " is for one run; a sweep prints one line per value");
            }
        }
        if (options.diagram && options.sweepUp)
            throw EUsage("--diagram is for a sweep of one parameter; a plane draws --map");
        // The diagram needs each value's maxima, which the record does not keep.
        if (options.diagram && options.out)
            throw EUsage(
                "--diagram and --out do not go together: a resumed sweep has no maxima "
                "of the values it does not run");
    }
    options.chaos = chaos.Read(options.sweep.has_value());
    return options;
}
