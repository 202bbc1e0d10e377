// What one command line asks for, read from the argument list by CLI11.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chaos/chaos_options.h"
#include "cli/sweep/plane_options.h"
#include "cli/sweep/sweep_values.h"
#include "present/explorer/view3d_projection.h"
#include "present/plots/plot_rows.h"
#include "present/raster/picture_format.h"
#include "run/run_calculation.h"

struct TCliOptions {
    TRunTexts texts;  // CommandLineStartTexts(separator)'s unless given
    bool detailed = false;
    std::string separator;  // the locale's when not given
    std::optional<std::string> plotsDir;
    // With --plots: every picture at this size instead of its own (--plots-size),
    // in this format (--format), and the 3D view at this turn (--view3d).
    std::optional<TPlotSize> plotsSize;
    TPictureFormat plotsFormat = TPictureFormat::kPng;
    std::optional<TView3dTurn> view3d;
    std::optional<std::string> trajectory;  // a path, or "-" for standard output
    bool fingerprint = false;
    std::optional<TSweepRequest> sweep;
    // A second --sweep: the plane of the two, this one up, the first across.
    std::optional<TSweepRequest> sweepUp;
    TPlaneOptions plane;
    int jobs = 0;  // 0: one per core
    std::optional<TShard> shard;
    std::optional<std::string> diagram;
    std::optional<std::string> out;  // the sweep's resumable record
    TChaosOptions chaos;
    // --help or --version: the text to print instead of running.
    std::optional<std::string> message;
};

// The window's start texts, its decimal separator written as separator, so
// that they read in any locale.
TRunTexts CommandLineStartTexts(std::string_view separator);

// Reads args (without the program name); localeSeparator is asked only when
// --separator is not given. EUsage with CLI11's own words, or ours, for
// anything it cannot take: an unknown option, a missing value, a malformed
// sweep or shard, a separator that is not one printable character outside a
// number's text, an empty file name, options that do not go together.
TCliOptions ParseCliOptions(const std::vector<std::string>& args,
                            const std::function<std::string()>& localeSeparator);
