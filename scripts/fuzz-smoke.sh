#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs
# each for a fixed time, seeded with the committed corpus: every target with a
# folder in fuzz/corpus/, two at a time. Fails on any finding. FUZZ_SECONDS
# sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
targets=()
for folder in fuzz/corpus/*/; do
    name="$(basename "$folder")"
    targets+=("${name}_fuzz")
done

source scripts/compiler-cache.sh
# The coverage ignore list is named by its absolute path, which ccache would
# hash, so that a clone elsewhere would miss every object: its contents are
# hashed instead.
export CCACHE_IGNOREOPTIONS='-fsanitize-coverage-ignorelist=*'
export CCACHE_EXTRAFILES="$PWD/cmake/fuzz_ignore.txt"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $VITRELL_LAUNCHER \
    -DCMAKE_CXX_COMPILER=clang++ -DVITRELL_BUILD_FUZZ=ON -DVITRELL_WERROR=ON \
    -DVITRELL_BUILD_UI=OFF -DVITRELL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# One target's run; its output goes to its log, its verdict to its .result.
smoke() {
    local target="$1"
    local seeds="fuzz/corpus/${target%_fuzz}" work="build-fuzz/corpus/${target%_fuzz}"
    local log="build-fuzz/${target}.log"
    mkdir -p "$work"
    # New inputs go to the work folder; the committed seeds are only read.
    if "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/${target}-" "$work" "$seeds" >"$log" 2>&1; then
        local runs
        runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -n 1 || true)
        echo "$target: ${runs:-done}, no findings in ${seconds}s" >"build-fuzz/$target.result"
    else
        echo "$target: FAILED (see $log and build-fuzz/${target}-*)" >"build-fuzz/$target.result"
    fi
}
# Each fuzzer uses one core and its own folders: two run at a time, so that
# each still gets a core of its own for its whole time on a two-core machine.
jobs="${VITRELL_JOBS:-2}"
for target in "${targets[@]}"; do
    rm -f "build-fuzz/$target.result"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n
    done
    smoke "$target" &
done
wait
failed=0
for target in "${targets[@]}"; do
    result=$(cat "build-fuzz/$target.result")
    if [[ "$result" == *FAILED* ]]; then
        tail -n 60 "build-fuzz/${target}.log"
        failed=1
    fi
    echo "$result"
done
exit "$failed"
