// The texts a fresh window shows in its eight edits, written with ",".
#pragma once

#include "run/run_calculation.h"

namespace vitrell_test {

inline TRunTexts DefaultTexts() {
    TRunTexts texts;
    texts.steps = "1500";
    texts.q = "10";
    texts.r = "28";
    texts.b = "3";
    texts.h = "0,007";
    texts.x0 = "0,1";
    texts.y0 = "0,1";
    texts.z0 = "0,1";
    return texts;
}

}  // namespace vitrell_test
