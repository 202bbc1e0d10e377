// The explorer's texts: the sample under the pointer as the listing writes its
// numbers, the run's r beside the Hopf value, an equilibrium's values, and
// where a step stands in a detailed listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "present/explorer/view_run.h"
#include "present/explorer/view_source.h"

// A named value of a readout.
using TReadoutValue = std::pair<std::string_view, double>;

// "k = 12; t = 0,084; λ1 = …", the step then each value under its name,
// written by FormatReal (15 significant digits) with separator.
std::string ReadoutText(std::int64_t step, std::span<const TReadoutValue> values,
                        std::string_view separator);

// The trajectory's sample, "k = 12; t = 0,084; x = …; y = …; z = …". Empty
// for a step the run has not.
std::string SampleText(const TViewRun& run, std::int64_t step, std::string_view separator);

// "r = 28; r_H = 24,7368421052632 (q > b + 1)", or, where q <= b + 1, that
// r_H is not defined.
std::string HopfText(const TViewRun& run, std::string_view separator);

// "C+: x = …, y = …, z = …" for a mark's tooltip.
std::string MarkText(const TViewMark& mark, std::string_view separator);

// The line of a detailed listing that opens step k's block: the opening block
// holds step 0 in three lines, and each step after it writes five.
std::size_t ListingLineOfStep(std::int64_t step);
