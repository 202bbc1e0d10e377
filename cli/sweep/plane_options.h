// The options of a sweep over two parameters, beside the sweep's own: the
// period, the map, and the merge of shards' records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "present/raster/picture_format.h"

namespace CLI {
class App;
}

// Maxima of z closer than this count as one: enough for the few hundredths
// by which a cycle's maxima differ from turn to turn between samples at the
// default steps, far below the gaps between a period-2 cycle's maxima.
inline constexpr double kDefaultPeriodTolerance = 0.01;

struct TPlaneOptions {
    std::optional<double> periodTolerance;            // with --period
    std::optional<std::string> map;                   // --map FILE
    TPictureFormat mapFormat = TPictureFormat::kPng;  // from FILE's extension
    std::vector<std::string> merge;                   // --merge's records
};

// Adds the options to app and reads them once it has parsed.
class TPlaneOptionsReader {
public:
    explicit TPlaneOptionsReader(CLI::App& app);
    // EUsage for options that do not go together: --period and --map need a
    // plane (plane), --map --lyapunov or --period and a name ending in .png,
    // .svg or .pdf; --merge takes --map and --separator alone. lyapunov says
    // whether --lyapunov was given.
    TPlaneOptions Read(bool plane, bool lyapunov) const;

private:
    CLI::App& app_;
    bool period_ = false;
    double tolerance_ = kDefaultPeriodTolerance;
    std::string map_;
    std::vector<std::string> merge_;
};
