// The views of chaos as explorer views: the Poincare section, the Lorenz map
// and the Lyapunov exponents converging, drawn, zoomed and read by the same
// widget as the plots. Each measures a run once, when first asked, and keeps
// the curves for as long as it is shown that run.
#pragma once

#include <cstdint>
#include <memory>

#include "present/explorer/chaos_curves.h"
#include "present/explorer/view_source.h"

// What tells one view of chaos from another: its names and its measure.
struct TChaosView {
    const char* hLabel;
    const char* vLabel;
    const char* title;
    const char* accessibleName;
    std::unique_ptr<const TCurveSet> (*measure)(const TViewRun& run);
};

inline constexpr TChaosView kSectionView{
    "X1", "X2", "Сечение Пуанкаре", "Сечение Пуанкаре: X2 от X1 там, где X3 растёт через r - 1",
    [](const TViewRun& run) { return SectionCurves(run); }};
inline constexpr TChaosView kLorenzMapView{
    "X3(n)", "X3(n+1)", "Отображение Лоренца",
    "Отображение Лоренца: каждый максимум X3 от предыдущего",
    [](const TViewRun& run) { return LorenzMapCurves(run); }};
inline constexpr TChaosView kLyapunovView{
    "T", "λ", "Показатели Ляпунова", "Показатели Ляпунова λ1, λ2, λ3, сосчитанные до времени T",
    [](const TViewRun& run) { return LyapunovCurves(run); }};

class TChaosSource : public TViewSource {
public:
    explicit TChaosSource(const TChaosView& view) : view_(view) {}
    std::vector<TViewCurve> Curves(const TViewRun& run) const override;
    std::vector<TViewMark> Marks(const TViewRun& run) const override;
    // The point's own coordinates, as its measure names them.
    std::string Readout(const TViewRun& run, std::int64_t step,
                        std::string_view separator) const override;
    std::string HLabel() const override { return view_.hLabel; }
    std::string VLabel() const override { return view_.vLabel; }
    std::string Title() const override { return view_.title; }
    std::string AccessibleName() const override { return view_.accessibleName; }

private:
    const TCurveSet& Of(const TViewRun& run) const;

    const TChaosView& view_;
    mutable std::uint64_t serial_ = 0;
    mutable std::unique_ptr<const TCurveSet> set_;
};

// Each view by its name, made with no arguments.
template <const TChaosView& kView>
class TChaosSourceOf final : public TChaosSource {
public:
    TChaosSourceOf() : TChaosSource(kView) {}
};
using TSectionSource = TChaosSourceOf<kSectionView>;
using TLorenzMapSource = TChaosSourceOf<kLorenzMapView>;
using TLyapunovSource = TChaosSourceOf<kLyapunovView>;
