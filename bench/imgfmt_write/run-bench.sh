#!/usr/bin/env bash
# run-bench.sh BUILD_DIR [CORPUS_DIR]
#
# Our writers beside their peers, in one run on the same machine and pages:
#   1. one colour A4 page as JPEG quality 100: cjpeg -quality 100 vs XMImgFmt_SaveImage
#   2. 50 colour pages as one PDF at quality 80: djpeg | cjpeg -quality 80 per page
#      (time and sizes summed) vs our PDF writer (decode + encode + write), with our
#      peak memory at 10 and 50 pages, and img2pdf (which copies the JPEGs) for reference
#   3. one black-and-white page with CCITT G4: tiffcp -c g4 vs our TIFF and PDF
#   4. thumbnail loading (XMImgFmt_LoadImage) of our files with their embedded
#      previews vs the same pages without one
# Needs the corpus generator's packages (python3-pil python3-numpy img2pdf) and
# libjpeg-turbo-progs, libtiff-tools, time.
set -euo pipefail
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
BUILD=${1:?usage: run-bench.sh BUILD_DIR [CORPUS_DIR]}
CORPUS=${2:-/tmp/taloma-corpus}
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make-corpus.sh}
BENCH=$BUILD/bench/bench_imgfmt_write
REPEAT=${REPEAT:-9}
SECTIONS=${SECTIONS:-1 2 3 4}
want() { [[ " $SECTIONS " == *" $1 "* ]]; }
[[ -x $BENCH ]] || { echo "build the target bench_imgfmt_write first" >&2; exit 2; }
"$MAKE_CORPUS" "$CORPUS" 50 >/dev/null

