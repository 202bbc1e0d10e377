// The options that measure a run's chaos: the Lyapunov spectrum, its
// transient, the Poincare section and the Lorenz map.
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
    bool Any() const { return lyapunov || section || maxima || returnMaps; }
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
};
