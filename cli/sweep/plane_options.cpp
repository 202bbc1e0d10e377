// The plane's options on CLI11.
#include "cli/sweep/plane_options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <filesystem>

#include "cli/usage_error.h"

// Declares the plane's four options on the CLI11 app and turns what was parsed into TPlaneOptions.
// The constructor binds each option to a field of the reader, so the reader must stay in place,
// unmoved, until parsing is done, and Read comes after that. Read refuses combinations that do not
// fit and fills only the settings that were given, leaving the others at their defaults.
TPlaneOptionsReader::TPlaneOptionsReader(CLI::App& app) : app_(app) {
    app.add_flag("--period", period_,
                 "With two --sweep: each line ends in the period, the count of distinct local "
                 "maxima of z over the second half of the run (0: it settles)");
    app.add_option("--period-tolerance", tolerance_,
                   "With --period: maxima closer than TOL count as one (default: 0.01)")
        ->type_name("TOL");
    app.add_option("--map", map_,
                   "With two --sweep and --lyapunov or --period: the plane as a picture, "
                   "lambda1 or the period of each cell in colour (PNG, SVG or PDF by the name's "
                   "extension)")
        ->type_name("FILE");
    app.add_option("--merge", merge_,
                   "The records (--out) of a plane's shards put together: every tile checked, "
                   "the whole plane's lines on standard output as one process prints them")
        ->type_name("RECORD...")
        ->expected(1, -1);
}

TPlaneOptions TPlaneOptionsReader::Read(bool plane, bool lyapunov) const {
    // Counts uses on the command line, so a --period-tolerance typed with the default's value
    // still counts as given.
    const auto given = [&](const char* name) { return app_.count(name) > 0; };
    TPlaneOptions options;
    if (given("--merge")) {
        // All options of the app are looked at, those added elsewhere too, so a new one is refused
        // beside --merge until it is named here.
        for (const CLI::Option* option : app_.get_options()) {
            const std::string name = option->get_name();
            if (option->count() > 0 && name != "--merge" && name != "--map" &&
                name != "--separator") {
                throw EUsage(name +
                             " does not go with --merge: the records name their plane; it takes "
                             "--map and --separator");
            }
        }
        options.merge = merge_;
    }
    const bool merged = given("--merge");
    for (const char* name : {"--period", "--map"}) {
        if (given(name) && !plane && !merged)
            throw EUsage(std::string(name) + " needs two --sweep: the plane of two parameters");
    }
    if (given("--period-tolerance") && !given("--period"))
        throw EUsage("--period-tolerance needs --period");
    if (given("--period")) {
        if (!std::isfinite(tolerance_) || tolerance_ < 0)
            throw EUsage("--period-tolerance: give a number of 0 or more");
        options.periodTolerance = tolerance_;
    }
    if (given("--map")) {
        if (map_.empty())
            throw EUsage("--map: the file's name is empty");
        // periodTolerance was set just above, so this test must follow it; for a merge the measure
        // is known only from the records' headers, and RunPlaneMerge tests it.
        if (!merged && !lyapunov && !options.periodTolerance)
            throw EUsage("--map needs --lyapunov or --period: the measure it colours");
        // For map.png the extension is .png and substr(1) gives png; without one, substr(1) would
        // throw std::out_of_range, hence the test for empty.
        std::string extension = std::filesystem::path(map_).extension().string();
        const std::optional<TPictureFormat> format =
            extension.empty() ? std::nullopt : PictureFormatNamed(extension.substr(1));
        if (!format)
            throw EUsage("--map: " + map_ + " does not end in .png, .svg or .pdf");
        options.map = map_;
        options.mapFormat = *format;
    }
    return options;
}
