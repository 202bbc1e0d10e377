#!/usr/bin/env bash
# Configures and builds everything into build/ (program, tests, benchmarks),
# with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
# The options are named, since the start command builds the same tree without them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVITRELL_BUILD_TESTS=ON -DVITRELL_WERROR=ON -DVITRELL_BUILD_BENCH=ON >/dev/null
cmake --build build
