#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, window and
# end-to-end suites; the same unit and window suites under AddressSanitizer and
# UndefinedBehaviorSanitizer; a short fuzzing smoke; and the core and listing
# suites cross-built for 64-bit ARM under qemu. Runs every stage and exits
# non-zero when any of them fails.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1

failed=()
stage() {
    local name="$1"
    shift
    echo "=== $name"
    if ! "$@"; then
        failed+=("$name")
    fi
}

stage "build" bash scripts/build.sh
stage "tests" ctest --test-dir build --output-on-failure -j2
stage "sanitizers" bash scripts/test-sanitizers.sh
stage "fuzzing" bash scripts/fuzz-smoke.sh
stage "aarch64" bash scripts/test-aarch64.sh
stage "package" bash scripts/test-package.sh

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "All stages passed."
