// The options that measure a run's chaos: the Lyapunov spectrum, its
// transient, the Poincare section and the Lorenz map; and the periodic orbits
// and the extrapolation to h -> 0, which make runs of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

struct TChaosOptions {
    bool lyapunov = false;
    std::optional<std::int32_t> transient;     // steps; the first tenth when not given
    std::optional<std::string> lyapunovTrace;  // CSV of the running estimates
    std::optional<std::string> section;        // CSV
    std::optional<std::string> maxima;         // CSV
    std::optional<std::string> returnMaps;     // PNG of the section and the Lorenz map
    std::optional<std::string> orbit;          // the word of the periodic orbit
    bool extrapolate = false;                  // at h, h/2, h/4, h/8 and to h -> 0
    bool Any() const { return lyapunov || section || maxima || returnMaps; }
    // In place of the run: the orbit, or the spectrum extrapolated.
    bool OwnRuns() const { return orbit.has_value() || extrapolate; }
};

// Adds the options to app and reads them once it has parsed.
class TChaosOptionsReader {
public:
    explicit TChaosOptionsReader(CLI::App& app);
    // EUsage for options that do not go together; a sweep takes only
    // --lyapunov and --transient.
    TChaosOptions Read(bool sweep) const;

private:
    CLI::App& app_;
    bool lyapunov_ = false;
    std::string transient_, lyapunovTrace_, section_, maxima_, returnMaps_;
    std::string orbit_;
    bool extrapolate_ = false;
};
