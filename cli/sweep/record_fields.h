// What every sweep's record names of the run itself, in the order written:
// the eight texts as given and the measures that change a line. A sweep
// adds the fields of its own (the values, the shard) around them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cli/cli_options.h"

std::vector<std::pair<std::string, std::string>> RunFieldsOf(const TCliOptions& options);
