#!/bin/bash
# Runs the main-window walkthrough on a virtual X screen and leaves the
# pictures and the step table (steps.md) in a folder outside the repository.
#
#   bench/walkthrough/run-walkthrough.sh [build folder] [shots folder] [more options]
#
# Options after the two folders go to the program: --files N, --keep.
set -euo pipefail
BUILD=${1:-build}
SHOTS=${2:-${TMPDIR:-/tmp}/taloma-walkthrough-shots}
shift $(( $# > 2 ? 2 : $# ))
PROGRAM="$BUILD/bench/mainwindow_walkthrough"
if [ ! -x "$PROGRAM" ]; then
    echo "no $PROGRAM: cmake --build $BUILD --target mainwindow_walkthrough" >&2
    exit 2
fi
rm -rf "$SHOTS"
SCREEN=()
command -v import >/dev/null && SCREEN=(--screen)
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$PROGRAM" --shots "$SHOTS" "${SCREEN[@]}" "$@" 2> >(grep -v '^~' >&2)
