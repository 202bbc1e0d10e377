// A sweep over one parameter: the values its record lacks run on every
// core, two stepped together where that leaves no job idle, their lines go
// out in value order among the recorded ones, with the diagram at the end.
#include "cli/sweep/value_sweep.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "cli/chaos/chaos_outputs.h"
#include "cli/files/atomic_file.h"
#include "cli/files/write_failure.h"
#include "cli/parameter_texts.h"
#include "cli/progress_bar.h"
#include "cli/sweep/diagram.h"
#include "cli/sweep/failure_tally.h"
#include "cli/sweep/plane_cells.h"
#include "cli/sweep/record_fields.h"
#include "cli/sweep/sweep_out.h"
#include "cli/sweep/sweep_pool.h"
#include "cli/sweep/sweep_run.h"
#include "cli/usage_error.h"
#include "core/exceptions.h"

namespace {

// What the sweep's record names: every option that changes a line or which
// values run.
TSweepHeader SweepHeaderOf(const TCliOptions& options, const std::string& separator) {
    const TSweepRequest& sweep = *options.sweep;
    const TShard shard = options.shard.value_or(TShard{});
    TSweepHeader header;
    header.fields = {
        {"separator", separator},
        {"sweep", sweep.name + "=" + sweep.from + ":" + sweep.to + ":" + sweep.step},
        {"shard", std::to_string(shard.k) + "/" + std::to_string(shard.n)},
    };
    const auto run = RunFieldsOf(options);
    header.fields.insert(header.fields.end(), run.begin(), run.end());
    return header;
}

// The picture of --diagram and its file.
struct TDiagramOut {
    std::unique_ptr<TSurface> surface;
    std::unique_ptr<TAtomicFile> file;
};

TDiagramOut OpenDiagram(const TCliOptions& options, const TCliPlatform& platform) {
    TDiagramOut diagram;
    if (options.diagram) {
        diagram.surface = Pictures(platform, "--diagram")
                              .MakeSurface(kDiagramWidth, DiagramHeight(options.chaos.lyapunov));
        diagram.file = std::make_unique<TAtomicFile>(*options.diagram);
    }
    return diagram;
}

void WriteDiagram(const std::vector<TDiagramColumn>& columns, const TCliOptions& options,
                  const TCliPlatform& platform, const std::string& separator,
                  const TDiagramOut& diagram) {
    DrawDiagram(columns, options.sweep->name, separator, *diagram.surface, options.chaos.lyapunov);
    platform.pictures().WritePng(*diagram.surface, *diagram.file);
    diagram.file->Commit();
}

// The record of --out, its lines read back, opened before the runs.
std::unique_ptr<TSweepOut> OpenSweepRecord(const TCliOptions& options, const std::string& separator,
                                           const std::vector<TSweepValue>& values, std::FILE* out,
                                           std::FILE* err) {
    if (!options.out)
        return nullptr;
    // The value, x, y, z, and the fingerprint and lambda1 when asked for.
    const std::size_t fields = 4 + (options.fingerprint ? 1 : 0) + (options.chaos.lyapunov ? 1 : 0);
    return std::make_unique<TSweepOut>(*options.out, SweepHeaderOf(options, separator), values,
                                       fields, separator, options.fingerprint,
                                       std::vector<TOwnStream>{
                                           {fileno(out), kStandardOutput},
                                           {fileno(err), "standard error"},
                                       });
}

// The values the record lacks run; the lines it holds go out in their
// places among them.
struct TMissingValues {
    std::vector<TSweepValue> values;
    std::vector<std::size_t> placeOf;  // each one's place among the sweep's values
};

TMissingValues MissingValues(const std::vector<TSweepValue>& values, const TSweepOut* record) {
    TMissingValues missing;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (record == nullptr || !record->Done().contains(i)) {
            missing.values.push_back(values[i]);
            missing.placeOf.push_back(i);
        }
    }
    return missing;
}

// A value's column of the diagram; failure is empty for a run that ran.
TDiagramColumn DiagramColumnOf(const TSweepValue& value, TSweepResult&& result,
                               const std::string& failure, const std::string& separator) {
    TDiagramColumn column;
    column.value = ConvertReal(value.text, separator);
    column.text = value.text;
    column.maxima = std::move(result.maxima);
    column.failure = failure;
    column.lambda1 = result.lambda1;
    return column;
}

