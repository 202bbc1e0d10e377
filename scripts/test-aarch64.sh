#!/usr/bin/env bash
# Cross-builds the core, listing and command-line tests for 64-bit ARM, where
# long double is not the x87 format and the portable extended real does the
# arithmetic, and runs them under qemu-aarch64-static: the same digits, and the
# same fingerprint of the default run, must come out as on x86-64. Installs
# what is missing first. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

source scripts/compiler-cache.sh
cmake -S . -B build-aarch64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVITRELL_WERROR=ON \
    $VITRELL_LAUNCHER \
    -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DVITRELL_BUILD_UI=OFF -DVITRELL_BUILD_BENCH=OFF >/dev/null
cmake --build build-aarch64 --parallel "${VITRELL_JOBS:-2}"
# Under qemu-user a process that has started a thread never ends, so the
# suites of the run's helper thread, and the explorer's curves drawn in halves
# on two threads, stay on the build machine; the timeout turns any other such
# hang into a failure instead of a stalled stage.
threaded='PlotsAhead|PlotsAside|PlotsCancelled|RunWithHelper|RunCancelled|RunKeepsArrays|BlocksAside|TrajectoryPages|AJobThatFitsOnlyAlone|InHalves|RunResult.*with_the_helper'
ctest --test-dir build-aarch64 --output-on-failure -j2 --timeout 900 -E "$threaded"
