// The views of chaos as explorer views: each measures its run once, when the
// run is first shown, and keeps the curves with the run's serial.
#include "present/explorer/chaos_sources.h"

const TCurveSet& TChaosSource::Of(const TViewRun& run) const {
    if (!set_ || serial_ != run.serial) {
        set_ = view_.measure(run);
        serial_ = run.serial;
    }
    return *set_;
}

std::vector<TViewCurve> TChaosSource::Curves(const TViewRun& run) const {
    return Of(run).curves;
}

std::vector<TViewMark> TChaosSource::Marks(const TViewRun& run) const {
    return Of(run).marks;
}

std::string TChaosSource::Readout(const TViewRun& run, std::int64_t step,
                                  std::string_view separator) const {
    return ReadoutOf(Of(run), step, separator);
}
