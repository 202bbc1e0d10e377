// --orbit and --extrapolate: measures that make runs of their own in place of
// the one the texts describe, and print what they find on standard output.
#pragma once

#include <cstdio>
#include <string>

#include "cli/chaos/chaos_options.h"
#include "run/run_calculation.h"

// The orbit of options.orbit, or with --extrapolate the orbit's or the
// spectrum's levels and their extrapolation, for the parameters of texts
// (CheckRunTexts has read them). The exit status: 1 with the reason on err
// when there is no orbit or a run fails; EUsage for a spectrum the texts'
// steps cannot give, before any run.
int PrintOwnRuns(const TChaosOptions& options, const TRunTexts& texts, const std::string& separator,
                 std::FILE* out, std::FILE* err);
