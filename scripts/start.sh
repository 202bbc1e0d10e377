#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vitrell.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display. Start one, e.g. 'Xvfb :99 & export DISPLAY=:99', or run over 'ssh -X'."
    exit 1
fi
exec build/ui/vitrell
