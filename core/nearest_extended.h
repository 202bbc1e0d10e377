// The extended value nearest to a decimal number of any length, for the texts
// whose digits or power of ten leave the extended range on the way although
// their value lies inside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/extended.h"

// The extended value nearest to D × 10^scale, ties to even, subnormals
// included, where D is the integer whose decimal digits are `whole` followed
// by `fraction` (digits only, leading zeros allowed, either may be empty).
// Positive; zero below half the least subnormal; nothing beyond the range.
std::optional<TExtended> NearestExtended(std::string_view whole, std::string_view fraction,
                                         std::int64_t scale);
