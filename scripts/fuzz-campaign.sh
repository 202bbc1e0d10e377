#!/usr/bin/env bash
# A long fuzzing campaign that grows the committed corpus: builds the
# libFuzzer targets (clang, AddressSanitizer + UBSan), runs each named target
# in turn for SECONDS at the lowest priority, seeded with its committed
# corpus, then merges and minimises what it found back into
# fuzz/corpus/<target>/ (-merge=1). Commit the result.
#   scripts/fuzz-campaign.sh SECONDS target...   e.g. 3600 run
# Targets are named without the _fuzz suffix. Stops at the first finding,
# leaving the crashing input in build-fuzz/<target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="$1"
shift

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVITRELL_BUILD_FUZZ=ON \
    -DVITRELL_BUILD_UI=OFF -DVITRELL_BUILD_BENCH=OFF >/dev/null
binaries=()
for name in "$@"; do
    binaries+=("${name}_fuzz")
done
nice -n 19 cmake --build build-fuzz --target "${binaries[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "$@"; do
    # A copy, so that a rebuild during the campaign does not change what runs.
    binary="build-fuzz/campaign/${name}_fuzz"
    work="build-fuzz/campaign/$name"
    merged="build-fuzz/campaign/$name-merged"
    mkdir -p "$work"
    cp "build-fuzz/fuzz/${name}_fuzz" "$binary"
    log="build-fuzz/campaign/$name.log"
    nice -n 19 "$binary" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/${name}-" "$work" "fuzz/corpus/$name" >"$log" 2>&1
    echo "$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -n 1)"
    rm -rf "$merged"
    mkdir -p "$merged"
    nice -n 19 "$binary" -merge=1 "$merged" "fuzz/corpus/$name" "$work" \
        >>"$log" 2>&1
    rm -rf "fuzz/corpus/$name"
    mv "$merged" "fuzz/corpus/$name"
    echo "$name: $(ls "fuzz/corpus/$name" | wc -l) files in fuzz/corpus/$name"
done
