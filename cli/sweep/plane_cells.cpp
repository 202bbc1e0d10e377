// A cell's line is made from its samples as they come: the hash is fed each
// batch and z's maxima are found on the way. Only lambda1, which the tangent
// map measures along the stored trajectory, needs the samples kept, and they
// are kept in arrays of the cell's own while its steps still go in lockstep.
#include "cli/sweep/plane_cells.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include "cli/chaos/chaos_outputs.h"
#include "cli/fingerprint.h"
#include "cli/shortest_text.h"
#include "core/exceptions.h"
#include "core/memory_budget.h"
#include "core/memory_ledger.h"
#include "present/listing/failure_text.h"
#include "run/streamed_run.h"

namespace {

// What one cell gathers from its batches.
class TCellOnTheWay {
public:
    // kept: the arrays the samples are kept in for lambda1, emptied here.
    TCellOnTheWay(const TCellMeasures& measures, std::array<std::vector<TSample>, 3>& kept)
        : measures_(measures), kept_(kept) {
        if (measures.fingerprint)
            hash_ = std::make_unique<TSamplesHash>();
        for (std::vector<TSample>& samples : kept_)
            samples.clear();
    }

    // A failure here (no memory for the samples) is the cell's, thrown by
    // Fields; the steps go on to the run's end without it.
    void Add(const TSampleBatch& batch) {
        if (failure_)
            return;
        try {
            AddBatch(batch);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    // The fields after the values; the maxima and lambda1 into result.
    std::string Fields(const TStreamedEnd& end, const std::string& separator,
                       TSweepResult& result) {
        if (failure_)
            std::rethrow_exception(failure_);
        std::string fields = ShortestText(end.X1.x, separator) + "\t" +
                             ShortestText(end.X2.x, separator) + "\t" +
                             ShortestText(end.X3.x, separator);
        if (hash_)
            fields += "\t" + hash_->Text();
        if (measures_.chaos != nullptr) {
            TRunResult run{};
            run.params = end.params;
            run.X1 = kept_[0].data();
            run.X2 = kept_[1].data();
            run.X3 = kept_[2].data();
            run.lastStep = end.lastStep;
            const double lambda1 = RunSpectrum(run, measures_.chaos->transient).lambda[0];
            fields += "\t" + ShortestText(lambda1, separator);
            result.lambda1 = lambda1;
        }
        std::sort(maxima_.begin(), maxima_.end());
        if (measures_.periodTolerance)
            fields += "\t" + std::to_string(CountPeriod(maxima_, *measures_.periodTolerance));
        if (measures_.maxima) {
            // A periodic orbit repeats its maxima exactly: each is kept once.
            maxima_.erase(std::unique(maxima_.begin(), maxima_.end()), maxima_.end());
            result.maxima = std::move(maxima_);
        }
        return fields;
    }

private:
    void AddBatch(const TSampleBatch& batch) {
        if (hash_)
            hash_->Add(batch.X1, batch.X2, batch.X3, batch.count);
        if (measures_.chaos != nullptr) {
            if (kept_[0].empty())
                Reserve(static_cast<std::size_t>(batch.lastStep) + 1);
            kept_[0].insert(kept_[0].end(), batch.X1, batch.X1 + batch.count);
            kept_[1].insert(kept_[1].end(), batch.X2, batch.X2 + batch.count);
            kept_[2].insert(kept_[2].end(), batch.X3, batch.X3 + batch.count);
        }
        if (measures_.periodTolerance || measures_.maxima)
            AddMaxima(batch);
    }

    // The arrays for count samples, granted by the process's ledger first as
    // a run's arrays are: a cell that fits only once other cells' arrays are
    // gone waits for them, and one that does not fit alone fails with "Out
    // of memory." instead of the kernel killing the sweep.
    void Reserve(std::size_t count) {
        if (kept_[0].capacity() >= count)
            return;
        const std::uint64_t bytes = 3 * (count - kept_[0].capacity()) * sizeof(TSample);
        if (!ProcessLedger().Grant(bytes, claim_))
            throw EOutOfMemory();
        for (std::vector<TSample>& samples : kept_) {
            samples.reserve(count);
            claim_.Place(samples.data(), count * sizeof(TSample));
        }
    }

    // Sample k is a maximum when it is above sample k - 1 and not below
    // sample k + 1, so each is known once the sample after it comes.
    void AddMaxima(const TSampleBatch& batch) {
        const std::int32_t from = std::max(batch.lastStep / 2, 1);
        for (std::int32_t i = 0; i < batch.count; ++i) {
            const double z = batch.X3[i].x;
            const std::int32_t k = batch.first + i - 1;
            if (k >= from && before_ > beforeThat_ && before_ >= z)
                maxima_.push_back(before_);
            beforeThat_ = before_;
            before_ = z;
        }
    }

    const TCellMeasures& measures_;
    std::unique_ptr<TSamplesHash> hash_;
    std::array<std::vector<TSample>, 3>& kept_;
    TMemoryClaim claim_{ProcessLedger()};
    std::exception_ptr failure_;
    double beforeThat_ = 0;
    double before_ = 0;
    std::vector<double> maxima_;
};

}  // namespace

std::int64_t CountPeriod(const std::vector<double>& ascending, double tolerance) {
    std::int64_t count = 0;
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        if (i == 0 || ascending[i] - ascending[i - 1] > tolerance)
            ++count;
    }
    return count;
}

std::vector<TSweepResult> RunCells(std::span<const TRunTexts> texts,
                                   std::span<const std::string> prefixes,
                                   const TDecimalSeparator& separator,
                                   const TCellMeasures& measures) {
    const std::string sep(separator.Current());
    std::vector<TSweepResult> results(texts.size());
    // Two in lockstep make 1.8 times the steps of one (lockstep_bench); three
    // spill the x87 registers.
    constexpr std::size_t kPair = 2;
    // The thread's arrays serve each pair in turn: allocated afresh for each
    // cell, their pages cost more time in the kernel than the cell's steps.
    thread_local std::array<std::array<std::vector<TSample>, 3>, kPair> kept;
    for (std::size_t first = 0; first < texts.size(); first += kPair) {
        const std::size_t n = std::min(kPair, texts.size() - first);
        std::vector<std::unique_ptr<TCellOnTheWay>> onTheWay;
        std::vector<TSampleBatchSink> sinks;
        for (std::size_t i = 0; i < n; ++i) {
            onTheWay.push_back(std::make_unique<TCellOnTheWay>(measures, kept[i]));
            TCellOnTheWay& each = *onTheWay.back();
            sinks.emplace_back([&each](const TSampleBatch& batch) { each.Add(batch); });
        }
        const std::vector<TStreamedOutcome> outcomes =
            RunStreamedTogether(texts.subspan(first, n), separator, sinks);
        for (std::size_t i = 0; i < n; ++i) {
            TSweepResult& result = results[first + i];
            try {
                if (outcomes[i].failure)
                    std::rethrow_exception(outcomes[i].failure);
                result.line =
                    prefixes[first + i] + "\t" + onTheWay[i]->Fields(*outcomes[i].end, sep, result);
            } catch (...) {
                result = TSweepResult{};
                result.failed = true;
                result.line = prefixes[first + i] + "\t" + FailureText(CurrentFailureMessage());
            }
        }
    }
    return results;
}
