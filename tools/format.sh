#!/usr/bin/env bash
# Applies .clang-format to every C++ source of the tree in place (generated data excepted).
# `tools/format.sh --check` changes nothing and fails when a file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run --Werror)
git ls-files -z -- '*.h' '*.cpp' ':!timestamp/zone_table_data.cpp' | xargs -0 clang-format "${mode[@]}"
