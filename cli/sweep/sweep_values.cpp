// Sweep values from FROM, TO and STEP, and shards of them.
#include "cli/sweep/sweep_values.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "cli/parameter_texts.h"
#include "cli/usage_error.h"

namespace {

// The pointer leads into texts itself, so writing through it changes that object. An unknown name
// gives nullptr, which ParseSweepRequest uses as its test of the name.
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

// A number as typed: (-1)^negative * coefficient * 10^exponent, the
// coefficient without trailing zeros (0 for zero).
struct TDecimal {
    // Kept apart from the coefficient because a zero typed with a minus must keep its sign, which
    // an integer 0 cannot hold.
    bool negative = false;
    std::int64_t coefficient = 0;
    std::int64_t exponent = 0;
};

// Fits 64 bits for n up to 18. OnScale checks the digit count before it calls this.
std::int64_t PowerOfTen(std::int64_t n) {
    std::int64_t power = 1;
    while (n-- > 0)
        power *= 10;
    return power;
}

EUsage TooManyDigits() {
    return EUsage("--sweep: FROM, TO and STEP written to one scale need more than " +
                  std::to_string(kMaxSweepDigits) + " digits");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal of a text that ConvertReal has read, along the same grammar:
// blanks, sign, digits, separator, digits, exponent, blanks.
TDecimal ReadDecimal(std::string_view text, std::string_view separator) {
    // pos is used as an index without a check, so the text must hold more than blanks; SweepNumber
    // runs CheckParameterText before it calls this.
    std::size_t pos = text.find_first_not_of(' ');
    TDecimal number;
    if (text[pos] == '+' || text[pos] == '-') {
        number.negative = text[pos] == '-';
        ++pos;
    }
    // Digits from both sides of the separator go into one string, and fractionDigits later
    // corrects the exponent. "12.50e1" gathers 1250 with exponent 1 - 2 = -1, and dropping the
    // trailing zero leaves 125 with exponent 0.
    std::string digits;
    std::int64_t fractionDigits = 0;
    while (pos < text.size() && IsDigit(text[pos]))
        digits += text[pos++];
    if (!separator.empty() && text.substr(pos, separator.size()) == separator) {
        pos += separator.size();
        for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++fractionDigits)
            digits += text[pos];
    }
    std::int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        const bool negativeExponent = pos < text.size() && text[pos] == '-';
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        // The reading caps the exponent at 500 too; more digits fail there.
        for (; pos < text.size() && IsDigit(text[pos]) && exponent < 500; ++pos)
            exponent = exponent * 10 + (text[pos] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    // For a zero there is no other digit to find, so min turns npos into the full length and the
    // string becomes empty. The coefficient then stays 0.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    number.exponent = exponent - fractionDigits;
    // Moving trailing zeros into the exponent keeps them from counting against the digit limit
    // below.
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++number.exponent;
    }
    // At most 18 digits keep the coefficient below 10^18, so the loop below cannot overflow.
    if (digits.size() > static_cast<std::size_t>(kMaxSweepDigits))
        throw TooManyDigits();
    for (const char c : digits)
        number.coefficient = number.coefficient * 10 + (c - '0');
    return number;
}

// Read as the edits read a real, also for a sweep of the step count: its
// STEP may have a fraction, and its values are read as counts.
TDecimal SweepNumber(const std::string& text, std::string_view what, std::string_view separator) {
    CheckParameterText("--sweep: " + std::string(what), TReading::Real, text, separator);
    return ReadDecimal(text, separator);
}

// The signed coefficient of number written with the exponent scale.
std::int64_t OnScale(const TDecimal& number, std::int64_t scale) {
    // A zero returns before the shift is worked out: SweepValues leaves its exponent out of the
    // scale, so the shift could be negative.
    if (number.coefficient == 0)
        return 0;
    const std::int64_t shift = number.exponent - scale;
    const std::int64_t digits =
        static_cast<std::int64_t>(std::to_string(number.coefficient).size());
    // shift + digits is the length of the scaled number, tested before multiplying so that the
    // product stays below 10^18. For 200 on scale -1 the coefficient is 2 and the shift 3, giving
    // 4 digits and the value 2000.
    if (shift + digits > kMaxSweepDigits)
        throw TooManyDigits();
    const std::int64_t value = number.coefficient * PowerOfTen(shift);
    return number.negative ? -value : value;
}

// coefficient * 10^exponent without a superfluous zero: in the positional
// form from 1e-6 up to 1e21 in size, with an exponent beyond.
std::string DecimalText(std::int64_t coefficient, std::int64_t exponent, bool negativeZero,
                        std::string_view separator) {
    if (coefficient == 0)
        return negativeZero ? "-0" : "0";
    std::string text = coefficient < 0 ? "-" : "";
    // The magnitude's digits; -coefficient cannot overflow below 10^18.
    std::string digits = std::to_string(coefficient < 0 ? -coefficient : coefficient);
    // Ends because the coefficient is not 0 here. Without the trailing zeros, 10 on scale -1 is
    // written "1" and not "1.0".
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    const std::int64_t n = static_cast<std::int64_t>(digits.size());
    // Chooses the form. 1302 with exponent -1 has n = 4 and point = 3, giving "130.2"; 1 with
    // exponent -6 has point = -5, giving "0.000001"; 1 with exponent -7 has point = -6 and falls
    // through to "1e-7".
    const std::int64_t point = exponent + n;  // digits before the separator
    if (n <= point && point <= 21) {
        text += digits + std::string(static_cast<std::size_t>(point - n), '0');
    } else if (0 < point && point <= 21) {
        text += digits.substr(0, static_cast<std::size_t>(point));
        text += separator;
        text += digits.substr(static_cast<std::size_t>(point));
    } else if (-6 < point && point <= 0) {
        text += "0";
        text += separator;
        text += std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else {
        text += digits.substr(0, 1);
        if (n > 1) {
            text += separator;
            text += digits.substr(1);
        }
        // One digit stands before the separator in this form, so the written exponent is point -
        // 1; its sign is written separately to give a plus as well.
        text += point - 1 >= 0 ? "e+" : "e-";
        text += std::to_string(point - 1 >= 0 ? point - 1 : 1 - point);
    }
    return text;
}

std::int64_t ShardNumber(std::string_view text, std::string_view whole) {
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so "3x" is caught only by
    // comparing the end pointer. A negative number passes here and is refused by the range check
    // in ParseShard.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        throw EUsage("--shard: '" + std::string(whole) + "' is not K/N with whole numbers K and N");
    }
    return value;
}

}  // namespace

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
    // A missing first colon carries npos over to second, so the one test below covers too few
    // colons as well as a third one.
    const std::size_t second = first == std::string_view::npos ? first : rest.find(':', first + 1);
    if (second == std::string_view::npos || rest.find(':', second + 1) != std::string_view::npos)
        throw malformed();
    request.from = std::string(rest.substr(0, first));
    request.to = std::string(rest.substr(first + 1, second - first - 1));
    request.step = std::string(rest.substr(second + 1));
    // Serves only to look the name up; its texts are never read.
    TRunTexts probe;
    if (SweptField(probe, request.name) == nullptr) {
        throw EUsage("--sweep: '" + request.name +
                     "' is not a parameter; one of steps, q, r, b, h, x0, y0, z0");
    }
    return request;
}

