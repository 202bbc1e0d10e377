#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages Vitrell needs, skipping what
# is there already. Run as root (or with sudo).
#   install-deps.sh start   what building and running the window need
#   install-deps.sh         that and everything the tests, the package and
#                           the other CI stages need
set -euo pipefail

# Building and running the window.
start_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins fonts-dejavu-core
    # the pictures' SVG export
    qt6-svg-dev
    # Qt's own dialogs and menus in the locale's language
    qt6-translations-l10n
    # lrelease, which compiles the window's English table at build time
    qt6-l10n-tools
    # vitrell-cli: its option parser (header only) and SHA-256 for the fingerprint
    libcli11-dev nettle-dev
)
# The suites, benchmarks and CI stages.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    # the compiler cache every build of the test command goes through
    ccache
    # the formatting check
    clang-format
    # end-to-end tests: a real X server, input, clipboard, screenshots, the
    # error box read through the accessibility bus
    xvfb xdotool xclip x11-utils imagemagick dbus-x11 at-spi2-core python3-pyatspi
    # the exported SVG and PDF rendered by tools of their own
    librsvg2-bin poppler-utils
    locales
    # the tests on 64-bit ARM, cross-compiled and run under qemu; nettle for
    # the target through Debian's multiarch
    g++-aarch64-linux-gnu qemu-user-static nettle-dev:arm64
    # the fuzzing smoke: libFuzzer comes with clang's runtime
    clang libclang-rt-dev
    # the Debian package and its checks
    debhelper lintian desktop-file-utils appstream
    # the README's sweeps on a one-node Slurm cluster and with GNU parallel
    slurm-wlm munge parallel
    # the web page: WebAssembly, and the browser its tests drive
    emscripten chromium
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

case "${1:-all}" in
    start) packages=("${start_packages[@]}") ;;
    all) packages=("${start_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: $0 [start]" >&2
        exit 2
        ;;
esac

# The ARM build links the target's nettle, installed as an arm64 package.
if [ "${1:-all}" = all ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${1:-all}" = start ] && exit 0

# The end-to-end tests compare listings under a Russian locale (decimal comma).
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    $sudo sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi
