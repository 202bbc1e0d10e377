// A sweep's run keeps no listing and no pixels: its line comes from the
// samples as they are made. Without the measures of chaos, which read the
// whole trajectory, it keeps no arrays either (RunStreamedTogether): the fingerprint
// hashes each batch and z's maxima are found on the way, so a value of 10^8
// steps runs in a few megabytes.
#include "cli/sweep/sweep_run.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cli/chaos/chaos_outputs.h"
#include "cli/fingerprint.h"
#include "cli/shortest_text.h"
#include "present/listing/failure_text.h"
#include "present/listing/null_listing.h"
#include "run/streamed_run.h"

namespace {

// z's local maxima over samples lastStep / 2 to lastStep, found batch by
// batch: sample k is one when it is above sample k - 1 and not below sample
// k + 1, so each is known once the sample after it comes.
class TZMaximaOnTheWay {
public:
    void Add(const TSampleBatch& batch) {
        const std::int32_t from = std::max(batch.lastStep / 2, 1);
        for (std::int32_t i = 0; i < batch.count; ++i) {
            const double z = batch.X3[i].x;
            // The sample before this one is k.
            const std::int32_t k = batch.first + i - 1;
            if (k >= from && before_ > beforeThat_ && before_ >= z)
                maxima_.push_back(before_);
            beforeThat_ = before_;
            before_ = z;
        }
    }
    // A periodic orbit repeats its maxima exactly: each is kept once.
    std::vector<double> Ascending() {
        std::sort(maxima_.begin(), maxima_.end());
        maxima_.erase(std::unique(maxima_.begin(), maxima_.end()), maxima_.end());
        return std::move(maxima_);
    }

private:
    double beforeThat_ = 0;
    double before_ = 0;
    std::vector<double> maxima_;
};

// The line's fields after the value: the last x, y and z, and the
// fingerprint when one is asked for (empty otherwise).
std::string EndFields(const TSample& x, const TSample& y, const TSample& z,
                      const std::string& fingerprint, const std::string& sep) {
    std::string fields =
        ShortestText(x.x, sep) + "\t" + ShortestText(y.x, sep) + "\t" + ShortestText(z.x, sep);
    if (!fingerprint.empty())
        fields += "\t" + fingerprint;
    return fields;
}

// The run whole, for the measures of chaos: its arrays are read after it.
void RunWithArrays(const TRunTexts& swept, const TDecimalSeparator& separator, bool maxima,
                   bool fingerprint, TKeptArrays& kept, const TChaosOptions& chaos,
                   TSweepResult& result) {
    TNullListing listing;
    const std::string sep(separator.Current());
    TRunSupport support = HandingSamplesTo([&](const TRunResult& run) {
        const TSample* const X1 = run.X1;
        const TSample* const X2 = run.X2;
        const TSample* const X3 = run.X3;
        const std::int32_t lastStep = run.lastStep;
        result.line += EndFields(X1[lastStep], X2[lastStep], X3[lastStep],
                                 fingerprint ? SamplesFingerprint(X1, X2, X3, lastStep) : "", sep);
        if (maxima) {
            TZMaximaOnTheWay found;
            found.Add(TSampleBatch{0, lastStep + 1, lastStep, X1, X2, X3});
            result.maxima = found.Ascending();
        }
        result.lambda1 = RunSpectrum(run, chaos.transient).lambda[0];
        result.line += "\t" + ShortestText(*result.lambda1, sep);
    });
    support.detailedSettled = true;
    support.keptArrays = &kept;
    // No surfaces: the plots' failures, the window's at its sizes, are found
    // from the extremes without drawing them.
    RunCalculation(
        swept, [] { return false; }, separator, listing, {}, support);
}

// The line and maxima of a value, found as its samples come.
class TValueOnTheWay {
public:
    TValueOnTheWay(bool maxima, bool fingerprint) : maxima_(maxima) {
        // The hash is most of a plain sweep's cost, so it is made only when
        // asked for.
        if (fingerprint)
            hash_ = std::make_unique<TSamplesHash>();
    }
    void Add(const TSampleBatch& batch) {
        if (hash_)
            hash_->Add(batch.X1, batch.X2, batch.X3, batch.count);
        if (maxima_)
            found_.Add(batch);
    }
    void Finish(const TStreamedEnd& end, const TDecimalSeparator& separator, TSweepResult& result) {
        result.line += EndFields(end.X1, end.X2, end.X3, hash_ ? hash_->Text() : "",
                                 std::string(separator.Current()));
        if (maxima_)
            result.maxima = found_.Ascending();
    }

private:
    bool maxima_;
    std::unique_ptr<TSamplesHash> hash_;
    TZMaximaOnTheWay found_;
};

TSweepResult FailedValue(const TSweepValue& value) {
    TSweepResult result;
    result.failed = true;
    result.line = value.text + "\t" + FailureText(CurrentFailureMessage());
    return result;
}

}  // namespace

TSweepResult RunSweepValue(const TRunTexts& texts, const std::string& name,
                           const TSweepValue& value, const TDecimalSeparator& separator,
                           bool maxima, bool fingerprint, TKeptArrays& kept,
                           const TChaosOptions* chaos) {
    if (chaos == nullptr)
        return std::move(
            RunSweepValues(texts, name, {&value, 1}, separator, maxima, fingerprint)[0]);
    TSweepResult result;
    result.line = value.text + "\t";
    try {
        RunWithArrays(WithSweptText(texts, name, value.text), separator, maxima, fingerprint, kept,
                      *chaos, result);
    } catch (...) {
        return FailedValue(value);
    }
    return result;
}

std::vector<TSweepResult> RunSweepValues(const TRunTexts& texts, const std::string& name,
                                         std::span<const TSweepValue> values,
                                         const TDecimalSeparator& separator, bool maxima,
                                         bool fingerprint) {
    std::vector<TRunTexts> swept;
    std::vector<TValueOnTheWay> onTheWay;
    std::vector<TSampleBatchSink> sinks;
    for (const TSweepValue& value : values) {
        swept.push_back(WithSweptText(texts, name, value.text));
        onTheWay.emplace_back(maxima, fingerprint);
    }
    for (TValueOnTheWay& each : onTheWay)
        sinks.emplace_back([&each](const TSampleBatch& batch) { each.Add(batch); });
    const std::vector<TStreamedOutcome> outcomes = RunStreamedTogether(swept, separator, sinks);
    std::vector<TSweepResult> results;
    for (std::size_t i = 0; i < values.size(); ++i) {
        TSweepResult result;
        result.line = values[i].text + "\t";
        try {
            if (outcomes[i].failure)
                std::rethrow_exception(outcomes[i].failure);
            onTheWay[i].Finish(*outcomes[i].end, separator, result);
        } catch (...) {
            result = FailedValue(values[i]);
        }
        results.push_back(std::move(result));
    }
    return results;
}
