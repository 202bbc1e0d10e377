#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer and
# runs the unit and UI test suites and the fuzz corpus replays (not the
# end-to-end ones, which drive the normal build). Fails on any test failure or
# sanitizer report.
#
# The comparison of the soft-float with the x87 unit takes 10^6 cases per
# operation here, not 10^7: under the sanitizers it looks for memory errors
# and undefined behaviour (shifts, overflows) on the paths its shaped operands
# reach, which 10^6 of them reach as well, at about 75 s of CPU instead of
# 12.5 min; the everyday and the Release builds compare all 10^7 bit for bit.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $VITRELL_LAUNCHER \
    -DVITRELL_SANITIZE=ON -DVITRELL_BUILD_BENCH=OFF -DVITRELL_WERROR=ON >/dev/null
cmake --build build-asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export VITRELL_DIFFERENTIAL_CASES="${VITRELL_DIFFERENTIAL_CASES:-1000000}"
ctest --test-dir build-asan --output-on-failure -j2 -LE e2e
