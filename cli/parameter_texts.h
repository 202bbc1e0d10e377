// The run's parameter texts read before a run, as the run will read them, so
// that a text that can never run fails once with its option's name instead of
// failing every run alike.
#pragma once

#include <string_view>

#include "run/run_calculation.h"

// How the run reads a parameter: steps as a count, the others as reals.
enum class TReading { Real, Count };
TReading ReadingOf(std::string_view name);

// Reads text as the run reads it. EUsage "<what>: <the run's message>." when it does not read;
// where the other usual separator (',' or '.') would have read it, the message says so and names
// --separator.
void CheckParameterText(std::string_view what, TReading reading, std::string_view text,
                        std::string_view separator);

// Every text of texts but the one of parameter except, in the run's order,
// each named by its option (--steps, --q, ..., --z0).
void CheckRunTexts(const TRunTexts& texts, std::string_view except, std::string_view separator);
