#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (default, asan, tsan or win32)
# Except for win32 it runs the Python host's pytest suite after the C++ suites.
#
# win32 cross-builds the Windows module ZYRA.xop, the programs and the
# installer ZYRA-Setup.exe, and runs the suite under Wine in a fresh 32-bit
# prefix, one test program at a time: the tests there share the machine's
# registry and the user's shell folders. The installer's test makes fresh
# 32-bit and 64-bit prefixes of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
preset="${1:-default}"
zyra_install_packages "$preset"
jobs="$(nproc 2>/dev/null || echo 2)"
if [ "$preset" = win32 ]; then
    WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/zyra-wine-XXXXXX")/prefix"
    export WINEPREFIX
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$(dirname "$WINEPREFIX")"' EXIT
    scripts/wine-run.sh cmd /c exit 0 || true
fi
cmake --preset "$preset" -G Ninja
cmake --build --preset "$preset" -j "$jobs"
if [ "$preset" = win32 ]; then
    ctest --preset "$preset" -j 1
else
    ctest --preset "$preset" -j "$jobs"
fi
# The Python host's suite, under the preset's sanitizers too.
if [ "$preset" != win32 ]; then
    cmake --build --preset "$preset" --target pytest
fi
