// The orbits view: the short periodic orbits at the run's parameters over the
// attractor, x over y. The orbits are sought when the view first shows a run
// and kept with it.
#pragma once

#include <cstdint>
#include <memory>

#include "present/explorer/orbit_curves.h"
#include "present/explorer/view_source.h"

class TOrbitSource final : public TViewSource {
public:
    std::vector<TViewCurve> Curves(const TViewRun& run) const override;
    std::vector<TViewMark> Marks(const TViewRun& run) const override;
    // The sample, then each orbit's word and period.
    std::string Readout(const TViewRun& run, std::int64_t step,
                        std::string_view separator) const override;
    std::string HLabel() const override { return "X2"; }
    std::string VLabel() const override { return "X1"; }
    std::string Title() const override { return "Периодические орбиты"; }
    std::string AccessibleName() const override {
        return "Периодические орбиты LR, LLR, LLLR, LLRR поверх аттрактора: X1 от X2";
    }

    // What the view found for the run.
    const TOrbitCurves& Of(const TViewRun& run) const;

private:
    mutable std::uint64_t serial_ = 0;
    mutable std::unique_ptr<const TOrbitCurves> curves_;
};
