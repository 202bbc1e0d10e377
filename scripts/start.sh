#!/usr/bin/env bash
# Installs what building and running need, builds the program alone (no
# tests, no benchmarks), and starts Vitrell.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh start
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVITRELL_BUILD_TESTS=OFF -DVITRELL_BUILD_BENCH=OFF >/dev/null
cmake --build build --target vitrell
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display. Start one, e.g. 'Xvfb :99 & export DISPLAY=:99', or run over 'ssh -X'."
    exit 1
fi
exec build/ui/vitrell
