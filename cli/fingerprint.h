// A one-line fingerprint of a run's samples, the same on every machine whose
// run gives the same bits.
//
// The bytes hashed, for each step k from 0 to lastStep in order: t, x, y, z of
// sample k (X1[k].t, X1[k].x, X2[k].x, X3[k].x), each the 8 bytes of its
// IEEE-754 binary64 pattern, least significant byte first. The fingerprint is
// the SHA-256 of those bytes in 64 lowercase hexadecimal digits.
#pragma once

#include <cstdint>
#include <string>

#include "core/sample.h"

std::string SamplesFingerprint(const TSample* X1, const TSample* X2, const TSample* X3,
                               std::int32_t lastStep);
