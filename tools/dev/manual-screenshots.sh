#!/usr/bin/env bash
# Remakes the screenshots of the help manual (docs/manual/images/<lang>/)
# from the built program, under a virtual X display:
#   tools/dev/manual-screenshots.sh [build-folder]
# Needs xvfb (xvfb-run), ImageMagick (import, convert) and xdotool (to open
# a menu). Each picture is the main window as it opens, reduced to a
# palette PNG so the repository stays small.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
PROGRAM=$PWD/$BUILD_DIR/bin/TalomaScan
[[ -x $PROGRAM ]] || { echo "build TalomaScan first ($PROGRAM)"; exit 1; }
for tool in xvfb-run import convert xdotool; do
  command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A sample letter-like page and a second page, as a scanner would deliver them.
make_page() {
  convert -size 1240x1754 xc:white -fill '#1a1a1a' -font DejaVu-Sans -pointsize 44 \
    -annotate +120+200 "$2" -pointsize 26 \
    -annotate +120+300 "Lorem ipsum dolor sit amet, consectetur adipiscing elit." \
    -annotate +120+350 "Sed do eiusmod tempor incididunt ut labore et dolore." \
    -annotate +120+400 "Ut enim ad minim veniam, quis nostrud exercitation." \
    -fill '#dfe7f1' -draw "rectangle 120,480 1120,900" \
    -fill '#2b7de9' -draw "rectangle 160,520 560,860" \
    -fill '#1a1a1a' -annotate +120+1000 "Total: 1,250.00" \
    "$1"
}
make_page "$WORK/invoice-1.png" "Invoice 2026-0417"
make_page "$WORK/invoice-2.png" "Delivery note 88"

# shoot LANGUAGE OUTPUT [MENU]: starts the program with the two pages,
# optionally opens the menu at index MENU of the menu bar (File is 0) by
# clicking File and stepping right, and grabs the window with its menu.
shoot() {
  local language=$1 out=$2 menu=${3:-}
  HOME=$WORK/home-$language XDG_CONFIG_HOME=$WORK/home-$language/.config \
  XDG_STATE_HOME=$WORK/home-$language/.state \
  xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    "$0" -language="$1" "$2" "$3" &
    pid=$!
    sleep 4
    win=$(xdotool search --sync --onlyvisible --class TalomaScan | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    if [[ -n $5 ]]; then
      xdotool mousemove --window "$win" 15 10 click 1
      sleep 0.5
      for ((i = 0; i < $5; ++i)); do xdotool key Right; sleep 0.2; done
      sleep 1
    fi
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$4"
    kill $pid; wait $pid 2>/dev/null || true
  ' "$PROGRAM" "$language" "$WORK/invoice-1.png" "$WORK/invoice-2.png" "$WORK/raw.png" "$menu"
  convert "$WORK/raw.png" -resize 80% -colors 128 -strip "$out"
}

for lang in en zh_CN; do
  language=english
  [[ $lang == zh_CN ]] && language=chinese
  dir=docs/manual/images/$lang
  mkdir -p "$dir"
  shoot $language "$dir/main-window.png"
  shoot $language "$dir/scan-menu.png" 1
  shoot $language "$dir/image-menu.png" 4
done
ls -l docs/manual/images/*/
