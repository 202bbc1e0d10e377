// A sweep over one parameter (--sweep given once): one line per value, in
// value order, on every core, recorded with --out, drawn with --diagram.
#pragma once

#include <cstdio>
#include <string>

#include "cli/cli_main.h"
#include "cli/cli_options.h"

// The exit status: 0, 1 when a value failed, 2 for arguments that cannot be
// carried out (EUsage).
int RunValueSweep(const TCliOptions& options, const TCliPlatform& platform,
                  const std::string& separator, std::FILE* out, std::FILE* err);