std::vector<TSweepValue> SweepValues(const TSweepRequest& request, std::string_view separator) {
    const TDecimal from = SweepNumber(request.from, "FROM", separator);
    const TDecimal to = SweepNumber(request.to, "TO", separator);
    const TDecimal step = SweepNumber(request.step, "STEP", separator);
    if (step.coefficient == 0)
        throw EUsage("--sweep: STEP is 0");
    // The finest exponent of the three; a zero has none of its own.
    std::int64_t scale = step.exponent;
    for (const TDecimal* number : {&from, &to}) {
        if (number->coefficient != 0)
            scale = std::min(scale, number->exponent);
    }
    const std::int64_t first = OnScale(from, scale);
    const std::int64_t last = OnScale(to, scale);
    const std::int64_t stride = OnScale(step, scale);
    // Both within 10^18 in size, so the difference fits.
    const std::int64_t span = last - first;
    // When FROM equals TO, either sign of STEP is accepted and the sweep has one value.
    if (span != 0 && (span < 0) != (stride < 0))
        throw EUsage("--sweep: STEP leads away from TO");
    // span and stride agree in sign, so the division drops the remainder and no value passes TO.
    // With 10, 20 and 3, span / stride is 3 and the count 4: 1, 1.3, 1.6 and 1.9. The limit is
    // tested before any memory is reserved.
    const std::int64_t count = span / stride + 1;
    if (count > kMaxSweepValues)
        throw EUsage("--sweep: more than " + std::to_string(kMaxSweepValues) + " values");
    const TReading reading = ReadingOf(request.name);
    std::vector<TSweepValue> values;
    values.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        // Between FROM and TO, so within 10^18 in size too. Value 0 is FROM
        // as typed, down to the sign of a zero.
        const std::int64_t value = first + i * stride;
        // The sign flag matters only for a zero, and only in place 0: FROM "-0" stays "-0", while
        // a sweep from -1 to 1 by 1 passes through a plain "0".
        std::string text = DecimalText(value, scale, i == 0 && from.negative, separator);
        // Each text is checked under the swept parameter's own reading, so one unreadable value
        // refuses the sweep before the list is returned.
        CheckParameterText("--sweep: value " + text, reading, text, separator);
        values.push_back({i, std::move(text)});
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
    shard.n = ShardNumber(text.substr(slash + 1), text);
    // Also guarantees that n is at least 1, which the remainder in ShardOf relies on.
    if (shard.n < 1 || shard.k < 1 || shard.k > shard.n) {
        throw EUsage("--shard: K must be from 1 to N in '" + std::string(text) + "'");
    }
    return shard;
}

std::vector<TSweepValue> ShardOf(const std::vector<TSweepValue>& values, const TShard& shard) {
    std::vector<TSweepValue> slice;
    // Shards interleave: of values 0 to 6, shard 2/3 gets 1 and 4. Each index falls to exactly one
    // K, so the N shards together cover the sweep without overlap, and the values keep their index
    // in the whole sweep.
    std::copy_if(values.begin(), values.end(), std::back_inserter(slice),
                 [&](const TSweepValue& value) { return value.index % shard.n == shard.k - 1; });
    return slice;
}

// texts is taken by value, so the caller's texts stay as they were and can serve the next value.
// An unknown name returns them unchanged.
TRunTexts WithSweptText(TRunTexts texts, const std::string& name, const std::string& value) {
    std::string* field = SweptField(texts, name);
    if (field != nullptr)
        *field = value;
    return texts;
}
