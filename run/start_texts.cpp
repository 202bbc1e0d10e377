// The start texts, written once for the window, the command line and the tests.
#include "run/start_texts.h"

#include <string>
#include <utility>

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

TRunTexts StartTexts(std::string_view separator) {
    TRunTexts texts = StartTexts();
    for (std::string* text :
         {&texts.steps, &texts.q, &texts.r, &texts.b, &texts.h, &texts.x0, &texts.y0, &texts.z0}) {
        std::string written;
        for (const char c : *text) {
            if (c == ',')
                written += separator;
            else
                written += c;
        }
        *text = std::move(written);
    }
    return texts;
}
