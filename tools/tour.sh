#!/usr/bin/env bash
# Builds the host and the plug-in, then runs the tour script with the plug-in linked.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build -j"$(nproc)" vornex vornex-host
exec build/vornex-host --check-leaks "$@" examples/tour.tjs
