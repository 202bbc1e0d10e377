// A line read back from a sweep's record, checked against what the sweep
// writes for a value, so that a line changed on disk is never taken for a
// run's result: the numbers must be the shortest texts that read back, the
// fingerprint its 64 digits, a failure one that a run reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Why fields, a line's after its value, are no fields a sweep with separator
// writes: x, y, z, the fingerprint when fingerprint (--fingerprint), and
// lambda1 after them with --lyapunov; or a failure's text alone. Nothing when
// they are.
std::optional<std::string> RecordFieldsProblem(const std::vector<std::string>& fields,
                                               std::string_view separator, bool fingerprint);
