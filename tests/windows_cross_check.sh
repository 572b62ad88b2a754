#!/usr/bin/env bash
# Compiles the Windows-only code paths with the mingw-w64 cross compiler so they cannot rot
# unseen: the DPI calls, the atomic file replacement (CreateFileW, MoveFileExW), the wide
# command line of the tool and the program's own path (GetModuleFileNameW).
set -euo pipefail
src="$1"
cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "mingw-w64 cross compiler not installed"; exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for f in kelvo/gui/platform.cpp kelvo/atomic_file.cpp kelvo/cli/cli_args.cpp kelvo/data_dir.cpp; do
  "$cxx" -std=c++20 -Wall -Wextra -Werror -I"$src" -c "$src/$f" -o "$out/$(basename "$f").o"
done
# The window program's icon resource.
if command -v x86_64-w64-mingw32-windres >/dev/null 2>&1; then
  (cd "$src/packaging" && x86_64-w64-mingw32-windres local_app.rc -o "$out/local_app.res.o")
fi
echo "Windows code compiles"
