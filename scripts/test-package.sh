#!/usr/bin/env bash
# The package stage: builds the Debian package, checks it with lintian and its
# desktop entry and metadata with their validators, installs it with apt-get,
# runs the installed program through the end-to-end default run and the
# no-display check, purges it and checks that none of its files is left.
# Needs root (or sudo); a vitrell package installed before is purged first.
# With a .deb as argument it checks that one (test.sh passes the one the
# release stage built) instead of building a new one.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

deb="${1:-}"
[ -n "$deb" ] || deb=$(bash scripts/package.sh)
[ -f "$deb" ] || {
    echo "No package $deb: its build failed (see the release stage)." >&2
    exit 1
}
echo "--- lintian $deb"
lintian --fail-on error,warning --info "$deb"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
echo "--- desktop entry and metadata"
# Hints count too: two main categories put the program twice in some menus.
validation=$(desktop-file-validate "$unpacked"/usr/share/applications/*.desktop 2>&1)
[ -z "$validation" ] || { echo "$validation" >&2; exit 1; }
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml

# What the package holds beside directories, as absolute paths.
mapfile -t files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\.||')
[ ${#files[@]} -gt 0 ] || { echo "$deb holds no file" >&2; exit 1; }

if dpkg-query -W -f='${Status}' vitrell 2>/dev/null | grep -q "ok installed"; then
    $sudo apt-get purge -y -qq vitrell >/dev/null
fi
echo "--- apt-get install ./$deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null
for file in "${files[@]}"; do
    [ -e "$file" ] || { echo "installed, but $file is missing" >&2; exit 1; }
done
echo "--- the installed program"
PYTHONDONTWRITEBYTECODE=1 python3 tests/e2e/default_run_comma.py /usr/bin/vitrell
PYTHONDONTWRITEBYTECODE=1 python3 tests/e2e/no_display.py /usr/bin/vitrell

echo "--- apt-get purge vitrell"
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq vitrell >/dev/null
left=()
for file in "${files[@]}"; do
    [ -e "$file" ] && left+=("$file")
done
if [ ${#left[@]} -gt 0 ]; then
    echo "left after purge: ${left[*]}" >&2
    exit 1
fi
echo "The package installs, runs and leaves nothing behind."
