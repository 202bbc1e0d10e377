#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the formatting check;
# the unit, window and end-to-end suites; the package's own build (Release,
# GCC, Debian's hardening flags) and its unit and window suites; the same
# suites under AddressSanitizer and UndefinedBehaviorSanitizer; the window's
# menus, dialogs and explorer under valgrind's memcheck; a short
# fuzzing smoke; the core and listing suites cross-built for 64-bit ARM under
# qemu; and the package's checks, install and purge. Stops when the build
# fails (every later stage would test a stale build); otherwise runs every
# stage and exits non-zero when any of them fails. Ends with each stage's
# wall time and result.
#
# A stage is one line below: `stage NAME COMMAND...`; its time and result go
# into the table on their own.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

stage_names=()
stage_times=()
stage_results=()
started=$SECONDS
# Marks the start, so that only this command's test failures are listed.
since=$(mktemp)
trap 'rm -f "$since"' EXIT

# Runs the command as stage NAME, records its wall time and result, and
# returns the command's status.
stage() {
    local name="$1"
    shift
    echo "=== $name"
    local begin=$SECONDS status=0
    "$@" || status=$?
    stage_names+=("$name")
    stage_times+=($((SECONDS - begin)))
    if [ "$status" -eq 0 ]; then
        stage_results+=(passed)
    else
        stage_results+=(FAILED)
    fi
    return "$status"
}

minutes() {
    printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

# The tests that failed in this command's suites, by build tree, so that
# they show beside the table and not only far up the log.
print_failed_tests() {
    local log
    while IFS= read -r log; do
        echo "failed in ${log%%/Testing/*}:"
        sed 's/^/    /' "$log"
    done < <(find . -maxdepth 4 -path '*/Testing/Temporary/LastTestsFailed.log' -newer "$since" | sort)
}

# The table of every stage run so far and the whole command's wall time.
print_table() {
    local overall="$1" i
    echo
    print_failed_tests
    printf '%-12s %8s  %s\n' stage time result
    for i in "${!stage_names[@]}"; do
        printf '%-12s %8s  %s\n' "${stage_names[$i]}" "$(minutes "${stage_times[$i]}")" \
            "${stage_results[$i]}"
    done
    printf '%-12s %8s  %s\n' total "$(minutes $((SECONDS - started)))" "$overall"
}

stage "deps" bash scripts/install-deps.sh || {
    print_table FAILED
    exit 1
}
stage "format" bash scripts/check-format.sh
stage "build" bash scripts/build.sh || {
    print_table "FAILED (build; no further stage runs)"
    exit 1
}
stage "tests" ctest --test-dir build --output-on-failure -j2
# The package's build is the Release build: its suites run inside it, and the
# package stage checks the .deb it made.
stage "release" bash scripts/test-release.sh
stage "sanitizers" bash scripts/test-sanitizers.sh
stage "memcheck" bash scripts/test-memcheck.sh
stage "fuzzing" bash scripts/fuzz-smoke.sh
stage "aarch64" bash scripts/test-aarch64.sh
stage "slurm" bash scripts/test-slurm.sh
stage "web" bash scripts/test-web.sh
stage "package" bash scripts/test-package.sh "$(bash scripts/package.sh --deb-path)"

if [[ " ${stage_results[*]} " == *" FAILED "* ]]; then
    print_table FAILED
    exit 1
fi
print_table passed
