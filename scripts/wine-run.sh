#!/usr/bin/env bash
# Runs a program of the Windows build under Wine: quiet, in a 32-bit prefix
# (ZYRA_WINE_ARCH=win64: a 64-bit one, where it runs as on 64-bit Windows),
# the one named by WINEPREFIX (the test script makes a fresh one per run),
# else in the build's own.
export WINEARCH=${ZYRA_WINE_ARCH:-win32}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="${ZYRA_WINE_PREFIX:-${TMPDIR:-/tmp}/zyra-wine-$(id -u)}"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
exec wine "$@"
