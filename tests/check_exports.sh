#!/usr/bin/env bash
# Passes when the Windows DLL exports exactly V2Link, V2Unlink and GetOptionDesc, undecorated.
#   check_exports.sh OBJDUMP DLL
set -euo pipefail
exports=$("$1" -p "$2" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed '1d;/^$/d' | awk '{print $NF}' | sort)
expected=$(printf '%s\n' GetOptionDesc V2Link V2Unlink)
if [ "$exports" != "$expected" ]; then
  echo "exports of $2:"
  echo "$exports"
  exit 1
fi
