#!/usr/bin/env bash
# Runs the window's paths through menus, dialogs, the explorer and its
# exports under valgrind's memcheck, which sees into Qt's own code: a plot
# menu freed under Qt's feet was found there, where an AddressSanitizer
# build of the project alone saw nothing, since the write was in Qt.
#
# The build uses the portable extended real: valgrind computes the x87's
# 80-bit operations in 64 bits, so the digits the tests compare would be
# wrong in the everyday build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
cmake -S . -B build-memcheck -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $VITRELL_LAUNCHER \
    -DVITRELL_PORTABLE_EXTENDED=ON -DVITRELL_BUILD_BENCH=OFF -DVITRELL_WERROR=ON >/dev/null
cmake --build build-memcheck --target vitrell_ui_tests
# The suites whose handlers open menus, dialogs, boxes and the explorer.
filter='PostedWork*:PlotMenu.*:Explorer.*:Explorer3d.*:ExplorerOrbits.*:ExplorerStatusLine.*:*ExplorerViewGuard*:ViewExport.*:ExportProgress.*:ErrorBox.*:MainWindow.*'
# Qt's regular expressions compile to machine code that memcheck cannot
# follow (the file dialog's name filters: "depends on uninitialised value"
# in code with no name); interpreted, they are checked like the rest.
QT_ENABLE_REGEXP_JIT=0 QT_QPA_PLATFORM=offscreen \
    valgrind --tool=memcheck --error-exitcode=97 --num-callers=40 \
    build-memcheck/tests/ui/vitrell_ui_tests --gtest_filter="$filter"