WORK=$(mktemp -d /tmp/imgfmt-write-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

now() { date +%s%N; }
elapsed_ms() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", (b - a) / 1e6 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
value() { sed -n "s/^$1=//p"; }
size() { stat -c %s "$1"; }
# Runs a command; "wall_ms cpu_ms" of it (user + system, microsecond resolution) go to stderr.
measure() {
    /usr/bin/python3 -c 'import resource, subprocess, sys, time
t = time.perf_counter()
subprocess.run(sys.argv[1:], check=True)
wall = (time.perf_counter() - t) * 1000
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.1f %.1f" % (wall, (r.ru_utime + r.ru_stime) * 1000), file=sys.stderr)' "$@"
}

djpeg "$CORPUS/colour/page-001.jpg" > "$WORK/page.ppm"
"$BENCH" jpeg "$WORK/page.ppm" 100 1 "$WORK/ours.jpg" >/dev/null
if want 1; then
echo "== 1. colour page, JPEG quality 100"
# Alternating, so that both see the same load on a shared machine.
# CPU time (user + system) beside wall time: on a loaded machine it is the
# steadier measure of the work done.
for _ in $(seq "$REPEAT"); do
    measure cjpeg -quality 100 "$WORK/page.ppm" > "$WORK/peer.jpg" 2> "$WORK/peer.m"
    cut -d' ' -f1 "$WORK/peer.m" >> "$WORK/peer.times"
    cut -d' ' -f2 "$WORK/peer.m" >> "$WORK/peer.cpu"
    out=$("$BENCH" jpeg "$WORK/page.ppm" 100 1 "$WORK/ours.jpg")
    echo "$out" | value jpeg_ms >> "$WORK/ours.times"
    echo "$out" | value jpeg_cpu_ms >> "$WORK/ours.cpu"
done
peer=$(median < "$WORK/peer.times"); peerCpu=$(median < "$WORK/peer.cpu")
ours=$(median < "$WORK/ours.times"); oursCpu=$(median < "$WORK/ours.cpu")
echo "cjpeg -quality 100 (reads the PPM too): ${peer} ms wall, ${peerCpu} ms CPU, $(size "$WORK/peer.jpg") bytes"
echo "ours (EXIF preview, fsync, rename): ${ours} ms wall, ${oursCpu} ms CPU, $(size "$WORK/ours.jpg") bytes"
echo "ratio: wall $(ratio "$ours" "$peer"), CPU $(ratio "$oursCpu" "$peerCpu")"
fi

if want 2; then
echo "== 2. 50 colour pages into one PDF at quality 80"
pages=("$CORPUS"/colour/page-0[0-4][0-9].jpg "$CORPUS"/colour/page-050.jpg)
t=$(now); total=0
for i in "${!pages[@]}"; do
    djpeg "${pages[$i]}" | cjpeg -quality 80 > "$WORK/q80-$i.jpg"
    total=$((total + $(size "$WORK/q80-$i.jpg")))
done
peer=$(elapsed_ms "$t")
echo "djpeg | cjpeg -quality 80, summed: ${peer} ms, ${total} bytes"
for n in 10 50; do
    out=$("$BENCH" pdf 80 "$WORK/ours-$n.pdf" "${pages[@]:0:$n}")
    ours=$(echo "$out" | value pdf_ms)
    echo "ours $n pages: ${ours} ms, $(size "$WORK/ours-$n.pdf") bytes," \
         "peak RSS $(echo "$out" | value peak_rss_kb) KiB"
done
echo "ours 50 pages: time ratio $(ratio "$ours" "$peer"), size ratio $(ratio "$(size "$WORK/ours-50.pdf")" "$total")"
qpdf --check "$WORK/ours-50.pdf" >/dev/null && echo "qpdf --check: ok"
t=$(now)
/usr/bin/time -f "%M" -o "$WORK/img2pdf.rss" img2pdf "${pages[@]}" -o "$WORK/img2pdf.pdf"
echo "img2pdf (copies the q100 JPEGs): $(elapsed_ms "$t") ms, $(size "$WORK/img2pdf.pdf") bytes, peak RSS $(cat "$WORK/img2pdf.rss") KiB"

fi
if want 3; then
echo "== 3. black-and-white page, CCITT G4"
t=$(now); tiffcp -c g4 "$CORPUS/bw/page-001.tif" "$WORK/peer-g4.tif"; peer=$(elapsed_ms "$t")
peerSize=$(size "$WORK/peer-g4.tif")
tif=$("$BENCH" save "$CORPUS/bw/page-001.png" "$WORK/ours-g4.tif" 4 | value save_ms)
"$BENCH" save "$CORPUS/bw/page-001.png" "$WORK/ours-g4.pdf" >/dev/null
echo "tiffcp -c g4: ${peer} ms, ${peerSize} bytes"
echo "ours TIFF: ${tif} ms, $(size "$WORK/ours-g4.tif") bytes, size ratio $(ratio "$(size "$WORK/ours-g4.tif")" "$peerSize")"
echo "ours PDF: $(size "$WORK/ours-g4.pdf") bytes, size ratio $(ratio "$(size "$WORK/ours-g4.pdf")" "$peerSize")"

fi
if want 4; then
echo "== 4. thumbnail loading"
"$BENCH" save "$WORK/page.ppm" "$WORK/ours-lzw.tif" 5 >/dev/null
tiffcp -c lzw:2 "$WORK/ours-lzw.tif,0" "$WORK/plain-lzw.tif"
for pair in "colour/page-001.jpg:ours.jpg" "plain-lzw.tif:ours-lzw.tif"; do
    plain=${pair%%:*}; mine=${pair##*:}
    [[ -f $WORK/$plain ]] && plain=$WORK/$plain || plain=$CORPUS/$plain
    a=$("$BENCH" thumb "$plain" "$REPEAT" | value thumb_ms)
    b=$("$BENCH" thumb "$WORK/$mine" "$REPEAT" | value thumb_ms)
    echo "$(basename "$mine"): without preview ${a} ms, with ${b} ms, $(ratio "$a" "$b") x faster"
done
fi
