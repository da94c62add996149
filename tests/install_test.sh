#!/usr/bin/env bash
# Installs the build into a temporary prefix, then runs the installed tour with the installed
# runner, which must find the installed plug-in by itself.
#   install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
doc=$prefix/share/doc/vornex
for file in bin/vornex-host share/doc/vornex/README.md share/doc/vornex/examples/tour.tjs; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
cd "$prefix"
"$prefix/bin/vornex-host" --check-leaks "$doc/examples/tour.tjs" >/dev/null
