// The texts a fresh window shows in its eight edits, written with ",": the
// command line's defaults too.
#pragma once

#include "run/run_calculation.h"

TRunTexts StartTexts();
