// One run or a sweep, as the options ask, and the exit status: 0 when all
// went well, 1 when a run failed, 2 when the arguments could not be carried
// out.
#include "cli/cli_main.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "cli/atomic_file.h"
#include "cli/chaos_outputs.h"
#include "cli/cli_options.h"
#include "cli/diagram.h"
#include "cli/failure_tally.h"
#include "cli/failure_text.h"
#include "cli/fingerprint.h"
#include "cli/made_folder.h"
#include "cli/parameter_texts.h"
#include "cli/progress_bar.h"
#include "cli/stream_listing.h"
#include "cli/sweep_pool.h"
#include "cli/sweep_run.h"
#include "cli/trajectory_csv.h"
#include "cli/usage_error.h"
#include "cli/window_plots.h"
#include "cli/write_failure.h"
#include "core/exceptions.h"
#include "core/run_params.h"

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
    } catch (const Exception& e) {
        return FailureText(e.Message());
    } catch (const std::bad_alloc&) {
        return FailureText("Out of memory");
    } catch (const std::exception& e) {
        return FailureText(e.what());
    }
    return std::nullopt;
}

int RunOnce(const TCliOptions& options, const TCliPlatform& platform, const std::string& separator,
            std::FILE* out, std::FILE* err) {
    const bool csvOut = options.trajectory && *options.trajectory == "-";
    if (csvOut && options.fingerprint) {
        throw EUsage("--trajectory - and --fingerprint cannot both use standard output");
    }
    if (csvOut && options.chaos.lyapunov)
        throw EUsage("--trajectory - and --lyapunov cannot both use standard output");
    // A text the run cannot read is named by its option, before any file.
    CheckRunTexts(options.texts, "", separator);
    // Every file is opened before the run, so an unwritable one costs no run.
    std::unique_ptr<TAtomicFile> csv;
    if (options.trajectory && !csvOut)
        csv = std::make_unique<TAtomicFile>(*options.trajectory);
    std::unique_ptr<TSurface> plots[3];
    // Made once the arguments before it are known good; it goes again, after
    // the files' temporary ones, when the run fails.
    std::optional<TMadeFolder> plotsFolder;
    std::unique_ptr<TAtomicFile> plotFiles[3];
    const TPlotSize sizes[3] = {kTimePlotSize, kXyPlotSize, kZyPlotSize};
    if (options.plotsDir) {
        const char* names[3] = {"time.png", "xy.png", "zy.png"};
        TPictureWriter& pictures = Pictures(platform, "--plots");
        plotsFolder.emplace("--plots", *options.plotsDir);
        for (int i = 0; i < 3; ++i) {
            plots[i] = pictures.MakeSurface(sizes[i].width, sizes[i].height);
            plotFiles[i] = std::make_unique<TAtomicFile>(
                (std::filesystem::path(*options.plotsDir) / names[i]).string());
        }
    }
    TChaosOutputs chaos(options.chaos, options.texts, separator,
                        options.chaos.returnMaps ? &Pictures(platform, "--return-maps") : nullptr);
    TBlindSurface blind[3] = {{sizes[0].width, sizes[0].height},
                              {sizes[1].width, sizes[1].height},
                              {sizes[2].width, sizes[2].height}};
    TSurface* surfaces[3];
    for (int i = 0; i < 3; ++i)
        surfaces[i] = plots[i] ? plots[i].get() : static_cast<TSurface*>(&blind[i]);

    TStreamListing streamListing(out);
    TNullListing nullListing;
    TListing* const listing =
        csvOut ? static_cast<TListing*>(&nullListing) : static_cast<TListing*>(&streamListing);
    const TFixedSeparator fixed(separator);
    const bool detailed = options.detailed;
    std::string fingerprint;
    const std::optional<std::string> failure = Failure([&] {
        TRunSupport support = HandingSamplesTo(
            [&](const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep) {
                // The listing is complete by now and goes out first, also where
                // the trajectory's file is standard output's by another name.
                FlushWritten(out, kStandardOutput);
                if ((csvOut || csv) &&
                    !WriteTrajectoryCsv(csv ? csv->Stream() : out, X1, X2, X3, lastStep)) {
                    throw WriteFailure(csv ? csv->Path() : kStandardOutput, errno);
                }
                if (options.fingerprint)
                    fingerprint = SamplesFingerprint(X1, X2, X3, lastStep);
                chaos.Measure(X1, X2, X3, lastStep);
            });
        support.detailedSettled = true;
        RunCalculation(
            options.texts, [detailed] { return detailed; }, fixed, *listing, *surfaces[0],
            *surfaces[1], *surfaces[2], support);
    });
    // Out before the failure's message, which follows them on a terminal.
    const int listError = FlushError(out);
    if (failure)
        std::fprintf(err, "%s\n", failure->c_str());
    // Lines lost before a failure make it a write failure as well, and files
    // are replaced only when the listing is out whole.
    if (listError != 0)
        throw WriteFailure(kStandardOutput, listError);
    if (failure)
        return kExitRunFailed;
    // The run's files are replaced together or not at all: every one is
    // written and closed before the first rename, and a failure on the way
    // drops all the temporary files.
    std::vector<TAtomicFile*> files;
    if (csv)
        files.push_back(csv.get());
    if (options.plotsDir) {
        for (int i = 0; i < 3; ++i) {
            platform.pictures().WritePng(*plots[i], *plotFiles[i]);
            files.push_back(plotFiles[i].get());
        }
    }
    chaos.AddFiles(files);
    for (TAtomicFile* file : files)
        file->Close();
    for (TAtomicFile* file : files)
        file->Commit();
    if (options.fingerprint) {
        std::fprintf(out, "%s\n", fingerprint.c_str());
        FlushWritten(out, kStandardOutput);
    }
    chaos.PrintSpectrum(out);
    return kExitSuccess;
}

