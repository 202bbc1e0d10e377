// vitrell-cli over arbitrary argument lists: each ends with a status of 0, 1
// or 2 and its words on the two streams, never a crash, a hang or an escaped
// exception. Lists that would run long (large counts, many sweep values) or
// write files are parsed only.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "cli/cli_options.h"
#include "cli/sweep/sweep_values.h"
#include "cli/usage_error.h"
#include "core/exceptions.h"
#include "core/run_params.h"

namespace {

bool SmallCount(const std::string& text, const std::string& separator) {
    try {
        const std::int32_t steps = ConvertStepCount(text, separator);
        return steps >= -10 && steps <= 600;
    } catch (const Exception&) {
        return true;  // fails the same way inside the run
    }
}

// Whether running the parsed options stays small and writes no file.
bool QuickToRun(const TCliOptions& options) {
    if (options.plotsDir || options.diagram || (options.trajectory && *options.trajectory != "-"))
        return false;
    const std::string& separator = options.separator;
    if (!SmallCount(options.texts.steps, separator))
        return false;
    if (options.sweep) {
        if (options.sweep->name == "steps" || options.jobs > 4)
            return false;
        try {
            return SweepValues(*options.sweep, separator).size() <= 4;
        } catch (const EUsage&) {
            return true;  // the same usage error inside CliMain
        }
    }
    return true;
}

}  // namespace

// The input is the argument list, each argument ended by a NUL byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() <= 24; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    try {
        if (!QuickToRun(ParseCliOptions(args, [] { return std::string(","); })))
            return 0;
    } catch (const EUsage&) {
        // Fall through: CliMain must report the same error as a usage error.
    }
    TCliPlatform platform;
    platform.localeSeparator = [] { return std::string(","); };
    std::FILE* null = std::fopen("/dev/null", "w");
    const int status = CliMain(args, platform, null, null);
    std::fclose(null);
    if (status != kExitSuccess && status != kExitRunFailed && status != kExitUsage)
        std::abort();
    return 0;
}
