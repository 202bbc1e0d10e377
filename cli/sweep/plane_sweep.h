// A sweep over the plane of two parameters: its tiles spread over the
// process's cores (--jobs) and over tasks (--shard), recorded as they end
// (--out), put together again (--merge), drawn (--map). Standard output is
// the same bytes however the plane is run.
#pragma once

#include <cstdio>
#include <string>

#include "cli/cli_main.h"
#include "cli/cli_options.h"

// The plane of options.sweep (across) and options.sweepUp (up): one line per
// cell of this shard's tiles, in row order; the failures on err. Exit status
// as for a sweep.
int RunPlaneSweep(const TCliOptions& options, const TCliPlatform& platform,
                  const std::string& separator, std::FILE* out, std::FILE* err);
// The records of options.plane.merge as one plane: EUsage, before a line is
// written, when they are of different planes, repeat a tile, lack one, or a
// tile does not check.
int RunPlaneMerge(const TCliOptions& options, const TCliPlatform& platform, std::FILE* out,
                  std::FILE* err);
