#!/bin/bash
# bench/page-switch/run-bench.sh <build folder> [corpus folder]
# Makes the benchmark corpus (A4 at 300 dpi) when missing, then times Next
# for colour JPEG items, pages of a grey LZW TIFF and pages of an image PDF.
set -euo pipefail
build=${1:?build folder}
corpus=${2:-/tmp/taloma-corpus}
bin="$build/bench/bench_pageswitch"
[ -f "$corpus/pages20.pdf" ] || /work/shared/bench/make-corpus.sh "$corpus" 6 >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
quiet() { grep -v -e propagateSize -e XDG_RUNTIME_DIR -e connectSlotsByName -e '^~' || true; }

echo "== JPEG items (colour, 2480 x 3508)"
"$bin" "$corpus"/colour/page-00[1-6].jpg 2>&1 | quiet
echo "== TIFF pages (grey LZW, 2480 x 3508)"
"$bin" --pages "$corpus/multipage-grey-lzw.tif" 2>&1 | quiet
echo "== PDF pages (colour image PDF rendered at 200 dpi, 1654 x 2339)"
"$bin" --pages "$corpus/pages20.pdf" 2>&1 | quiet
