#!/usr/bin/env bash
# An A4 text page drawn by our OFD reader beside pdftoppm on the same page
# as PDF, in one run:
#   bench/ofd_render/run-bench.sh [BUILD_DIR]
# BUILD_DIR (default build) must have bench/bench_ofd_render built. Needs
# pdftoppm (poppler-utils) and zip. Figures are processor milliseconds
# (user + system) per page, best of REPEAT runs (default 3) of PAGES
# renderings each (default 10); both sides use one thread.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build}
REPEAT=${REPEAT:-3}
PAGES=${PAGES:-10}
BENCH=$BUILD/bench/bench_ofd_render
[[ -x $BENCH ]] || { echo "build bench_ofd_render first: cmake --build $BUILD --target bench_ofd_render" >&2; exit 2; }
for tool in pdftoppm zip; do
  command -v $tool >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
"$BENCH" make "$TMP" 2>/dev/null

ours=1e9
for _ in $(seq "$REPEAT"); do
  ms=$("$BENCH" render "$PAGES" "$TMP/text.ofd" 2>/dev/null | awk '{ print $2 }')
  ours=$(awk -v a="$ms" -v b="$ours" 'BEGIN { print (a < b) ? a : b }')
done

peer=1e9
for _ in $(seq "$REPEAT"); do
  TIMEFORMAT='%3U %3S'
  t=$( { time bash -c 'for _ in $(seq "$1"); do pdftoppm -r 200 -singlefile "$2" "$3"; done' \
      bash "$PAGES" "$TMP/text.pdf" "$TMP/out" >/dev/null 2>&1; } 2>&1 )
  peer=$(awk -v t="$t" -v n="$PAGES" -v b="$peer" 'BEGIN { split(t, a, " ");
    ms = (a[1] + a[2]) * 1000 / n; print (ms < b) ? ms : b }')
done

printf '%-34s %8s %8s %6s\n' "A4 text page at 200 dpi" "ours" "peer" "ratio"
awk -v o="$ours" -v p="$peer" 'BEGIN { printf "%-34s %8.1f %8.1f %6.2f\n", "OFD (ours) / pdftoppm -r 200", o, p, o / p }'
