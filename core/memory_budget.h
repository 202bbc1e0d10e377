// How much memory the process can still get, so that a run can refuse a
// trajectory that would not fit before it allocates, instead of being killed.
#pragma once

#include <cstdint>

// The bytes the process can still obtain, with a safety margin already taken
// off: the least of the system's available memory, the room left under the
// address-space limit and the room left under the control group's limit.
// Where none of these can be read, a very large number.
std::uint64_t AvailableMemoryBytes();

// Whether an allocation of this many bytes fits in AvailableMemoryBytes().
bool FitsInMemory(std::uint64_t bytes);
