#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang, ASan + UBSan) in build-fuzz/ (or $VORNEX_FUZZ_BUILD) and
# runs each for SECONDS (default 10), growing BUILD/corpus/TARGET from the seeds in
# fuzz/corpus/TARGET.
#   tools/fuzz.sh [SECONDS [TARGET...]]     targets: script plugin timestamp (default: all)
# A crash, leak or hang leaves its input in BUILD/artifacts/ and fails the run.
# VORNEX_FUZZ_SEED fixes libFuzzer's random seed, so that a run repeats the same inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script plugin timestamp)

build=${VORNEX_FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEX_FUZZ=ON \
  -DVORNEX_BENCH=OFF >/dev/null
ninja -C "$build" "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  echo "== $target: ${seconds}s"
  "$build/fuzz/${target}_fuzzer" "$corpus" "fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=4096 -close_fd_mask=1 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" ${VORNEX_FUZZ_SEED:+-seed="$VORNEX_FUZZ_SEED"} 2> "$build/$target.log" || { tail -60 "$build/$target.log"; exit 1; }
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|fuzz: [0-9]+ calls)|DONE" "$build/$target.log" || true
done
