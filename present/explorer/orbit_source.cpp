// The orbits are sought once per run, by its serial, as the views of chaos
// measure theirs.
#include "present/explorer/orbit_source.h"

const TOrbitCurves& TOrbitSource::Of(const TViewRun& run) const {
    if (!curves_ || serial_ != run.serial) {
        curves_ = OrbitCurves(run);
        serial_ = run.serial;
    }
    return *curves_;
}

std::vector<TViewCurve> TOrbitSource::Curves(const TViewRun& run) const {
    return Of(run).set.curves;
}

std::vector<TViewMark> TOrbitSource::Marks(const TViewRun& run) const {
    return Of(run).set.marks;
}

std::string TOrbitSource::Readout(const TViewRun& run, std::int64_t step,
                                  std::string_view separator) const {
    return OrbitReadout(run, Of(run), step, separator);
}
