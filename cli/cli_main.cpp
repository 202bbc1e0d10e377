// One run or a sweep, as the options ask, and the exit status: 0 when all
// went well, 1 when a run failed, 2 when the arguments could not be carried
// out.
#include "cli/cli_main.h"

#include <unistd.h>

#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "cli/atomic_file.h"
#include "cli/cli_options.h"
#include "cli/diagram.h"
#include "cli/fingerprint.h"
#include "cli/progress_bar.h"
#include "cli/stream_listing.h"
#include "cli/sweep_pool.h"
#include "cli/sweep_run.h"
#include "cli/trajectory_csv.h"
#include "cli/usage_error.h"
#include "core/exceptions.h"
#include "core/run_params.h"
#include "present/failure_text.h"
#include "present/plot_rows.h"

namespace {

TPictureWriter& Pictures(const TCliPlatform& platform, const char* option) {
    if (!platform.pictures) {
        throw EUsage(std::string(option) + ": this build of vitrell-cli makes no pictures");
    }
    return platform.pictures();
}

// A run's failure as the error box words it, whatever was thrown.
template <class TAction>
std::optional<std::string> Failure(TAction&& action) {
    try {
        action();
    } catch (const EUsage&) {
        throw;
    } catch (...) {
        return FailureText(CurrentFailureMessage());
    }
    return std::nullopt;
}

int RunOnce(const TCliOptions& options, const TCliPlatform& platform, const std::string& separator,
            std::FILE* out, std::FILE* err) {
    const bool csvOut = options.trajectory && *options.trajectory == "-";
    if (csvOut && options.fingerprint) {
        throw EUsage("--trajectory - and --fingerprint cannot both use standard output");
    }
    // Every file is opened before the run, so an unwritable one costs no run.
    std::unique_ptr<TAtomicFile> csv;
    if (options.trajectory && !csvOut)
        csv = std::make_unique<TAtomicFile>(*options.trajectory);
    // The plots at the window's sizes, so that the pictures are the window's;
    // blind where no pictures are asked for.
    std::vector<std::unique_ptr<TSurface>> plots;
    for (const TPlotRow& row : kPlotRows) {
        if (options.plotsDir)
            plots.push_back(
                Pictures(platform, "--plots").MakeSurface(row.size.width, row.size.height));
        else
            plots.push_back(std::make_unique<TBlindSurface>(row.size.width, row.size.height));
    }
    if (options.plotsDir) {
        // Probed now, so an unwritable folder is a usage error before the run.
        TAtomicFile probe(*options.plotsDir + "/" + kPlotRows[0].plotsFile);
    }
    std::vector<TSurface*> surfaces;
    for (const std::unique_ptr<TSurface>& plot : plots)
        surfaces.push_back(plot.get());

    TStreamListing streamListing(out);
    TNullListing nullListing;
    TListing* const listing =
        csvOut ? static_cast<TListing*>(&nullListing) : static_cast<TListing*>(&streamListing);
    const TFixedSeparator fixed(separator);
    const bool detailed = options.detailed;
    std::string fingerprint;
    bool csvWritten = true;
    const std::optional<std::string> failure = Failure([&] {
        TRunSupport support = HandingSamplesTo([&](const TSample* X1, const TSample* X2,
                                                   const TSample* X3, std::int32_t lastStep) {
            if (csvOut || csv) {
                csvWritten = WriteTrajectoryCsv(csv ? csv->Stream() : out, X1, X2, X3, lastStep);
            }
            if (options.fingerprint)
                fingerprint = SamplesFingerprint(X1, X2, X3, lastStep);
        });
        support.detailedSettled = true;
        RunCalculation(
            options.texts, [detailed] { return detailed; }, fixed, *listing, surfaces, support);
    });
    std::fflush(out);
    if (failure) {
        std::fprintf(err, "%s\n", failure->c_str());
        return kExitRunFailed;
    }
    if (!csvWritten) {
        throw EUsage("cannot write " + (csvOut ? std::string("the trajectory to standard output")
                                               : *options.trajectory));
    }
    if (csv)
        csv->Commit();
    if (options.plotsDir) {
        for (std::size_t i = 0; i < kPlotRows.size(); ++i)
            platform.pictures().WritePng(*plots[i],
                                         *options.plotsDir + "/" + kPlotRows[i].plotsFile);
    }
    if (options.fingerprint) {
        std::fprintf(out, "%s\n", fingerprint.c_str());
        std::fflush(out);
    }
    return kExitSuccess;
}

int RunSweepOptions(const TCliOptions& options, const TCliPlatform& platform,
                    const std::string& separator, std::FILE* out, std::FILE* err) {
    std::vector<TSweepValue> values = SweepValues(*options.sweep, separator);
    if (options.shard)
        values = ShardOf(values, *options.shard);
    std::unique_ptr<TSurface> diagram;
    std::unique_ptr<TAtomicFile> probe;
    if (options.diagram) {
        diagram = Pictures(platform, "--diagram").MakeSurface(kDiagramWidth, kDiagramHeight);
        probe = std::make_unique<TAtomicFile>(*options.diagram);
    }
    probe.reset();
    const TFixedSeparator fixed(separator);
    const int jobs = options.jobs > 0 ? options.jobs : std::max(platform.cores, 1);
    std::vector<TDiagramColumn> columns;
    bool anyFailed = false;
    TProgressBar progress(err, isatty(fileno(err)) == 1);
    // Shared by the sweep's workers: a run's arrays serve the next of the
    // same length, whichever worker makes it.
    TKeptArrays kept;
    RunSweep(
        values, jobs,
        [&](const TSweepValue& value) {
            return RunSweepValue(options.texts, options.sweep->name, value, fixed,
                                 diagram != nullptr, kept);
        },
        [&](std::size_t i, TSweepResult&& result) {
            progress.Clear();
            std::fprintf(out, "%s\n", result.line.c_str());
            std::fflush(out);
            if (result.failed) {
                anyFailed = true;
                std::fprintf(err, "%s=%s\n", options.sweep->name.c_str(), result.line.c_str());
            }
            if (diagram) {
                TDiagramColumn column;
                column.value = ConvertReal(values[i].text, separator);
                column.text = values[i].text;
                column.maxima = std::move(result.maxima);
                columns.push_back(std::move(column));
            }
        },
        [&](std::size_t done, std::size_t total) { progress.Show(done, total); });
    progress.Clear();
    if (diagram) {
        DrawDiagram(columns, options.sweep->name, separator, *diagram);
        platform.pictures().WritePng(*diagram, *options.diagram);
    }
    return anyFailed ? kExitRunFailed : kExitSuccess;
}

}  // namespace

int CliMain(const std::vector<std::string>& args, const TCliPlatform& platform, std::FILE* out,
            std::FILE* err) {
    try {
        const TCliOptions options = ParseCliOptions(args);
        if (options.message) {
            std::fputs(options.message->c_str(), out);
            std::fflush(out);
            return kExitSuccess;
        }
        const std::string separator =
            options.separator ? *options.separator
                              : (platform.localeSeparator ? platform.localeSeparator() : ".");
        if (options.sweep)
            return RunSweepOptions(options, platform, separator, out, err);
        return RunOnce(options, platform, separator, out, err);
    } catch (const Exception& e) {
        std::fflush(out);
        std::fprintf(err, "vitrell-cli: %s\n", e.Message().c_str());
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        std::fflush(out);
        std::fprintf(err, "%s\n", FailureText(CurrentFailureMessage()).c_str());
        return kExitRunFailed;
    }
}
