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
# Only what needs reading: the build's output when it fails, the suite's
# summary, and the output of the tests that failed.
log="$(mktemp "${TMPDIR:-/tmp}/zyra-test-XXXXXX")"
trap 'rm -f "$log"' EXIT
if [ "$preset" = win32 ]; then
    trap 'rm -f "$log"; wineserver -k 2>/dev/null || true; rm -rf "$(dirname "$WINEPREFIX")"' EXIT
fi
quietly() {
    if ! "$@" >"$log" 2>&1; then
        cat "$log"
        return 1
    fi
}
quietly cmake --preset "$preset" -G Ninja
quietly cmake --build --preset "$preset" -j "$jobs"
ctest_jobs="$jobs"
[ "$preset" = win32 ] && ctest_jobs=1
status=0
ctest --preset "$preset" -j "$ctest_jobs" --output-on-failure >"$log" 2>&1 || status=$?
# A test's output follows its result line up to the next test's line; the
# tests that were skipped are named in the summary.
awk '
    /^ *Start +[0-9]+: / { showing = 0; next }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { showing = ($0 ~ /\*\*\*/ && $0 !~ /\*\*\*Skipped/); if (showing) print; next }
    /tests passed|tests failed/ { summary = 1 }
    showing || summary { print }
' "$log"
[ "$status" = 0 ] || exit "$status"
# The Python host's suite, under the preset's sanitizers too: its summary
# line when it passes, all of its report when it does not.
if [ "$preset" != win32 ]; then
    if cmake --build --preset "$preset" --target pytest >"$log" 2>&1; then
        grep -E "^=+ .*(passed|skipped|failed).* =+$" "$log" || tail -n 1 "$log"
    else
        cat "$log"
        exit 1
    fi
fi
