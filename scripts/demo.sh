#!/usr/bin/env bash
# Builds ZYRA and runs its main job: the demonstration camera from end to end,
# through the host stand-in zyrash. First the tour (examples/demo.zyra), then
# the examples that write frames and settings to disk.
# Usage: scripts/demo.sh [folder for the files]   (default: demo-files in the build folder)
# A folder given is taken from where the script was called. The settings the
# examples save go to a configuration folder of the demo's own, beside the
# files, so the user's own default settings file stays as it was.
# ZYRA_BUILD_DIR builds elsewhere than build/default.
set -euo pipefail
called="$PWD"
cd "$(dirname "$0")/.."
root="$PWD"
. scripts/packages.sh
zyra_install_packages
build="${ZYRA_BUILD_DIR:-build/default}"
cmake --preset default -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
build="$(cd "$build" && pwd)"
zyrash="$build/tools/zyrash/zyrash"
files="${1:-$build/demo-files}"
case "$files" in
    /*) ;;
    *) files="$called/$files" ;;
esac
mkdir -p "$files"
files="$(cd "$files" && pwd)"
# 04-restore-settings.zyra reads what 03-save-settings.zyra saved here.
export XDG_CONFIG_HOME="$files/configuration"
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"

"$zyrash" examples/demo.zyra
# The scripts write into the folder they run in.
cd "$files"
for script in "$root"/examples/[0-9]*.zyra; do
    echo
    echo "== examples/${script##*/}"
    "$zyrash" "$script"
done

echo
echo "Files written:"
for file in "$files"/*.ibw "$files"/*.png; do echo "  $file"; done
echo "  $XDG_CONFIG_HOME/Morvane/ZYRA/default.zyra (the saved camera settings)"
