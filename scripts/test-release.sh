#!/usr/bin/env bash
# The Release stage. By default it is the package's own build: Release with
# GCC and Debian's hardening flags (dpkg-buildflags), warnings as errors,
# whose unit and window suites run inside dpkg-buildpackage (not the
# end-to-end ones, which drive the everyday build); the package it makes goes
# to out/, where the package stage checks it, so the two stages share one
# build.
#
# BUILD_TYPE, CXX or HARDENING=0 choose another configuration instead, built
# in a folder of its own, e.g. BUILD_TYPE=MinSizeRel CXX=clang++; HARDENING=0
# leaves Debian's flags out, whose -O2 would otherwise override the build
# type's.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${BUILD_TYPE:-}${CXX:-}${HARDENING:-}" ]; then
    bash scripts/package.sh
    exit
fi
source scripts/compiler-cache.sh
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
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" $VITRELL_LAUNCHER \
    -DVITRELL_WERROR=ON -DVITRELL_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j2 -LE e2e
