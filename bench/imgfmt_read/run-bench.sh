#!/usr/bin/env bash
# Reading speed of the image-format layer beside its peers, in one run:
#   bench/imgfmt_read/run-bench.sh [BUILD_DIR] [CORPUS_DIR]
# BUILD_DIR (default build) must have bench/bench_imgfmt_read built;
# CORPUS_DIR (default /tmp/taloma-corpus) is made by
# /work/shared/bench/make-corpus.sh when missing. Needs djpeg
# (libjpeg-turbo-progs), pdftoppm (poppler-utils) and vipsthumbnail
# (libvips-tools: ./run.sh deps bench). Figures are processor milliseconds
# (user + system, the peers' child processes included) per page, best of
# REPEAT runs (default 3): on a machine shared with other work wall time
# mostly measures waiting. Every program here uses one thread.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build}
CORPUS=${2:-/tmp/taloma-corpus}
REPEAT=${REPEAT:-3}
BENCH=$BUILD/bench/bench_imgfmt_read
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make-corpus.sh}
[[ -x $BENCH ]] || { echo "build bench_imgfmt_read first: cmake --build $BUILD --target bench_imgfmt_read" >&2; exit 2; }
for tool in djpeg pdftoppm vipsthumbnail; do
  command -v $tool >/dev/null || { echo "missing $tool (./run.sh deps bench)" >&2; exit 2; }
done
[[ -f $CORPUS/.stamp ]] || "$MAKE_CORPUS" "$CORPUS" 50

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
COLOUR=("$CORPUS"/colour/page-0{01..20}.jpg)
GREY=("$CORPUS"/grey/page-0{01..20}.jpg)
BW_PNG=("$CORPUS"/bw/page-0{01..20}.png)
BW_TIF=("$CORPUS"/bw/page-0{01..20}.tif)
PDF=$CORPUS/pages20.pdf
cat "${COLOUR[@]}" "${GREY[@]}" "${BW_PNG[@]}" "${BW_TIF[@]}" "$PDF" >/dev/null

# best of REPEAT: processor milliseconds per page of a command over N pages
peer() {
  local pages=$1; shift
  local best=1e9
  for _ in $(seq "$REPEAT"); do
    local TIMEFORMAT='%3U %3S' t
    t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
    best=$(awk -v t="$t" -v n="$pages" -v b="$best" 'BEGIN { split(t, a, " ");
      ms = (a[1] + a[2]) * 1000 / n; print (ms < b) ? ms : b }')
  done
  awk -v ms="$best" 'BEGIN { printf "%.1f", ms }'
}
ours() {
  local best=
  for _ in $(seq "$REPEAT"); do
    local ms; ms=$("$BENCH" "$@" | awk '{ print $2 }')
    best=$(awk -v a="$ms" -v b="${best:-1e9}" 'BEGIN { print (a < b) ? a : b }')
  done
  echo "$best"
}
djpeg_all() { for f in "$@"; do djpeg -outfile "$TMP/out.ppm" "$f"; done; }
djpeg_8() { for f in "$@"; do djpeg -scale 1/8 -outfile "$TMP/out.ppm" "$f"; done; }
vips240() { VIPS_CONCURRENCY=1 vipsthumbnail --size 240 -o "$TMP/%s.jpg" "$@"; }

row() { # name ours peer-name peer goal
  awk -v n="$1" -v o="$2" -v pn="$3" -v p="$4" -v g="$5" 'BEGIN {
    r = (p > 0) ? o / p : 0
    printf "%-34s %8.1f   %-30s %8.1f   %5.2f  (goal %s)\n", n, o, pn, p, r, g }'
}

echo "processor ms per page, best of $REPEAT; corpus $CORPUS (A4 300 dpi); load $(cut -d' ' -f1 /proc/loadavg)"
printf "%-34s %8s   %-30s %8s   %5s\n" "ours" "ms" "peer" "ms" "ratio"
row "full JPEG colour (LoadImage 0)" "$(ours full "${COLOUR[@]}")" "djpeg" "$(peer 20 djpeg_all "${COLOUR[@]}")" "<= 1.10"
row "full JPEG grey" "$(ours full "${GREY[@]}")" "djpeg" "$(peer 20 djpeg_all "${GREY[@]}")" "<= 1.10"
row "thumbnail JPEG colour (LoadImage 4)" "$(ours thumb "${COLOUR[@]}")" "vipsthumbnail --size 240" "$(peer 20 vips240 "${COLOUR[@]}")" "<= 1.00"
row "thumbnail JPEG colour" "$(ours thumb "${COLOUR[@]}")" "djpeg -scale 1/8" "$(peer 20 djpeg_8 "${COLOUR[@]}")" "info"
row "thumbnail PNG 1-bit" "$(ours thumb "${BW_PNG[@]}")" "vipsthumbnail --size 240" "$(peer 20 vips240 "${BW_PNG[@]}")" "<= 1.00"
row "thumbnail TIFF 1-bit" "$(ours thumb "${BW_TIF[@]}")" "vipsthumbnail --size 240" "$(peer 20 vips240 "${BW_TIF[@]}")" "<= 1.00"
row "thumbnail PDF page 1" "$(ours thumb "$PDF")" "vipsthumbnail --size 240" "$(peer 1 vips240 "$PDF")" "<= 1.00"
"$BENCH" resave jpg "$TMP" "${COLOUR[@]}"
OWN_JPG=("$TMP"/{1..20}.jpg)
row "thumbnail of JPEG we wrote" "$(ours thumb "${OWN_JPG[@]}")" "vipsthumbnail --size 240" "$(peer 20 vips240 "${OWN_JPG[@]}")" "much less"
"$BENCH" resave tif "$TMP" "${GREY[@]}"
OWN_TIF=("$TMP"/{1..20}.tif)
row "thumbnail of grey TIFF we wrote" "$(ours thumb "${OWN_TIF[@]}")" "vipsthumbnail --size 240" "$(peer 20 vips240 "${OWN_TIF[@]}")" "much less"
row "PDF page at 200 dpi (PDF reader)" "$(ours pdf200 "$PDF")" "pdftoppm -r 200" "$(peer 20 pdftoppm -r 200 "$PDF" "$TMP/p")" "<= 1.10"
row "multi-page grey LZW TIFF, pages" "$(ours pages "$CORPUS/multipage-grey-lzw.tif")" "-" "0" "info"
