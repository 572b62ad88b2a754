#!/usr/bin/env bash
# The layers include only downward: base (kelvo/*) < rules < case < export < gui, with the
# format kit (kelvo/ooxml/) on the base alone beneath export; the tool's
# helpers (kelvo/cli/) stand on the base alone and only the tool and the template packers use
# them, and nothing below the window includes a Qt header. Prints each include that reaches up.
set -uo pipefail
cd "$1" || exit 2
status=0
upward() {
    local what="$1" pattern="$2"
    shift 2
    local hits
    hits=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)" "$@" 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "$what:"
        echo "$hits"
        status=1
    fi
}
base=(kelvo/*.h kelvo/*.cpp)
upward "base includes a layer" "kelvo/(cli|rules|case|ooxml|export|gui)/" "${base[@]}"
upward "the tool's helpers include a layer" "kelvo/(rules|case|ooxml|export|gui)/" kelvo/cli/*
upward "a layer includes the tool's helpers" "kelvo/cli/" kelvo/rules/* kelvo/case/* kelvo/ooxml/* kelvo/export/* kelvo/gui/*
upward "the format kit includes more than the base" "kelvo/(cli|rules|case|export|gui)/" kelvo/ooxml/*
upward "the template packers include more than the format kit" "kelvo/(rules|case|export|gui)/" templates/*.cpp templates/*.h
upward "rules include a layer above" "kelvo/(case|ooxml|export|gui)/" kelvo/rules/*
upward "case includes a layer above" "kelvo/(ooxml|export|gui)/" kelvo/case/*
upward "export includes the window" "kelvo/gui/" kelvo/export/*
upward "the tool includes the window" "kelvo/gui/" kelvo_cli.cpp
upward "Qt below the window" "Q[A-Za-z]+|QtWidgets/|QtCore/|QtGui/" "${base[@]}" kelvo/cli/* kelvo/rules/* kelvo/case/* kelvo/ooxml/* kelvo/export/* kelvo_cli.cpp
[ $status -eq 0 ] && echo "layers include only downward"
exit $status
