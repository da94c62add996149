#!/usr/bin/env bash
# Builds everything three times (plain, under AddressSanitizer + UndefinedBehaviorSanitizer, and
# Release with Clang), warnings as errors, and runs every test in each build; then runs each fuzz
# target for a short while from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEX_WERROR=ON >/dev/null
ninja -C build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNEX_SANITIZE=ON -DVORNEX_BENCH=OFF \
  -DVORNEX_WERROR=ON >/dev/null
ninja -C build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure --timeout 1200

cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DVORNEX_WERROR=ON >/dev/null
ninja -C build-clang -j"$jobs"
ctest --test-dir build-clang -j"$jobs" --output-on-failure --timeout 600

# Windows: both architectures cross-built, every test run under Wine (a prefix of its own per
# build). Wine's server starts first and alone: otherwise the first test's Wine services inherit
# ctest's output pipe and ctest waits for them forever.
# The tour, with fixed random bits, must print on Windows exactly what it prints on Linux; on i686
# it also proves that Wine ran a 32-bit program (without wine32 it exits 0 printing nothing).
tools/build-windows.sh i686 x86_64
tour=(--check-leaks --random-bits 0123456789abcdef0123456789abcdef examples/tour.tjs)
build/vornex-host --log build/tour.log "${tour[@]}" > build/tour.out
for arch in i686 x86_64; do
  (
    export WINEPREFIX=$PWD/build-windows-$arch/wine WINEDEBUG=-all TZ=UTC
    export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1
    status=0
    if [ "$arch" = i686 ] && ! "$arch-w64-mingw32-objdump" -f "build-windows-$arch/vornex-host.exe" |
        grep -q 'file format pei-i386'; then
      echo "build-windows-$arch/vornex-host.exe is not a 32-bit program" >&2
      status=1
    fi
    ctest --test-dir "build-windows-$arch" -j"$jobs" --output-on-failure --timeout 600 ||
      status=$?
    wine "build-windows-$arch/vornex-host.exe" --log "build-windows-$arch/tour.log" "${tour[@]}" \
      > "build-windows-$arch/tour.out" || status=1
    diff -u --label "tour on Linux" --label "tour on Windows $arch" build/tour.out "build-windows-$arch/tour.out" ||
      status=1
    wineserver -k || true
    exit "$status"
  )
done

# A fixed seed: the smoke run repeats the same inputs, so a red run can be reproduced and CI never
# turns red by chance; long runs (tools/fuzz.sh SECONDS) use fresh seeds.
VORNEX_FUZZ_SEED=1 tools/fuzz.sh 20
