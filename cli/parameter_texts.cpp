// Parameter texts read with the run's own conversions before any run.
#include "cli/parameter_texts.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "cli/usage_error.h"
#include "core/exceptions.h"
#include "core/run_params.h"
#include "present/listing/failure_text.h"

namespace {

// The converted value is dropped; what counts is whether the conversion throws, which Reads turns
// into false and CheckParameterText into a message.
void Read(TReading reading, std::string_view text, std::string_view separator) {
    if (reading == TReading::Count) {
        ConvertStepCount(text, separator);
    } else {
        ConvertReal(text, separator);
    }
}

bool Reads(TReading reading, std::string_view text, std::string_view separator) {
    try {
        Read(reading, text, separator);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

// Every name but exactly "steps" reads as a real, an unknown one included.
TReading ReadingOf(std::string_view name) {
    return name == "steps" ? TReading::Count : TReading::Real;
}

void CheckParameterText(std::string_view what, TReading reading, std::string_view text,
                        std::string_view separator) {
    try {
        Read(reading, text, separator);
    } catch (const Exception& e) {
        std::string message = std::string(what) + ": " + FailureText(e.Message());
        constexpr std::string_view kUsual[] = {",", "."};
        // The separator in use is skipped, as the text has just failed with it. With "." in use
        // only "," is tried; with ";" both are, the comma first, and the first that reads is the
        // one suggested.
        const auto* other = std::find_if(std::begin(kUsual), std::end(kUsual), [&](auto usual) {
            return usual != separator && Reads(reading, text, usual);
        });
        if (other != std::end(kUsual)) {
            message += " The decimal separator is '" + std::string(separator) + "'; --separator " +
                       std::string(*other) + " reads it.";
        }
        throw EUsage(message);
    }
}

void CheckRunTexts(const TRunTexts& texts, std::string_view except, std::string_view separator) {
    // The pairs refer to the strings in texts without copying them. Their order decides which bad
    // text is reported, since the first failure throws.
    const std::pair<std::string_view, const std::string&> fields[] = {
        {"steps", texts.steps}, {"q", texts.q},   {"r", texts.r},   {"b", texts.b},
        {"h", texts.h},         {"x0", texts.x0}, {"y0", texts.y0}, {"z0", texts.z0}};
    for (const auto& [name, text] : fields) {
        // except is a bare name such as "h", without dashes; one that matches no field leaves all
        // eight checked.
        if (name != except)
            CheckParameterText("--" + std::string(name), ReadingOf(name), text, separator);
    }
}
