// What the chaos options make of one run: the spectrum on standard output,
// the section, the maxima and the running estimates as CSV files, the return
// maps as a PNG; and lambda1 for a sweep's line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/chaos/chaos_options.h"
#include "cli/files/atomic_file.h"
#include "cli/picture_writer.h"
#include "core/lyapunov.h"
#include "run/run_calculation.h"

// EUsage before any run when an explicit transient leaves no step of the run
// texts' step count to measure; a count that does not read is left to the
// run to report.
void CheckTransientBeforeRun(const TChaosOptions& options, const TRunTexts& texts,
                             const std::string& separator);

// The spectrum of a run that succeeded, after the given transient or the
// default one. EUsage with the reason when the run cannot be measured.
TLyapunovSpectrum RunSpectrum(const TRunResult& run, std::optional<std::int32_t> transient,
                              std::int32_t estimateCount = 1);

class TChaosOutputs {
public:
    // Opens every file asked for, before the run, so that one that cannot be
    // made costs no run (EUsage). pictures is needed only for --return-maps.
    TChaosOutputs(const TChaosOptions& options, const TRunTexts& texts, std::string separator,
                  TPictureWriter* pictures);
    // From the result of the run that succeeded: measures and writes the
    // CSV files. EUsage when the run cannot be measured or a file not written.
    void Measure(const TRunResult& run);
    // After the run: the return maps drawn into their file, and every file of
    // these options added to those the run replaces together.
    void AddFiles(std::vector<TAtomicFile*>& files);
    // Once the files are in place: the spectrum to out.
    void PrintSpectrum(std::FILE* out);

private:
    const TChaosOptions& options_;
    std::string separator_;
    TPictureWriter* pictures_;
    std::unique_ptr<TAtomicFile> trace_, section_, maxima_, returnMapsFile_;
    std::unique_ptr<TSurface> returnMaps_;
    std::optional<TLyapunovSpectrum> spectrum_;
};
