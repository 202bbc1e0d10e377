#!/usr/bin/env bash
# Fails when any C++ source in the repository differs from what clang-format
# (the root .clang-format) makes of it, and shows the differences.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "Formatting clean."