int RunSweepOptions(const TCliOptions& options, const TCliPlatform& platform,
                    const std::string& separator, std::FILE* out, std::FILE* err) {
    std::vector<TSweepValue> values = SweepValues(*options.sweep, separator);
    // A text no value's run could read fails once, before any run.
    CheckRunTexts(options.texts, options.sweep->name, separator);
    if (options.shard)
        values = ShardOf(values, *options.shard);
    std::unique_ptr<TSurface> diagram;
    // Opened before the runs, so an unwritable file costs none.
    std::unique_ptr<TAtomicFile> diagramFile;
    if (options.diagram) {
        diagram = Pictures(platform, "--diagram")
                      .MakeSurface(kDiagramWidth, DiagramHeight(options.chaos.lyapunov));
        diagramFile = std::make_unique<TAtomicFile>(*options.diagram);
    }
    if (options.sweep->name != "steps")
        CheckTransientBeforeRun(options.chaos, options.texts, separator);
    const TFixedSeparator fixed(separator);
    const int jobs = options.jobs > 0 ? options.jobs : std::max(platform.cores, 1);
    std::vector<TDiagramColumn> columns;
    TFailureTally failures;
    // Once a line cannot be written, the runs left are skipped: nobody would
    // read their lines.
    std::atomic<bool> outFailed{false};
    int outError = 0;
    TProgressBar progress(err, isatty(fileno(err)) == 1);
    RunSweep(
        values, jobs,
        [&](const TSweepValue& value) {
            if (outFailed)
                return TSweepResult{};
            return RunSweepValue(options.texts, options.sweep->name, value, fixed,
                                 diagram != nullptr,
                                 options.chaos.lyapunov ? &options.chaos : nullptr);
        },
        [&](std::size_t i, TSweepResult&& result) {
            progress.Clear();
            if (outFailed)
                return;
            errno = 0;
            if (std::fprintf(out, "%s\n", result.line.c_str()) < 0 || std::fflush(out) != 0) {
                outError = errno;
                outFailed = true;
                return;
            }
            // A failed value's line is its text, a tab and the failure.
            const std::string failure =
                result.failed ? result.line.substr(result.line.find('\t') + 1) : "";
            if (result.failed) {
                failures.Add(failure);
                std::fprintf(err, "%s=%s\n", options.sweep->name.c_str(), result.line.c_str());
            }
            if (diagram) {
                TDiagramColumn column;
                column.value = ConvertReal(values[i].text, separator);
                column.text = values[i].text;
                column.maxima = std::move(result.maxima);
                column.failure = failure;
                column.lambda1 = result.lambda1;
                columns.push_back(std::move(column));
            }
        },
        [&](std::size_t done, std::size_t total) { progress.Show(done, total); });
    progress.Clear();
    if (outFailed)
        throw WriteFailure(kStandardOutput, outError);
    if (diagram) {
        DrawDiagram(columns, options.sweep->name, separator, *diagram, options.chaos.lyapunov);
        platform.pictures().WritePng(*diagram, *diagramFile);
        diagramFile->Commit();
    }
    std::fputs(failures.Summary(options.sweep->name, values.size()).c_str(), err);
    return failures.Failed() > 0 ? kExitRunFailed : kExitSuccess;
}

}  // namespace

int CliMain(const std::vector<std::string>& args, const TCliPlatform& platform, std::FILE* out,
            std::FILE* err) {
    try {
        const TCliOptions options = ParseCliOptions(args, [&] {
            return platform.localeSeparator ? platform.localeSeparator() : std::string(".");
        });
        if (options.message) {
            std::fputs(options.message->c_str(), out);
            FlushWritten(out, kStandardOutput);
            return kExitSuccess;
        }
        const std::string& separator = options.separator;
        if (options.sweep)
            return RunSweepOptions(options, platform, separator, out, err);
        return RunOnce(options, platform, separator, out, err);
    } catch (const Exception& e) {
        std::fflush(out);
        std::fprintf(err, "vitrell-cli: %s\n", e.Message().c_str());
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        std::fflush(out);
        std::fprintf(err, "%s\n", FailureText("Out of memory").c_str());
        return kExitRunFailed;
    }
}
