// The values of a sweep over one of the eight parameters, and the slice of
// them that one shard of a spread-out sweep runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_calculation.h"

// --sweep NAME=FROM:TO:STEP, its three numbers as typed.
struct TSweepRequest {
    std::string name;  // one of steps, q, r, b, h, x0, y0, z0
    std::string from;
    std::string to;
    std::string step;
};

// One value of a sweep: its place in the whole sweep and its text.
struct TSweepValue {
    std::int64_t index;
    std::string text;
};

// The most values one sweep may have: enough for any diagram, few enough
// that a typing slip cannot start a sweep of years.
inline constexpr std::int64_t kMaxSweepValues = 1'000'000;
// The most digits FROM, TO and STEP may need when written to one scale
// (20:200:0.1 needs 4, as 200, 2000 and 1 tenths): more than a run's double
// tells apart, and what a 64-bit integer holds.
inline constexpr int kMaxSweepDigits = 18;

// Splits NAME=FROM:TO:STEP; EUsage when it is malformed or NAME is unknown.
TSweepRequest ParseSweepRequest(std::string_view text);

// Value i is FROM + i * STEP worked out in decimal from the texts of FROM and
// STEP (never through binary), for every i from 0 while it has not passed TO,
// TO included when reached exactly. Each value's text is the shortest that
// writes it, with the separator, in the plain positional form from 1e-6 up to
// 1e21 and with an exponent beyond ("130.2", "0.000001", "1e-7", "1e+21"); it
// is what the value's run reads. EUsage for a FROM, TO or STEP that does not
// read as the edits read it, a STEP of 0 or one that points away from TO,
// numbers that written to one scale need more than kMaxSweepDigits digits,
// more than kMaxSweepValues values, and a value text the run could not read
// as the swept parameter.
std::vector<TSweepValue> SweepValues(const TSweepRequest& request, std::string_view separator);

// --shard K/N: slice K (from 1) of N. EUsage when malformed or K is not in 1..N.
struct TShard {
    std::int64_t k = 1;
    std::int64_t n = 1;
};
TShard ParseShard(std::string_view text);

// The values with index % N == K - 1, in order.
std::vector<TSweepValue> ShardOf(const std::vector<TSweepValue>& values, const TShard& shard);

// The run texts with the swept parameter's text replaced.
TRunTexts WithSweptText(TRunTexts texts, const std::string& name, const std::string& value);
