// The scheme's own files compiled once more, over TSoftExtended and inside a
// namespace of their own, so that one process can time the x87 step loop and
// the portable one back to back. Everything they include is included first,
// outside the namespace, so that only the scheme itself lands inside it; this
// file is built with VITRELL_PORTABLE_EXTENDED, which makes TExtended the
// soft-float there.
#include "bench/portable_step_loop.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "core/exceptions.h"
#include "core/extended_soft.h"
#include "core/run_params.h"
#include "core/sample.h"

namespace portable_scheme {
// NOLINTBEGIN(bugprone-suspicious-include)
#include "core/step_scheme.cpp"
// NOLINTEND(bugprone-suspicious-include)
static_assert(std::is_same_v<TExtended, TSoftExtended>);
}  // namespace portable_scheme

void PortableStepLoop(const TRunParams& params, TSample* X1, TSample* X2, TSample* X3,
                      std::int32_t steps) {
    using namespace portable_scheme;
    TSchemeState scheme{};
    StartScheme(params, X1, X2, X3, scheme);
    scheme.det = StepDeterminant(params.q, params.r, params.b, params.h);
    const TStepFactors factors = MakeStepFactors(params, scheme.det);
    AdvanceSteps(1, steps, factors, scheme, X1, X2, X3);
}
