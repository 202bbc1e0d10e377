#!/usr/bin/env bash
# Builds the Debian package of Vitrell into out/ with debhelper and prints its
# path. The source is copied into build-package/ first, since the Debian tools
# write beside the source tree; the changelog entry is made there from the
# version and release date in CMakeLists.txt, the one place they are kept.
#
# The package's build is the project's Release build: debhelper builds it
# with Debian's hardening flags and runs the unit and window suites in it
# (DEB_BUILD_OPTIONS=nocheck leaves them out). Here it also goes through the
# compiler cache, with warnings as errors; neither is part of the package's
# own rules, so a Debian builder needs no ccache. With --deb-path it only
# prints the path the package goes to.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(Vitrell VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
release_date=$(sed -n 's/^set(VITRELL_RELEASE_DATE "\([0-9-]*\)")/\1/p' CMakeLists.txt)
[ -n "$version" ] && [ -n "$release_date" ] || {
    echo "package.sh: no version or release date in CMakeLists.txt" >&2
    exit 1
}
deb="out/vitrell_${version}_$(dpkg --print-architecture).deb"
if [ "${1:-}" = --deb-path ]; then
    echo "$deb"
    exit 0
fi
source scripts/compiler-cache.sh
export VITRELL_CMAKE_OPTIONS="$VITRELL_LAUNCHER -DVITRELL_WERROR=ON"

work=build-package
tree="$work/vitrell-$version"
rm -rf "$work" "$deb"
mkdir -p "$tree" out
# The files git knows of, committed or not, and none of the build trees.
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$tree"

maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
cat >"$tree/debian/changelog" <<CHANGELOG
vitrell ($version) unstable; urgency=medium

  * Release $version.

 -- $maintainer  $(LC_ALL=C date -u -R -d "$release_date")
CHANGELOG

(cd "$tree" && dpkg-buildpackage -b -us -uc -j"$(nproc)" >../build.log 2>&1) || {
    tail -80 "$work/build.log" >&2
    echo "package.sh: the package build failed; the whole log is in $work/build.log" >&2
    exit 1
}
# The suites' summary, on the error stream: the path alone goes to the output.
grep -E '^[0-9]+% tests passed' "$work/build.log" >&2 || true
mv "$work/$(basename "$deb")" out/
echo "$deb"
