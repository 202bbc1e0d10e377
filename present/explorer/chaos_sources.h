// The views of chaos as explorer views: the Poincare section, the Lorenz map
// and the Lyapunov exponents converging, drawn, zoomed and read by the same
// widget as the plots. Each measures a run once, when first asked, and keeps
// the curves for as long as it is shown that run.
#pragma once

#include <cstdint>
#include <memory>

#include "present/explorer/chaos_curves.h"
#include "present/explorer/view_source.h"

class TChaosSource : public TViewSource {
public:
    TChaosSource(const char* hLabel, const char* vLabel) : hLabel_(hLabel), vLabel_(vLabel) {}
    std::vector<TViewCurve> Curves(const TViewRun& run) const override;
    std::vector<TViewMark> Marks(const TViewRun& run) const override;
    // The point's own coordinates, as its measure names them.
    std::string Readout(const TViewRun& run, std::int64_t step,
                        std::string_view separator) const override;
    std::string HLabel() const override { return hLabel_; }
    std::string VLabel() const override { return vLabel_; }

protected:
    virtual std::unique_ptr<const TCurveSet> Measure(const TViewRun& run) const = 0;

private:
    const TCurveSet& Of(const TViewRun& run) const;

    const char* hLabel_;
    const char* vLabel_;
    mutable std::uint64_t serial_ = 0;
    mutable std::unique_ptr<const TCurveSet> set_;
};

class TSectionSource : public TChaosSource {
public:
    TSectionSource() : TChaosSource("X1", "X2") {}
    std::string Title() const override;
    std::string AccessibleName() const override;

protected:
    std::unique_ptr<const TCurveSet> Measure(const TViewRun& run) const override;
};

class TLorenzMapSource : public TChaosSource {
public:
    TLorenzMapSource() : TChaosSource("X3(n)", "X3(n+1)") {}
    std::string Title() const override;
    std::string AccessibleName() const override;

protected:
    std::unique_ptr<const TCurveSet> Measure(const TViewRun& run) const override;
};

class TLyapunovSource : public TChaosSource {
public:
    TLyapunovSource() : TChaosSource("T", "λ") {}
    std::string Title() const override;
    std::string AccessibleName() const override;

protected:
    std::unique_ptr<const TCurveSet> Measure(const TViewRun& run) const override;
};
