#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for the same time.
# Usage: scripts/fuzz.sh [seconds] [fuzzer...]   (default 60 seconds each;
#        fuzzers: xml parser registry, default all)
# The build goes to build/fuzz (ZYRA_FUZZ_BUILD overrides); inputs a fuzzer
# finds go to corpus-<fuzzer>/ there, crashes to artifacts-<fuzzer>/. Exits
# non-zero when any fuzzer found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ZYRA_PACKAGES="$ZYRA_PACKAGES clang libclang-rt-dev"
zyra_install_packages
seconds="${1:-60}"
shift || true
fuzzers=("$@")
[ ${#fuzzers[@]} -eq 0 ] && fuzzers=(xml parser registry)
build="${ZYRA_FUZZ_BUILD:-build/fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" -DZYRA_BUILD_BENCH=OFF >/dev/null
targets=()
for f in "${fuzzers[@]}"; do
    case "$f" in
        xml|parser|registry) targets+=("${f}_fuzzer") ;;
        *) echo "unknown fuzzer: $f (xml, parser, registry)" >&2; exit 2 ;;
    esac
done
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"

# Both read the settings documents of the seed corpus; the parser has a few
# documents of its own besides. The registry's seeds are store files.
declare -A seeds=([xml_fuzzer]="tests/fuzz/corpus/xml" [parser_fuzzer]="tests/fuzz/corpus/xml tests/fuzz/corpus/parser"
                  [registry_fuzzer]="tests/fuzz/corpus/registry")
declare -A dicts=([xml_fuzzer]="tests/fuzz/xml.dict" [parser_fuzzer]="tests/fuzz/parser.dict"
                  [registry_fuzzer]="tests/fuzz/registry.dict")
# The fuzzers run side by side (one core each), each for the full time.
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus-$t" "$build/artifacts-$t"
    echo "== $t: $seconds s (log: $build/$t.log)"
    # shellcheck disable=SC2086
    "$build/tests/fuzz/$t" -max_total_time="$seconds" -max_len=32768 -timeout=10 \
        -dict="${dicts[$t]}" -artifact_prefix="$build/artifacts-$t/" -print_final_stats=1 \
        "$build/corpus-$t" ${seeds[$t]} >"$build/$t.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        failed=1
        echo "== ${targets[$i]} found a problem:"
    fi
    tail -n 20 "$build/${targets[$i]}.log"
done
exit $failed
