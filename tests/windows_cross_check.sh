#!/usr/bin/env bash
# Compiles the Windows-only code paths with the mingw-w64 cross compiler so they cannot rot
# unseen: the DPI calls and the atomic file replacement (CreateFileW, MoveFileExW).
set -euo pipefail
src="$1"
cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "mingw-w64 cross compiler not installed"; exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for f in kelvo/app/main_platform.cpp kelvo/atomic_file.cpp; do
  "$cxx" -std=c++20 -Wall -Wextra -Werror -I"$src" -c "$src/$f" -o "$out/$(basename "$f").o"
done
echo "Windows code compiles"
