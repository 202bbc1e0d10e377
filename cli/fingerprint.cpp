// SHA-256 from nettle: a well-kept library that Debian ships for x86-64 and,
// through multiarch, for 64-bit ARM, so both builds hash with the same code.
#include "cli/fingerprint.h"

#include <nettle/sha2.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// Samples hashed at a time: one call into the hash per 128 KiB (nettle takes
// 28 ns a step fed 32 bytes at a time, about 22 ns in bulk).
constexpr std::int64_t kBlockSteps = 4096;
constexpr std::size_t kStepBytes = 4 * 8;

// A copy where the machine is little-endian: GCC kept the byte loop as 8
// shifts and byte stores per number, and the copy makes a sweep of 400 x 10^5
// steps on one job 13 % faster (5.64 s -> 4.91 s, medians of 5 back-to-back
// pairs of vitrell-cli).
void PutLittleEndian(double v, std::uint8_t* out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &v, sizeof v);
    } else {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int byte = 0; byte < 8; ++byte) {
            out[byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
        }
    }
}

}  // namespace

std::string SamplesFingerprint(const TSample* X1, const TSample* X2, const TSample* X3,
                               std::int32_t lastStep) {
    sha256_ctx context{};
    sha256_init(&context);
    static thread_local std::array<std::uint8_t, kBlockSteps * kStepBytes> block;
    for (std::int64_t first = 0; first <= lastStep; first += kBlockSteps) {
        const std::int64_t end =
            std::min<std::int64_t>(first + kBlockSteps, std::int64_t{lastStep} + 1);
        std::uint8_t* out = block.data();
        for (std::int64_t k = first; k < end; ++k, out += kStepBytes) {
            PutLittleEndian(X1[k].t, out);
            PutLittleEndian(X1[k].x, out + 8);
            PutLittleEndian(X2[k].x, out + 16);
            PutLittleEndian(X3[k].x, out + 24);
        }
        sha256_update(&context, static_cast<std::size_t>(out - block.data()), block.data());
    }
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}
