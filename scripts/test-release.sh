#!/usr/bin/env bash
# A second configuration beside the everyday one: a Release build with GCC and
# Debian's hardening flags (dpkg-buildflags, as a package build gets them),
# warnings as errors, then the unit and window suites (not the end-to-end
# ones, which drive the everyday build). BUILD_TYPE and CXX choose another
# configuration, e.g. BUILD_TYPE=MinSizeRel CXX=clang++; HARDENING=0 leaves
# Debian's flags out, whose -O2 would otherwise override the build type's.
set -euo pipefail
cd "$(dirname "$0")/.."
type="${BUILD_TYPE:-Release}"
compiler="${CXX:-g++}"
dir="build-$(echo "$type" | tr '[:upper:]' '[:lower:]')-$(basename "$compiler")"

cxxflags=""
ldflags=""
if [ "${HARDENING:-1}" != 0 ]; then
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    ldflags="$(dpkg-buildflags --get LDFLAGS)"
    dir="$dir-hardened"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DVITRELL_WERROR=ON -DVITRELL_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j2 -LE e2e
