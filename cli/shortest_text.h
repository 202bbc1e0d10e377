// A double as the shortest text that reads back to the same bits, with the
// run's decimal separator: what sweeps show and what their runs parse.
#pragma once

#include <string>
#include <string_view>

// std::to_chars' shortest form, its '.' replaced by separator.
std::string ShortestText(double v, std::string_view separator);
