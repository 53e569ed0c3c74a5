#!/usr/bin/env bash
# Builds ZYRA and runs its main job: the demonstration camera from end to end,
# through the host stand-in zyrash.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
zyra_install_packages
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
./build/default/tools/zyrash/zyrash examples/demo.zyra
