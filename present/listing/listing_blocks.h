// The four blocks of lines a run writes into its listing.
#pragma once

#include <cstdint>

#include "core/decimal_separator.h"
#include "core/extremes.h"
#include "core/sample.h"
#include "present/listing/listing.h"

// Before the first step, in detailed mode: sample 0 of X1.
void AppendOpeningBlock(TListing& listing, const TSample& x1, const TDecimalSeparator& separator);
// After step k, in detailed mode.
void AppendStepBlock(TListing& listing, std::int32_t k, const TSample& x1, const TSample& x2,
                     const TSample& x3, const TDecimalSeparator& separator);
// After step k when k equals the step count, whatever the mode.
void AppendFinalBlock(TListing& listing, std::int32_t k, const TSample& x1, const TSample& x2,
                      const TSample& x3, const TDecimalSeparator& separator);
// After the steps, in detailed mode.
void AppendExtremesSummary(TListing& listing, const TExtremes& extremes,
                           const TDecimalSeparator& separator);
