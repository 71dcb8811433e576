#!/bin/bash
# Runs the main-window walkthrough on a virtual X screen and leaves the
# pictures and the step table (steps.md) in a folder outside the repository.
#
#   bench/walkthrough/run-walkthrough.sh [build folder] [shots folder] [more options]
#
# Options after the two folders go to the program: --files N, --keep,
# --language english|chinese. Exit code 0 when every step did what it
# should and the step list is complete with a picture of each step.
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
status=0
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$PROGRAM" --shots "$SHOTS" "${SCREEN[@]}" "$@" 2> >(grep -v '^~' >&2) || status=$?

# The step list: every step the session needs was walked, and each left
# its picture.
[ -f "$SHOTS/steps.md" ] || { echo "no steps.md in $SHOTS" >&2; exit 1; }
for wanted in "File > Open" "Thumbnails loaded" "Page > Next" "Page > Previous" \
    "View > Fullscreen" "Full screen: Escape" "Save an unchanged JPEG" \
    "Delete the shown file to the trash" "File > Exit"; do
    grep -qF "| $wanted" "$SHOTS/steps.md" || { echo "step missing: $wanted" >&2; status=1; }
done
rows=$(grep -c '^| [0-9]' "$SHOTS/steps.md" || true)
for n in $(seq -f %02g 1 "$rows"); do
    ls "$SHOTS/$n-"*.png >/dev/null 2>&1 || { echo "no picture of step $n" >&2; status=1; }
done
echo "$rows steps, pictures in $SHOTS"
exit $status
