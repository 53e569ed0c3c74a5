#!/usr/bin/env bash
# Runs a program of the Windows build in a Wine prefix made for this run and
# removed after it: a fresh machine, 32-bit (win32) or 64-bit (win64).
# Usage: tests/installer/fresh-prefix.sh win32|win64 program [arguments]
set -euo pipefail
arch="$1"
shift
root="$(mktemp -d "${TMPDIR:-/tmp}/zyra-machine-XXXXXX")"
export WINEPREFIX="$root/prefix" ZYRA_WINE_ARCH="$arch"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$root"' EXIT
"$(dirname "$0")/../../scripts/wine-run.sh" "$@"
