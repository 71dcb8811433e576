#!/usr/bin/env bash
# run-bench.sh BUILD_DIR [CORPUS_DIR]
#
# 50 colour A4 pages (JPEG, 300 dpi) exported into one PDF at JPEG quality 80
# against the same pages recompressed one by one with djpeg | cjpeg -quality
# 80, alternating the two REPEAT times so both see the same load. Needs
# libjpeg-turbo-progs and the corpus generator.
set -euo pipefail
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
BUILD=${1:?usage: run-bench.sh BUILD_DIR [CORPUS_DIR]}
CORPUS=${2:-/tmp/taloma-corpus}
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make-corpus.sh}
BENCH=$BUILD/bench/bench_export
REPEAT=${REPEAT:-3}
[[ -x $BENCH ]] || { echo "build the target bench_export first" >&2; exit 2; }
"$MAKE_CORPUS" "$CORPUS" 50 >/dev/null
mapfile -t PAGES < <(ls "$CORPUS"/colour/page-*.jpg | head -50)

WORK=$(mktemp -d /tmp/export-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now_ms() { date +%s%3N; }

for _ in $(seq "$REPEAT"); do
    start=$(now_ms)
    for page in "${PAGES[@]}"; do
        djpeg "$page" | cjpeg -quality 80 > "$WORK/peer.jpg"
    done
    echo $(( $(now_ms) - start )) >> "$WORK/peer.times"
    "$BENCH" "$WORK" "${PAGES[@]}" | sed -n 's/^export_ms=//p' >> "$WORK/ours.times"
done
peer=$(median < "$WORK/peer.times")
ours=$(median < "$WORK/ours.times")
pages=$(pdfinfo "$WORK/bench.pdf" | sed -n 's/^Pages: *//p')
echo "pages=${#PAGES[@]} pdf_pages=$pages"
echo "djpeg|cjpeg median ms: $peer"
echo "export median ms:      $ours"
awk -v a="$ours" -v b="$peer" 'BEGIN { printf "ratio: %.2f (goal <= 1.20)\n", a / b }'
