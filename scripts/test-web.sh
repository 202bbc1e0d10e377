#!/usr/bin/env bash
# Builds the page (scripts/build-web.sh) and drives it in Debian's headless
# Chromium with playwright-core, installed from tests/web/package-lock.json,
# against vitrell-cli of the build stage (build/, or $VITRELL_CLI); then prints
# the page's speed. Installs what is missing first. Exits non-zero when any
# test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh
cli=${VITRELL_CLI:-$root/build/cli/vitrell-cli}
if [ ! -x "$cli" ]; then
    echo "test-web: $cli is missing: run scripts/build.sh first" >&2
    exit 1
fi

# The label tool comes from the build stage's tree.
VITRELL_WEB_HOST_BUILD=${VITRELL_WEB_HOST_BUILD:-build} bash scripts/build-web.sh build-web/site

cd tests/web
# playwright-core brings no browser: the tests start /usr/bin/chromium.
npm ci --no-audit --no-fund --loglevel=error
VITRELL_WEB_SITE=$root/build-web/site VITRELL_CLI=$cli node --test

port=${VITRELL_WEB_SPEED_PORT:-8766}
python3 -m http.server -d "$root/build-web/site" --bind 127.0.0.1 "$port" >/dev/null 2>&1 &
server=$!
trap 'kill $server' EXIT
for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done
node speed.mjs "http://127.0.0.1:$port/index.html"