// The results of one group of values, in its order: stepped together (with
// lambda1, the samples kept for the tangent map while the steps go in
// lockstep), or one by one with the arrays kept for the measures of chaos.
std::vector<TSweepResult> RunSweepGroup(const TCliOptions& options,
                                        std::span<const TSweepValue> group,
                                        const TDecimalSeparator& separator, bool lockstep,
                                        bool maxima, TKeptArrays& kept) {
    if (lockstep && options.chaos.lyapunov) {
        std::vector<TRunTexts> texts;
        std::vector<std::string> prefixes;
        for (const TSweepValue& value : group) {
            texts.push_back(WithSweptText(options.texts, options.sweep->name, value.text));
            prefixes.push_back(value.text);
        }
        const TCellMeasures measures{options.fingerprint, &options.chaos, std::nullopt, maxima};
        return RunCells(texts, prefixes, separator, measures);
    }
    if (lockstep)
        return RunSweepValues(options.texts, options.sweep->name, group, separator, maxima,
                              options.fingerprint);
    std::vector<TSweepResult> results;
    std::transform(group.begin(), group.end(), std::back_inserter(results),
                   [&](const TSweepValue& value) {
                       return RunSweepValue(options.texts, options.sweep->name, value, separator,
                                            maxima, options.fingerprint, kept,
                                            options.chaos.lyapunov ? &options.chaos : nullptr);
                   });
    return results;
}

}  // namespace

int RunValueSweep(const TCliOptions& options, const TCliPlatform& platform,
                  const std::string& separator, std::FILE* out, std::FILE* err) {
    std::vector<TSweepValue> values = SweepValues(*options.sweep, separator);
    // A text no value's run could read fails once, before any run.
    CheckRunTexts(options.texts, options.sweep->name, separator);
    if (options.shard)
        values = ShardOf(values, *options.shard);
    // Opened before the runs, so an unwritable file costs none.
    const TDiagramOut diagramOut = OpenDiagram(options, platform);
    TSurface* const diagram = diagramOut.surface.get();
    if (options.sweep->name != "steps")
        CheckTransientBeforeRun(options.chaos, options.texts, separator);
    const std::unique_ptr<TSweepOut> record = OpenSweepRecord(options, separator, values, out, err);
    const TMissingValues left = MissingValues(values, record.get());
    const std::vector<TSweepValue>& missing = left.values;
    const std::vector<std::size_t>& placeOf = left.placeOf;
    const TFixedSeparator fixed(separator);
    const int jobs = options.jobs > 0 ? options.jobs : std::max(platform.cores, 1);
    std::vector<TDiagramColumn> columns;
    TFailureTally failures;
    // Once a line cannot be written, the runs left are skipped: nobody would
    // read their lines.
    std::atomic<bool> outFailed{false};
    int outError = 0;
    std::atomic<bool> recordFailed{false};
    std::atomic<int> recordError{0};
    const auto emit = [&](std::size_t i, TSweepResult&& result) {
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
        if (diagram)
            columns.push_back(DiagramColumnOf(values[i], std::move(result), failure, separator));
    };
    // The recorded lines before place, in order.
    std::size_t nextPlace = 0;
    const auto emitRecorded = [&](std::size_t place) {
        for (; nextPlace < place && !outFailed; ++nextPlace) {
            const auto line = record->Done().find(nextPlace);
            if (line != record->Done().end()) {
                TSweepResult recorded;
                recorded.failed = IsFailureLine(line->second);
                recorded.line = line->second;
                emit(nextPlace, std::move(recorded));
            }
        }
    };
    TProgressBar progress(err, isatty(fileno(err)) == 1);
    // With --lyapunov, shared by the sweep's workers: a run's arrays serve
    // the next of the same length, whichever worker makes it.
    TKeptArrays kept;
    // Two neighbouring values stepped together in one thread make 1.8 times
    // the steps of one (lockstep_bench); a job takes two while that leaves no
    // job idle. With lambda1 too: the samples are kept for the tangent map
    // while the steps go in lockstep.
    const bool lockstep = missing.size() > static_cast<std::size_t>(jobs);
    RunSweepGroups(
        missing, jobs, lockstep ? 2 : 1,
        [&](std::span<const TSweepValue> group) {
            if (outFailed || recordFailed)
                return std::vector<TSweepResult>(group.size());
            std::vector<TSweepResult> results =
                RunSweepGroup(options, group, fixed, lockstep, diagram != nullptr, kept);
            for (const TSweepResult& result : results) {
                if (record && !recordFailed) {
                    if (const int error = record->Append(result.line); error != 0) {
                        recordError = error;
                        recordFailed = true;
                    }
                }
            }
            return results;
        },
        [&](std::size_t i, TSweepResult&& result) {
            progress.Clear();
            if (outFailed || recordFailed)
                return;
            if (record)
                emitRecorded(placeOf[i]);
            if (!outFailed)
                emit(placeOf[i], std::move(result));
            nextPlace = placeOf[i] + 1;
        },
        [&](std::size_t done, std::size_t total) { progress.Show(done, total); });
    if (record && !recordFailed)
        emitRecorded(values.size());
    progress.Clear();
    if (recordFailed)
        throw WriteFailure(record->Path(), recordError);
    if (outFailed)
        throw WriteFailure(kStandardOutput, outError);
    if (diagram)
        WriteDiagram(columns, options, platform, separator, diagramOut);
    std::fputs(failures.Summary(options.sweep->name, values.size()).c_str(), err);
    return failures.Failed() > 0 ? kExitRunFailed : kExitSuccess;
}
