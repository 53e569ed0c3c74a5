#!/usr/bin/env bash
# Builds the XML parser's fuzzer with clang and runs it.
# Usage: scripts/fuzz.sh [seconds]   (default 60)
# The build goes to build/fuzz (ZYRA_FUZZ_BUILD overrides); inputs the fuzzer
# finds go to its corpus/ there, crashes to its artifacts/. Exits non-zero on
# a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ZYRA_PACKAGES="$ZYRA_PACKAGES clang libclang-rt-dev"
zyra_install_packages
seconds="${1:-60}"
build="${ZYRA_FUZZ_BUILD:-build/fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target xml_fuzzer
mkdir -p "$build/corpus" "$build/artifacts"
"$build/tests/fuzz/xml_fuzzer" -max_total_time="$seconds" -max_len=32768 -timeout=10 \
    -dict=tests/fuzz/xml.dict -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    "$build/corpus" tests/fuzz/corpus/xml
