// One run or a sweep, as the options ask, and the exit status: 0 when all
// went well, 1 when a run failed, 2 when the arguments could not be carried
// out.
#include "cli/cli_main.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "cli/chaos/chaos_outputs.h"
#include "cli/chaos/orbit_output.h"
#include "cli/cli_options.h"
#include "cli/files/atomic_file.h"
#include "cli/files/made_folder.h"
#include "cli/files/write_failure.h"
#include "cli/fingerprint.h"
#include "cli/parameter_texts.h"
#include "cli/picture_options.h"
#include "cli/stream_listing.h"
#include "cli/sweep/plane_sweep.h"
#include "cli/sweep/value_sweep.h"
#include "cli/usage_error.h"
#include "core/exceptions.h"
#include "core/run_params.h"
#include "present/explorer/view3d.h"
#include "present/listing/failure_text.h"
#include "present/listing/null_listing.h"
#include "present/listing/trajectory_csv.h"
#include "present/plots/plot_rows.h"
#include "present/plots/plots.h"
#include "present/raster/blind_surface.h"

TPictureWriter& Pictures(const TCliPlatform& platform, const char* option) {
    if (!platform.pictures) {
        throw EUsage(std::string(option) + ": this build of vitrell-cli makes no pictures");
    }
    return platform.pictures();
}

namespace {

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

// The pictures drawn from a good run's samples into their files: the plots
// when they are vectors, and the 3D view.
void WriteSamplePictures(const TCliOptions& options, const TCliPlatform& platform,
                         const TRunResult& result,
                         const std::vector<std::unique_ptr<TAtomicFile>>& plotFiles,
                         TAtomicFile* view3dFile) {
    if (!options.plotsDir)
        return;
    const TPlotSamples samples = result.Samples();
    TPictureWriter& pictures = platform.pictures();
    if (options.plotsFormat != TPictureFormat::kPng) {
        // Scaled by the extremes the run's own plots were.
        for (std::size_t i = 0; i < kPlotRows.size(); ++i) {
            const TPlotRow& row = kPlotRows[i];
            const TPlotSize size = options.plotsSize.value_or(row.size);
            pictures.WritePicture(
                options.plotsFormat, size.width, size.height,
                [&](TSurface& surface) { DrawPlot(row, samples, result.extremes, surface); },
                *plotFiles[i]);
        }
    }
    if (view3dFile != nullptr) {
        // The scene's three float arrays, asked for before they are made.
        const std::uint64_t sceneBytes =
            3 * sizeof(float) * (static_cast<std::uint64_t>(std::max(result.lastStep, 0)) + 1);
        if (!(platform.fits ? platform.fits(sceneBytes) : FitsInMemory(sceneBytes)))
            throw EOutOfMemory();
        const TView3dScene scene = SceneOf(samples, result.params.r, result.params.b);
        const TPlotSize size = options.plotsSize.value_or(kView3dPictureSize);
        pictures.WritePicture(
            options.plotsFormat, size.width, size.height,
            [&](TSurface& surface) {
                DrawView3d(scene, {*options.view3d, false}, surface);
            },
            *view3dFile);
    }
}

bool TrajectoryToStandardOutput(const TCliOptions& options) {
    return options.trajectory && *options.trajectory == "-";
}

// What one run writes besides its listing, opened before the run so that an
// unwritable file costs no run, with the plots' surfaces.
struct TRunFiles {
    TRunFiles(const TCliOptions& options, const TCliPlatform& platform);
    std::vector<TSurface*> Surfaces() const;
    // After the run that ended well: the raster plots into their files, and
    // every file replaced with the measures' files.
    void ReplaceTogether(const TCliOptions& options, const TCliPlatform& platform,
                         TChaosOutputs& chaos);

