#!/usr/bin/env bash
# Configures and builds everything into build/ (program, tests, benchmarks),
# with warnings as errors, through the compiler cache.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
# The options are named, since the start command builds the same tree without them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $VITRELL_LAUNCHER \
    -DVITRELL_BUILD_TESTS=ON -DVITRELL_WERROR=ON -DVITRELL_BUILD_BENCH=ON >/dev/null
cmake --build build
