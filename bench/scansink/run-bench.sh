#!/usr/bin/env bash
# run-bench.sh BUILD_DIR [CORPUS_DIR]
#
# The device-thread cost of one scanned colour A4 page at 300 dpi: the page
# sink writing it into the cache (as a scan into the list does) against
# cjpeg -quality 100 on the same page as PPM, alternating the two so that
# both see the same load. Needs libjpeg-turbo-progs and the corpus generator.
set -euo pipefail
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
BUILD=${1:?usage: run-bench.sh BUILD_DIR [CORPUS_DIR]}
CORPUS=${2:-/tmp/taloma-corpus}
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make-corpus.sh}
BENCH=$BUILD/bench/bench_scansink
REPEAT=${REPEAT:-9}
[[ -x $BENCH ]] || { echo "build the target bench_scansink first" >&2; exit 2; }
"$MAKE_CORPUS" "$CORPUS" 50 >/dev/null

WORK=$(mktemp -d /tmp/scansink-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
value() { sed -n "s/^$1=//p"; }
measure() {
    /usr/bin/python3 -c 'import resource, subprocess, sys, time
t = time.perf_counter()
subprocess.run(sys.argv[1:], check=True)
wall = (time.perf_counter() - t) * 1000
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.1f %.1f" % (wall, (r.ru_utime + r.ru_stime) * 1000), file=sys.stderr)' "$@"
}

djpeg "$CORPUS/colour/page-001.jpg" > "$WORK/page.ppm"
mkdir -p "$WORK/cache"
for _ in $(seq "$REPEAT"); do
    measure cjpeg -quality 100 "$WORK/page.ppm" > "$WORK/peer.jpg" 2> "$WORK/peer.m"
    cut -d' ' -f1 "$WORK/peer.m" >> "$WORK/peer.times"
    cut -d' ' -f2 "$WORK/peer.m" >> "$WORK/peer.cpu"
    out=$("$BENCH" "$WORK/page.ppm" "$WORK/cache")
    echo "$out" | value sink_ms >> "$WORK/ours.times"
    echo "$out" | value sink_cpu_ms >> "$WORK/ours.cpu"
    rm -f "$(echo "$out" | value file)"
done
peer=$(median < "$WORK/peer.times"); peerCpu=$(median < "$WORK/peer.cpu")
ours=$(median < "$WORK/ours.times"); oursCpu=$(median < "$WORK/ours.cpu")
echo "cjpeg -quality 100:  wall ${peer} ms, cpu ${peerCpu} ms (median of $REPEAT)"
echo "page sink (cache):   wall ${ours} ms, cpu ${oursCpu} ms"
echo "ratio wall $(ratio "$ours" "$peer"), cpu $(ratio "$oursCpu" "$peerCpu") (goal <= 1.10)"
