// The whole of vitrell-cli but its entry point: arguments in, output on two
// streams, an exit status out. The entry point hands in what comes from the
// platform.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/picture_writer.h"
#include "core/trajectory.h"

// Exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRunFailed = 1;
inline constexpr int kExitUsage = 2;

struct TCliPlatform {
    // The locale's decimal separator, read the way the window reads it.
    std::function<std::string()> localeSeparator;
    // Makes the picture writer on first use; empty where pictures are not built.
    std::function<TPictureWriter&()> pictures;
    // Cores for --jobs' default.
    int cores = 1;
    // The memory budget of a single run's trajectory and of its 3D scene;
    // empty: the system's FitsInMemory. Tests hand in a small one.
    TFitsInMemory fits;
};

// The picture writer, or EUsage naming option where this build makes none.
TPictureWriter& Pictures(const TCliPlatform& platform, const char* option);

// Runs the command line; every failure ends as one line on err.
int CliMain(const std::vector<std::string>& args, const TCliPlatform& platform, std::FILE* out,
            std::FILE* err);
