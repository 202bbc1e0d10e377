#!/usr/bin/env bash
# Builds the page: the computing layers and web/'s binding compiled to
# WebAssembly with Debian's Emscripten (the portable extended real, since
# WebAssembly has no x87), and the page's files beside them, into
# build-web/site/ (or $1). Serve it with:
#   python3 -m http.server -d build-web/site 8000
# The plots' labels are drawn once with the window's own font by a native
# tool (vitrell-web-glyphs, from the Qt build) and compiled in.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
site=${1:-build-web/site}
host=${VITRELL_WEB_HOST_BUILD:-build-web/host}
wasm=build-web/wasm

source scripts/compiler-cache.sh
jobs=${VITRELL_JOBS:-2}

# The label tool, in a native build of its own unless one is given.
if [ ! -f "$host/CMakeCache.txt" ]; then
    cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVITRELL_BUILD_TESTS=OFF \
        -DVITRELL_BUILD_BENCH=OFF $VITRELL_LAUNCHER >/dev/null
fi
cmake --build "$host" --parallel "$jobs" --target vitrell-web-glyphs
mkdir -p build-web/generated
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp} \
    "$host/web/vitrell-web-glyphs" >build-web/generated/label_glyphs.inc.new
if ! cmp -s build-web/generated/label_glyphs.inc.new build-web/generated/label_glyphs.inc; then
    mv build-web/generated/label_glyphs.inc.new build-web/generated/label_glyphs.inc
else
    rm build-web/generated/label_glyphs.inc.new
fi

# Debian's emcc runs its JavaScript optimiser on Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# WebAssembly's own exceptions: the runs fail by throwing, and these cost
# nothing until thrown. The compatibility header fills what Debian 12's
# libc++ 13 lacks of C++20.
emcmake cmake -S . -B "$wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVITRELL_BUILD_UI=OFF -DVITRELL_BUILD_TESTS=OFF -DVITRELL_BUILD_BENCH=OFF -DVITRELL_WERROR=ON \
    "-DCMAKE_CXX_FLAGS=-fwasm-exceptions -include $root/web/compat/std_compat.h" \
    -DVITRELL_WEB_GLYPHS_DIR="$root/build-web/generated" $VITRELL_LAUNCHER >/dev/null
cmake --build "$wasm" --parallel "$jobs"

mkdir -p "$site"
cp web/page/index.html web/page/vitrell.css web/page/vitrell.js web/page/worker.js "$site/"
# The window's English table, as the page reads it in an English browser:
# each Russian source text with its finished English one.
python3 - translations/vitrell_en.ts "$site/vitrell_en.json" <<'PY'
import json
import sys
import xml.etree.ElementTree as ElementTree

table = {}
for message in ElementTree.parse(sys.argv[1]).iter('message'):
    translation = message.find('translation')
    if translation is not None and translation.get('type') is None and translation.text:
        table[message.findtext('source')] = translation.text
with open(sys.argv[2], 'w', encoding='utf-8') as out:
    json.dump(table, out, ensure_ascii=False, indent=0, sort_keys=True)
PY
cp "$wasm/web/vitrell_web.js" "$wasm/web/vitrell_web.wasm" "$site/"
bytes=$(gzip -9c "$site/vitrell_web.wasm" | wc -c)
echo "build-web: $site (vitrell_web.wasm $(wc -c <"$site/vitrell_web.wasm") bytes, $bytes gzipped)"
