#!/usr/bin/env bash
# Cross-builds the core and listing tests for 64-bit ARM, where long double is
# not the x87 format and the portable extended real does the arithmetic, and
# runs them under qemu-aarch64-static: the same digits must come out as on
# x86-64. Installs the cross compiler and qemu when missing. Exits non-zero
# when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++-aarch64-linux-gnu qemu-user-static)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-aarch64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DVITRELL_BUILD_UI=OFF -DVITRELL_BUILD_BENCH=OFF >/dev/null
cmake --build build-aarch64 --parallel "${VITRELL_JOBS:-2}"
ctest --test-dir build-aarch64 --output-on-failure -j2
