// The start texts, written once for the window, the command line and the tests.
#include "run/start_texts.h"

TRunTexts StartTexts() {
    // Built in place: assigning the literals one by one made GCC 12 at -O3
    // warn of an overlapping copy that cannot happen (-Wrestrict).
    return TRunTexts{.steps = "1500",
                     .q = "10",
                     .r = "28",
                     .b = "3",
                     .h = "0,007",
                     .x0 = "0,1",
                     .y0 = "0,1",
                     .z0 = "0,1"};
}
