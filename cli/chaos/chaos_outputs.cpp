// The measures read the samples in the run's sink, before the arrays go; the
// files are written there too and put in place only once the run has ended
// well, so a failed run leaves every target as it was.
#include "cli/chaos/chaos_outputs.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "cli/chaos/chaos_csv.h"
#include "cli/chaos/return_maps_picture.h"
#include "cli/files/write_failure.h"
#include "cli/shortest_text.h"
#include "cli/usage_error.h"
#include "core/exceptions.h"
#include "core/measure_span.h"
#include "core/poincare_section.h"
#include "core/run_params.h"
#include "core/z_maxima.h"

namespace {

// The estimates a trace file holds at most.
constexpr std::int32_t kTraceRows = 1000;

// The default goes through the same check as a given count. The result depends on the two
// arguments alone, so the calls made for one run agree with each other.
std::int32_t TransientOf(std::optional<std::int32_t> transient, std::int32_t lastStep) {
    const std::int32_t steps = transient ? *transient : DefaultTransient(lastStep);
    try {
        CheckTransient(steps, lastStep);
    } catch (const EMeasureError& e) {
        throw EUsage("--transient: " + e.Message());
    }
    return steps;
}

// Writes a CSV file with write, which says whether all of it went out; the
// reason of a write that failed is the errno it left.
template <class TWrite>
void WriteCsv(TAtomicFile& file, TWrite&& write) {
    // Cleared first, so that an error left by some earlier call is not reported as the reason for
    // this write.
    errno = 0;
    // The stream is buffered: true means that it took the text, and an error met only when the
    // buffer goes out shows up later, in Commit.
    if (!write(file.Stream()))
        throw WriteFailure(file.Path(), errno);
}

}  // namespace

// Refuses a transient that does not fit the step count before the steps are made, instead of after
// a long run.
void CheckTransientBeforeRun(const TChaosOptions& options, const TRunTexts& texts,
                             const std::string& separator) {
    if (!options.transient)
        return;
    std::int32_t steps = 0;
    try {
        steps = ConvertStepCount(texts.steps, separator);
    } catch (const Exception&) {
        // A step count that cannot be read is not the transient's fault, so it passes here without
        // a message.
        return;
    }
    // A count below 1 makes one step.
    TransientOf(options.transient, std::max(steps, 1));
}

// TransientOf stays outside the try: it throws its own EUsage under --transient, while an error of
// the measure itself is reported under --lyapunov.
TLyapunovSpectrum RunSpectrum(const TRunResult& run, std::optional<std::int32_t> transient,
                              std::int32_t estimateCount) {
    const std::int32_t measuredFrom = TransientOf(transient, run.lastStep);
    try {
        return MeasureLyapunov(run.params, run.X1, run.X2, run.X3, run.lastStep, measuredFrom,
                               estimateCount);
    } catch (const EMeasureError& e) {
        throw EUsage("--lyapunov: " + e.Message());
    }
}

// The transient is checked before any file is made, and the temporary files are opened before the
// run, so a folder that cannot be written to is reported at once. If a later file fails, the
// members already made are destroyed and remove their temporary files.
TChaosOutputs::TChaosOutputs(const TChaosOptions& options, const TRunTexts& texts,
                             std::string separator, TPictureWriter* pictures)
    : options_(options), separator_(std::move(separator)), pictures_(pictures) {
    // separator_ and not separator, which has been moved from by now.
    CheckTransientBeforeRun(options, texts, separator_);
    if (options.lyapunovTrace)
        trace_ = std::make_unique<TAtomicFile>(*options.lyapunovTrace);
    if (options.section)
        section_ = std::make_unique<TAtomicFile>(*options.section);
    if (options.maxima)
        maxima_ = std::make_unique<TAtomicFile>(*options.maxima);
    if (options.returnMaps) {
        // pictures_ is used without a test here and in AddFiles, so it may be null only when no
        // return maps are asked for.
        returnMaps_ = pictures_->MakeSurface(kReturnMapsWidth, kReturnMapsHeight);
        returnMapsFile_ = std::make_unique<TAtomicFile>(*options.returnMaps);
    }
}

// Has to run while the arrays of run still exist, and before AddFiles and PrintSpectrum, which
// hand on what it leaves in the files, the surface and spectrum_.
void TChaosOutputs::Measure(const TRunResult& run) {
    if (options_.lyapunov) {
        // Without a trace a single estimate is enough, as only the final exponents and the
        // dimension are printed.
        spectrum_ = RunSpectrum(run, options_.transient, trace_ ? kTraceRows : 1);
        if (trace_) {
            WriteCsv(*trace_, [&](std::FILE* out) {
                // The band needs the same transient that the spectrum was measured with.
                return WriteLyapunovCsv(out, spectrum_->estimates, run.X1,
                                        TransientOf(options_.transient, run.lastStep));
            });
        }
    }
    if (!section_ && !maxima_ && !returnMaps_)
        return;
    const std::int32_t first = FirstMeasuredSample(TransientOf(options_.transient, run.lastStep));
    const double level = SectionLevel(run.params.r);
    // The section and the maxima are both found even if one file alone is wanted; the return maps
    // draw the two together.
    const std::vector<TSectionPoint> section =
        PoincareSection(run.X1, run.X2, run.X3, first, run.lastStep, level);
    const std::vector<TZMaximum> maxima = ZMaxima(run.X3, first, run.lastStep);
    if (section_)
        WriteCsv(*section_, [&](std::FILE* out) { return WriteSectionCsv(out, section); });
    if (maxima_)
        WriteCsv(*maxima_, [&](std::FILE* out) { return WriteMaximaCsv(out, maxima); });
    if (returnMaps_)
        DrawReturnMaps(section, maxima, separator_, *returnMaps_);
}

// Hands out plain pointers and commits nothing: the files still belong to this object, which must
// outlive their use by the caller.
void TChaosOutputs::AddFiles(std::vector<TAtomicFile*>& files) {
    for (TAtomicFile* file : {trace_.get(), section_.get(), maxima_.get()}) {
        if (file != nullptr)
            files.push_back(file);
    }
    if (returnMaps_) {
        pictures_->WritePng(*returnMaps_, *returnMapsFile_);
        files.push_back(returnMapsFile_.get());
    }
}

// Prints nothing unless Measure has stored a spectrum. The numbers take the run's separator here,
// while the CSV files keep the point.
void TChaosOutputs::PrintSpectrum(std::FILE* out) {
    if (!spectrum_)
        return;
    const char* names[] = {"lambda1", "lambda2", "lambda3"};
    for (int i = 0; i < 3; ++i) {
        std::fprintf(out, "%s\t%s\n", names[i],
                     ShortestText(spectrum_->lambda[i], separator_).c_str());
    }
    std::fprintf(out, "dimension\t%s\n", ShortestText(spectrum_->dimension, separator_).c_str());
    FlushWritten(out, kStandardOutput);
}
