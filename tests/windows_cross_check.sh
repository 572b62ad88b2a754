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
# The programs' resources (icon, version information, manifest), filled in as CMake does.
if command -v x86_64-w64-mingw32-windres >/dev/null 2>&1; then
  fill() {
    sed -e "s|@KELVO_RC_ICON@|$src/assets/app-icon.ico|; s|@KELVO_RC_MANIFEST@|$out/program.manifest|" \
        -e 's|@KELVO_RC_VERSION_COMMAS@|1,2,3,4|; s|@PROJECT_VERSION@|1.2.3.4|; s|@KELVO_RC_NAME@|local_app|' \
        -e 's|@KELVO_RC_PRODUCT@|로아빈|; s|@KELVO_RC_COMPANY@|하람온|; s|@KELVO_RC_DESCRIPTION@|로아빈|' "$1"
  }
  fill "$src/packaging/windows/program.manifest.in" >"$out/program.manifest"
  fill "$src/packaging/windows/program.rc.in" >"$out/program.rc"
  x86_64-w64-mingw32-windres "$out/program.rc" -o "$out/program.res.o"
fi
echo "Windows code compiles"
