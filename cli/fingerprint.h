// A one-line fingerprint of a run's samples, the same on every machine whose
// run gives the same bits.
//
// The bytes hashed, for each step k from 0 to lastStep in order: t, x, y, z of
// sample k (X1[k].t, X1[k].x, X2[k].x, X3[k].x), each the 8 bytes of its
// IEEE-754 binary64 pattern, least significant byte first. The fingerprint is
// the SHA-256 of those bytes in 64 lowercase hexadecimal digits.
#pragma once

#include <nettle/sha2.h>

#include <cstdint>
#include <string>

#include "core/sample.h"

// The same hash fed samples as they come, in order, a batch at a time.
class TSamplesHash {
public:
    TSamplesHash();
    // Samples 0 to count - 1 of each array, the next steps in order.
    void Add(const TSample* X1, const TSample* X2, const TSample* X3, std::int64_t count);
    // The fingerprint of every step added; the hash is spent.
    std::string Text();

private:
    sha256_ctx context_;
};

std::string SamplesFingerprint(const TSample* X1, const TSample* X2, const TSample* X3,
                               std::int32_t lastStep);
