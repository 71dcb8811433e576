#!/usr/bin/env bash
# run-memory.sh BUILD_DIR [CORPUS_DIR]
#
# Peak resident memory of exporting 50 and of 500 colour A4 pages (JPEG,
# 300 dpi) into one PDF at JPEG quality 80, each export in a fresh process.
# The 500 pages are the 50 corpus pages ten times over: every page is still
# decoded, recompressed and written on its own. The goal is the same peak
# within 10 %: memory must not grow with the length of the document.
set -euo pipefail
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
BUILD=${1:?usage: run-memory.sh BUILD_DIR [CORPUS_DIR]}
CORPUS=${2:-/tmp/taloma-corpus}
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make-corpus.sh}
BENCH=$BUILD/bench/bench_export
[[ -x $BENCH ]] || { echo "build the target bench_export first" >&2; exit 2; }
"$MAKE_CORPUS" "$CORPUS" 50 >/dev/null
mapfile -t PAGES < <(ls "$CORPUS"/colour/page-*.jpg | head -50)

WORK=$(mktemp -d /tmp/export-memory.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

measure() { # COPIES -> "peak_kb ms pdf_pages"
    local files=()
    for _ in $(seq "$1"); do files+=("${PAGES[@]}"); done
    "$BENCH" "$WORK" "${files[@]}" > "$WORK/out.txt"
    local pages
    pages=$(pdfinfo "$WORK/bench.pdf" | sed -n 's/^Pages: *//p')
    echo "$(sed -n 's/^peak_rss_kb=//p' "$WORK/out.txt")" \
         "$(sed -n 's/^export_ms=//p' "$WORK/out.txt")" "$pages"
    rm -f "$WORK/bench.pdf"
}

read -r small_kb small_ms small_pages < <(measure 1)
read -r large_kb large_ms large_pages < <(measure 10)
echo "50 pages:  pdf_pages=$small_pages peak_rss_kb=$small_kb export_ms=$small_ms"
echo "500 pages: pdf_pages=$large_pages peak_rss_kb=$large_kb export_ms=$large_ms"
awk -v a="$large_kb" -v b="$small_kb" \
    'BEGIN { printf "peak ratio 500/50: %.3f (goal within 10 %%)\n", a / b }'
