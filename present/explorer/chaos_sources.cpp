// The views of chaos as explorer views: each measures its run once, when the
// run is first shown, and keeps the curves with the run's serial.
#include "present/explorer/chaos_sources.h"

const TCurveSet& TChaosSource::Of(const TViewRun& run) const {
    if (!set_ || serial_ != run.serial) {
        set_ = Measure(run);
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

std::string TSectionSource::Title() const {
    return "Сечение Пуанкаре";
}

std::string TSectionSource::AccessibleName() const {
    return "Сечение Пуанкаре: X2 от X1 там, где X3 растёт через r - 1";
}

std::unique_ptr<const TCurveSet> TSectionSource::Measure(const TViewRun& run) const {
    return SectionCurves(run);
}

std::string TLorenzMapSource::Title() const {
    return "Отображение Лоренца";
}

std::string TLorenzMapSource::AccessibleName() const {
    return "Отображение Лоренца: каждый максимум X3 от предыдущего";
}

std::unique_ptr<const TCurveSet> TLorenzMapSource::Measure(const TViewRun& run) const {
    return LorenzMapCurves(run);
}

std::string TLyapunovSource::Title() const {
    return "Показатели Ляпунова";
}

std::string TLyapunovSource::AccessibleName() const {
    return "Показатели Ляпунова λ1, λ2, λ3, сосчитанные до времени T";
}

std::unique_ptr<const TCurveSet> TLyapunovSource::Measure(const TViewRun& run) const {
    return LyapunovCurves(run);
}