    // The trajectory goes to standard output, in place of the listing.
    bool csvOut;
    std::unique_ptr<TAtomicFile> csv;
    // The plots at the window's sizes, so that the pictures are the window's,
    // or at --plots-size; blind where they are vectors, drawn again from the
    // samples once the run is done. None where no pictures are asked for:
    // the run then finds the plots' failures from the extremes, as drawing
    // them at the window's sizes would (a sixth of a plain run's time).
    std::vector<std::unique_ptr<TSurface>> plots;
    // Made once the arguments before it are known good; it goes again, after
    // the files' temporary ones, when the run fails.
    std::optional<TMadeFolder> plotsFolder;
    std::vector<std::unique_ptr<TAtomicFile>> plotFiles;
    bool rasterPlots;
    // The 3D view, after the plots.
    std::unique_ptr<TAtomicFile> view3dFile;
};

TRunFiles::TRunFiles(const TCliOptions& options, const TCliPlatform& platform)
    : csvOut(TrajectoryToStandardOutput(options)),
      rasterPlots(options.plotsFormat == TPictureFormat::kPng) {
    if (options.trajectory && !csvOut)
        csv = std::make_unique<TAtomicFile>(*options.trajectory);
    const auto plotPath = [&](std::string_view name) {
        std::filesystem::path file = std::filesystem::path(*options.plotsDir) / name;
        return file.replace_extension(PictureExtension(options.plotsFormat)).string();
    };
    if (options.plotsDir) {
        Pictures(platform, "--plots");
        plotsFolder.emplace("--plots", *options.plotsDir);
    }
    for (const TPlotRow& row : kPlotRows) {
        if (!options.plotsDir)
            break;
        const TPlotSize size = options.plotsSize.value_or(row.size);
        plots.push_back(rasterPlots
                            ? Pictures(platform, "--plots").MakeSurface(size.width, size.height)
                            : std::make_unique<TBlindSurface>(size.width, size.height));
        plotFiles.push_back(std::make_unique<TAtomicFile>(plotPath(row.plotsFile)));
    }
    if (options.plotsDir && options.view3d)
        view3dFile = std::make_unique<TAtomicFile>(plotPath(kView3dPictureName));
}

std::vector<TSurface*> TRunFiles::Surfaces() const {
    std::vector<TSurface*> surfaces(plots.size());
    std::transform(plots.begin(), plots.end(), surfaces.begin(),
                   [](const std::unique_ptr<TSurface>& plot) { return plot.get(); });
    return surfaces;
}

void TRunFiles::ReplaceTogether(const TCliOptions& options, const TCliPlatform& platform,
                                TChaosOutputs& chaos) {
    // The run's files are replaced together or not at all: every one is
    // written and closed before the first rename, and a failure on the way
    // drops all the temporary files.
    std::vector<TAtomicFile*> files;
    if (csv)
        files.push_back(csv.get());
    if (options.plotsDir) {
        for (std::size_t i = 0; i < plotFiles.size(); ++i) {
            if (rasterPlots)
                platform.pictures().WritePng(*plots[i], *plotFiles[i]);
            files.push_back(plotFiles[i].get());
        }
    }
    if (view3dFile)
        files.push_back(view3dFile.get());
    chaos.AddFiles(files);
    for (TAtomicFile* file : files)
        file->Close();
    for (TAtomicFile* file : files)
        file->Commit();
}

// What a good run's result makes while its arrays last: the trajectory, the
// fingerprint, the measures and the vector pictures.
void WriteRunResult(const TRunResult& result, const TCliOptions& options,
                    const TCliPlatform& platform, TRunFiles& files, TChaosOutputs& chaos,
                    std::FILE* out, std::string& fingerprint) {
    const TSample* const X1 = result.X1;
    const TSample* const X2 = result.X2;
    const TSample* const X3 = result.X3;
    const std::int32_t lastStep = result.lastStep;
    // The listing is complete by now and goes out first, also where
    // the trajectory's file is standard output's by another name.
    FlushWritten(out, kStandardOutput);
    if ((files.csvOut || files.csv) &&
        !WriteTrajectoryCsv(files.csv ? files.csv->Stream() : out, X1, X2, X3, lastStep)) {
        throw WriteFailure(files.csv ? files.csv->Path() : kStandardOutput, errno);
    }
    if (options.fingerprint)
        fingerprint = SamplesFingerprint(X1, X2, X3, lastStep);
    chaos.Measure(result);
    WriteSamplePictures(options, platform, result, files.plotFiles, files.view3dFile.get());
}

void CheckStandardOutputUse(const TCliOptions& options) {
    const bool csvOut = TrajectoryToStandardOutput(options);
    if (csvOut && options.fingerprint) {
        throw EUsage("--trajectory - and --fingerprint cannot both use standard output");
    }
    if (csvOut && options.chaos.lyapunov)
        throw EUsage("--trajectory - and --lyapunov cannot both use standard output");
}

int RunOnce(const TCliOptions& options, const TCliPlatform& platform, const std::string& separator,
            std::FILE* out, std::FILE* err) {
    CheckStandardOutputUse(options);
    // A text the run cannot read is named by its option, before any file.
    CheckRunTexts(options.texts, "", separator);
    if (options.chaos.OwnRuns())
        return PrintOwnRuns(options.chaos, options.texts, separator, out, err);
    // Every file is opened before the run, so an unwritable one costs no run.
    TRunFiles files(options, platform);
    TChaosOutputs chaos(options.chaos, options.texts, separator,
                        options.chaos.returnMaps ? &Pictures(platform, "--return-maps") : nullptr);

    TStreamListing streamListing(out);
    TNullListing nullListing;
    TListing* const listing = files.csvOut ? static_cast<TListing*>(&nullListing)
                                           : static_cast<TListing*>(&streamListing);
    const std::vector<TSurface*> surfaces = files.Surfaces();
    const TFixedSeparator fixed(separator);
    const bool detailed = options.detailed;
    std::string fingerprint;
    const std::optional<std::string> failure = Failure([&] {
        TRunSupport support = HandingSamplesTo([&](const TRunResult& result) {
            WriteRunResult(result, options, platform, files, chaos, out, fingerprint);
        });
        support.detailedSettled = true;
        support.fits = platform.fits;
        // Pictures asked for are drawn by a second thread as the steps go, as
        // the window's are: --plots on a plain run of 10^6 steps went from
        // 1.64 to 1.45 times the run without it (cli_bench BM_PlotsOverRun1e6,
        // medians of 9 pairs, with both cores shared by other work; the
        // pictures' PNG files are still written after the run). Vector
        // plots are drawn blind, which costs too little to pay for the thread.
        support.helper = options.plotsDir.has_value() && HelperHasACore();
        RunCalculation(
            options.texts, [detailed] { return detailed; }, fixed, *listing, surfaces, support);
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
    files.ReplaceTogether(options, platform, chaos);
    if (options.fingerprint) {
        std::fprintf(out, "%s\n", fingerprint.c_str());
        FlushWritten(out, kStandardOutput);
    }
    chaos.PrintSpectrum(out);
    return kExitSuccess;
}

}  // namespace

int CliMain(const std::vector<std::string>& args, const TCliPlatform& platform, std::FILE* out,
            std::FILE* err) {
    try {
        const TCliOptions options = ParseCliOptions(args, [&] {
            return platform.localeSeparator ? platform.localeSeparator() : std::string(".");
        });
        if (options.message) {
            // The help is longer than the stream's buffer: a write that fails
            // on the way keeps its reason only here.
            errno = 0;
            if (std::fputs(options.message->c_str(), out) < 0)
                throw WriteFailure(kStandardOutput, errno);
            FlushWritten(out, kStandardOutput);
            return kExitSuccess;
        }
        const std::string& separator = options.separator;
        if (!options.plane.merge.empty())
            return RunPlaneMerge(options, platform, out, err);
        if (options.sweepUp)
            return RunPlaneSweep(options, platform, separator, out, err);
        if (options.sweep)
            return RunValueSweep(options, platform, separator, out, err);
        return RunOnce(options, platform, separator, out, err);
    } catch (const EOutOfMemory&) {
        // A picture's buffers refused before or after the run: a run that
        // failed, as when its trajectory does not fit.
        std::fflush(out);
        std::fprintf(err, "%s\n", FailureText(CurrentFailureMessage()).c_str());
        return kExitRunFailed;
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
