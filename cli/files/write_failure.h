// A write that did not reach its file, standard output included, ends the
// program as a usage error naming the file and the system's reason: text cut
// short is never reported as a success.
#pragma once

#include <cstdio>
#include <string>

#include "cli/usage_error.h"

// What messages call standard output.
inline constexpr const char* kStandardOutput = "standard output";

// "cannot write WHAT: the system's reason for error" (EIO's when error is 0).
EUsage WriteFailure(const std::string& what, int error);

// Flushes out: 0 when all written to it arrived, else the reason (EIO's
// when an earlier write failed and its reason was not kept).
int FlushError(std::FILE* out);

// Flushes out; WriteFailure naming what when this or any earlier write to
// it failed.
void FlushWritten(std::FILE* out, const std::string& what);
