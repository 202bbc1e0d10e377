#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs
# each for a fixed time, seeded with the committed corpus. Fails on any
# finding. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
targets=(parse_real_fuzz format_real_fuzz run_fuzz line_fuzz listing_store_fuzz)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVITRELL_BUILD_FUZZ=ON \
    -DVITRELL_BUILD_UI=OFF -DVITRELL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
    seeds="fuzz/corpus/${target%_fuzz}"
    work="build-fuzz/corpus/${target%_fuzz}"
    mkdir -p "$work"
    log="build-fuzz/${target}.log"
    # New inputs go to the work folder; the committed seeds are only read.
    if ! "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/${target}-" "$work" "$seeds" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target: FAILED (see $log and build-fuzz/${target}-*)"
        exit 1
    fi
    runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -n 1)
    echo "$target: ${runs:-done}, no findings in ${seconds}s"
done
