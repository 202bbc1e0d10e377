// The start texts, written once for the window, the command line and the tests.
#include "run/start_texts.h"

TRunTexts StartTexts() {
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
