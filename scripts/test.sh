#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the formatting check;
# the unit, window and end-to-end suites; a Release build with GCC and
# Debian's hardening flags and its unit and window suites; the same unit and
# window suites under AddressSanitizer and UndefinedBehaviorSanitizer; a short
# fuzzing smoke; and the core and listing suites cross-built for 64-bit ARM
# under qemu. Stops when the build fails (every later stage would test a stale
# build); otherwise runs every stage and exits non-zero when any of them fails.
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

stage "format" bash scripts/check-format.sh
echo "=== build"
if ! bash scripts/build.sh; then
    echo "FAILED: build (no further stage runs)"
    exit 1
fi
stage "tests" ctest --test-dir build --output-on-failure -j2
stage "release" bash scripts/test-release.sh
stage "sanitizers" bash scripts/test-sanitizers.sh
stage "fuzzing" bash scripts/fuzz-smoke.sh
stage "aarch64" bash scripts/test-aarch64.sh
stage "package" bash scripts/test-package.sh

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "All stages passed."
