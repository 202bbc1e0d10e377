# shellcheck shell=bash
# Sourced by every script that builds: the compiler cache (ccache) that all
# the project's builds share, kept outside the clone so that a later run, in
# this clone or in a fresh one elsewhere on the machine, finds its objects.
# Sets the environment ccache reads and VITRELL_LAUNCHER, the CMake option
# that puts it in front of the compiler.
#
# The cache is /var/cache/vitrell-ccache where that is writable (root, CI),
# else ~/.cache/vitrell-ccache; VITRELL_CCACHE_DIR names another. Paths under
# the clone's root are hashed relative to it, and the build folder not at
# all, so clones in other folders share the objects. Clear it with
#     ccache -C -d /var/cache/vitrell-ccache    (or rm -rf the folder)

vitrell_cache_dir="${VITRELL_CCACHE_DIR:-/var/cache/vitrell-ccache}"
if ! mkdir -p "$vitrell_cache_dir" 2>/dev/null || [ ! -w "$vitrell_cache_dir" ]; then
    vitrell_cache_dir="${XDG_CACHE_HOME:-$HOME/.cache}/vitrell-ccache"
    mkdir -p "$vitrell_cache_dir"
fi
export CCACHE_DIR="$vitrell_cache_dir"
CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR
export CCACHE_NOHASHDIR=1
# Six configurations of the whole project take about 2 GB.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
unset vitrell_cache_dir
VITRELL_LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
export VITRELL_LAUNCHER
