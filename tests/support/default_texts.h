// The texts a fresh window shows in its eight edits, written with ",".
#pragma once

#include "run/start_texts.h"

namespace vitrell_test {

inline TRunTexts DefaultTexts() {
    return StartTexts();
}

}  // namespace vitrell_test
