// The texts a fresh window shows in its eight edits, written with ",": the
// command line's defaults too.
#pragma once

#include <string_view>

#include "run/run_calculation.h"

TRunTexts StartTexts();

// The same texts with separator in place of ",", for a window whose locale
// writes numbers otherwise: "0.007" and "0.1" with ".".
TRunTexts StartTexts(std::string_view separator);
