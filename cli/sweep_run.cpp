// A sweep's run draws on blind surfaces and keeps no listing: its line comes
// from the samples, read before the run releases them.
#include "cli/sweep_run.h"

#include <algorithm>
#include <new>

#include "cli/chaos_outputs.h"
#include "cli/failure_text.h"
#include "cli/fingerprint.h"
#include "cli/shortest_text.h"
#include "cli/stream_listing.h"
#include "cli/window_plots.h"
#include "core/exceptions.h"

namespace {

std::vector<double> MaximaOfZ(const TSample* X3, std::int32_t lastStep) {
    std::vector<double> maxima;
    for (std::int32_t k = std::max(lastStep / 2, 1); k < lastStep; ++k) {
        if (X3[k].x > X3[k - 1].x && X3[k].x >= X3[k + 1].x)
            maxima.push_back(X3[k].x);
    }
    // A periodic orbit repeats its maxima exactly: each is kept once.
    std::sort(maxima.begin(), maxima.end());
    maxima.erase(std::unique(maxima.begin(), maxima.end()), maxima.end());
    return maxima;
}

}  // namespace

TSweepResult RunSweepValue(const TRunTexts& texts, const std::string& name,
                           const TSweepValue& value, const TDecimalSeparator& separator,
                           bool maxima, const TChaosOptions* chaos) {
    TSweepResult result;
    result.line = value.text + "\t";
    try {
        TNullListing listing;
        TBlindSurface timePlot(kTimePlotSize.width, kTimePlotSize.height);
        TBlindSurface xyPlot(kXyPlotSize.width, kXyPlotSize.height);
        TBlindSurface zyPlot(kZyPlotSize.width, kZyPlotSize.height);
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
                    result.lambda1 =
                        RunSpectrum(swept, sep, X1, X2, X3, lastStep, chaos->transient).lambda[0];
                    result.line += "\t" + ShortestText(*result.lambda1, sep);
                }
            });
        support.detailedSettled = true;
        RunCalculation(
            swept, [] { return false; }, separator, listing, timePlot, xyPlot, zyPlot, support);
    } catch (const Exception& e) {
        result.failed = true;
        result.line = value.text + "\t" + FailureText(e.Message());
    } catch (const std::bad_alloc&) {
        result.failed = true;
        result.line = value.text + "\t" + FailureText("Out of memory");
    } catch (const std::exception& e) {
        result.failed = true;
        result.line = value.text + "\t" + FailureText(e.what());
    }
    return result;
}
