// Sweep values from FROM, TO and STEP, and shards of them.
#include "cli/sweep_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "cli/shortest_text.h"
#include "cli/usage_error.h"
#include "core/exceptions.h"
#include "core/run_params.h"

namespace {

// Measured in steps, not in the parameter's units, so the same slack suits a step of 0.001 and one
// of 1000.
constexpr double kEndSlack = 1e-9;

// Gives a pointer into the caller's texts, or nullptr for an unknown name. Parsing checks names
// with it and WithSweptText writes through it, so both accept the same set.
std::string* SweptField(TRunTexts& texts, std::string_view name) {
    if (name == "steps")
        return &texts.steps;
    if (name == "q")
        return &texts.q;
    if (name == "r")
        return &texts.r;
    if (name == "b")
        return &texts.b;
    if (name == "h")
        return &texts.h;
    if (name == "x0")
        return &texts.x0;
    if (name == "y0")
        return &texts.y0;
    if (name == "z0")
        return &texts.z0;
    return nullptr;
}

// Turns a conversion failure into a usage error that names the part at fault.
double SweepNumber(const std::string& text, std::string_view what, std::string_view separator) {
    try {
        return ConvertReal(text, separator);
    } catch (const Exception& e) {
        throw EUsage("--sweep: " + std::string(what) + ": " + e.Message());
    }
}

std::int64_t ShardNumber(std::string_view text, std::string_view whole) {
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A stopped parse is refused as well as a failed one: "2x" leaves the x unread. A negative
    // number passes here and is left to ParseShard's range check.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        throw EUsage("--shard: '" + std::string(whole) + "' is not K/N with whole numbers K and N");
    }
    return value;
}

}  // namespace

// Checks the shape and the name only. The three numbers stay texts until SweepValues, which has
// the separator to read them with.
TSweepRequest ParseSweepRequest(std::string_view text) {
    const auto malformed = [&] {
        return EUsage("--sweep: '" + std::string(text) + "' is not NAME=FROM:TO:STEP");
    };
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        throw malformed();
    TSweepRequest request;
    request.name = std::string(text.substr(0, equals));
    std::string_view rest = text.substr(equals + 1);
    const std::size_t first = rest.find(':');
    const std::size_t second = first == std::string_view::npos ? first : rest.find(':', first + 1);
    if (second == std::string_view::npos || rest.find(':', second + 1) != std::string_view::npos)
        throw malformed();
    request.from = std::string(rest.substr(0, first));
    // In "20:59.9:0.1" the colons are at 2 and 7, so TO starts at 3 and has 7 - 2 - 1 = 4
    // characters.
    request.to = std::string(rest.substr(first + 1, second - first - 1));
    request.step = std::string(rest.substr(second + 1));
    TRunTexts probe;
    if (SweptField(probe, request.name) == nullptr) {
        throw EUsage("--sweep: '" + request.name +
                     "' is not a parameter; one of steps, q, r, b, h, x0, y0, z0");
    }
    return request;
}

std::vector<TSweepValue> SweepValues(const TSweepRequest& request, std::string_view separator) {
    const double from = SweepNumber(request.from, "FROM", separator);
    const double to = SweepNumber(request.to, "TO", separator);
    const double step = SweepNumber(request.step, "STEP", separator);
    if (step == 0.0)
        throw EUsage("--sweep: STEP is 0");
    // The quotient's sign handles both directions: 10 to 0 by -1 gives 10 and passes, by 1 gives
    // -10 and fails. FROM equal to TO gives 0, a sweep of one value.
    if ((to - from) / step < 0.0)
        throw EUsage("--sweep: STEP leads away from TO");
    std::vector<TSweepValue> values;
    // Each value is computed from its index, not from the one before, so rounding errors do not
    // pile up along the sweep.
    for (std::int64_t i = 0;; ++i) {
        // One rounding for the product and the sum together.
        const double value = std::fma(static_cast<double>(i), step, from);
        // TO itself belongs to the sweep, also where the rounded value lands a
        // hair beyond it: 20 + 399 * 0.1 is 59.900000000000006, and r=20:59.9:0.1
        // means 400 values. A billionth of a step covers any rounding of
        // FROM, TO and STEP and never takes in a whole further step.
        if ((value - to) / step > kEndSlack)
            break;
        if (!std::isfinite(value))
            throw EUsage("--sweep: a value beyond the double range");
        // Tested after the end of the sweep, so exactly kMaxSweepValues values are still accepted
        // and only a further one is refused.
        if (i == kMaxSweepValues) {
            throw EUsage("--sweep: more than " + std::to_string(kMaxSweepValues) + " values");
        }
        // The index is the place in the whole sweep, which ShardOf depends on.
        values.push_back({i, ShortestText(value, separator)});
    }
    return values;
}

TShard ParseShard(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        throw EUsage("--shard: '" + std::string(text) + "' is not K/N with whole numbers K and N");
    }
    TShard shard;
    shard.k = ShardNumber(text.substr(0, slash), text);
    // Everything after the first slash must be one number, so "1/2/3" fails here.
    shard.n = ShardNumber(text.substr(slash + 1), text);
    if (shard.n < 1 || shard.k < 1 || shard.k > shard.n) {
        throw EUsage("--shard: K must be from 1 to N in '" + std::string(text) + "'");
    }
    return shard;
}

// Deals the values out in turn: shard 2/3 takes indexes 1, 4, 7 and so on. Shards 1 to N together
// hold each value once, and every slice keeps the sweep's order and the original indexes.
std::vector<TSweepValue> ShardOf(const std::vector<TSweepValue>& values, const TShard& shard) {
    std::vector<TSweepValue> slice;
    std::copy_if(values.begin(), values.end(), std::back_inserter(slice),
                 [&](const TSweepValue& value) { return value.index % shard.n == shard.k - 1; });
    return slice;
}

// Works on its own copy, so the caller's texts stay as they were for the next value. An unknown
// name changes nothing.
TRunTexts WithSweptText(TRunTexts texts, const std::string& name, const std::string& value) {
    std::string* field = SweptField(texts, name);
    if (field != nullptr)
        *field = value;
    return texts;
}
