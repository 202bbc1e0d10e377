// A sweep's run draws on blind surfaces and keeps no listing: its line comes
// from the samples, read before the run releases them.
#include "cli/sweep_run.h"

#include <algorithm>
#include <vector>

#include "cli/chaos_outputs.h"
#include "cli/fingerprint.h"
#include "cli/shortest_text.h"
#include "cli/stream_listing.h"
#include "present/failure_text.h"
#include "present/plot_rows.h"

namespace {

// Looks only at the second half of the run, leaving the start out as transient. Starting no lower
// than 1 and stopping before lastStep keeps both neighbours of k inside the samples; a lastStep of
// 0 or 1 gives no maxima.
std::vector<double> MaximaOfZ(const TSample* X3, std::int32_t lastStep) {
    std::vector<double> maxima;
    for (std::int32_t k = std::max(lastStep / 2, 1); k < lastStep; ++k) {
        // Strict on the left only, so a flat top counts once: in 1, 3, 3, 2 the first 3 passes and
        // the second does not.
        if (X3[k].x > X3[k - 1].x && X3[k].x >= X3[k + 1].x)
            maxima.push_back(X3[k].x);
    }
    // A periodic orbit repeats its maxima exactly: each is kept once.
    std::sort(maxima.begin(), maxima.end());
    maxima.erase(std::unique(maxima.begin(), maxima.end()), maxima.end());
    return maxima;
}

}  // namespace

// Failures do not leave this function: whatever the run throws becomes a failed result with its
// own line, so one bad value does not end the sweep.
TSweepResult RunSweepValue(const TRunTexts& texts, const std::string& name,
                           const TSweepValue& value, const TDecimalSeparator& separator,
                           bool maxima, TKeptArrays& kept, const TChaosOptions* chaos) {
    TSweepResult result;
    result.line = value.text + "\t";
    try {
        TNullListing listing;
        // The plots' scales fail as the window's would, so they are drawn,
        // blind, at its sizes.
        std::vector<TBlindSurface> blind;
        for (const TPlotRow& row : kPlotRows)
            blind.emplace_back(row.size.width, row.size.height);
        std::vector<TSurface*> plots;
        for (TBlindSurface& surface : blind)
            plots.push_back(&surface);
        const std::string sep(separator.Current());
        const TRunTexts swept = WithSweptText(texts, name, value.text);
        TRunSupport support = HandingSamplesTo(
            [&](const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep) {
                result.line += ShortestText(X1[lastStep].x, sep) + "\t" +
                               ShortestText(X2[lastStep].x, sep) + "\t" +
                               ShortestText(X3[lastStep].x, sep) + "\t" +
                               SamplesFingerprint(X1, X2, X3, lastStep);
                if (maxima)
                    result.maxima = MaximaOfZ(X3, lastStep);
                if (chaos != nullptr) {
                    // The first exponent of the spectrum is kept as a number and also appended as
                    // a sixth column, after the value, x, y, z and the fingerprint. Without chaos
                    // the line has five.
                    result.lambda1 =
                        RunSpectrum(swept, sep, X1, X2, X3, lastStep, chaos->transient).lambda[0];
                    result.line += "\t" + ShortestText(*result.lambda1, sep);
                }
            });
        support.detailedSettled = true;
        // Only a pointer is handed over: the arrays belong to the caller and must outlive this
        // call.
        support.keptArrays = &kept;
        RunCalculation(
            swept, [] { return false; }, separator, listing, plots, support);
    } catch (...) {
        result.failed = true;
        // The line is rebuilt from the value's text, not appended to, so columns written before
        // the failure do not stay in it.
        result.line = value.text + "\t" + FailureText(CurrentFailureMessage());
    }
    return result;
}
