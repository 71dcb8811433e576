#!/usr/bin/env bash
# run-bench.sh BUILD_DIR [CORPUS_DIR]
#
# Turning a colour A4 page JPEG at 300 dpi without decoding it: the multiple
# rotation's file turn against jpegtran -perfect -copy all on the same file,
# alternating the two so that both see the same load. Needs
# libjpeg-turbo-progs and the corpus generator.
set -euo pipefail
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
BUILD=${1:?usage: run-bench.sh BUILD_DIR [CORPUS_DIR]}
CORPUS=${2:-/tmp/taloma-corpus}
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make-corpus.sh}
BENCH=$BUILD/bench/bench_rotate
REPEAT=${REPEAT:-9}
[[ -x $BENCH ]] || { echo "build the target bench_rotate first" >&2; exit 2; }
"$MAKE_CORPUS" "$CORPUS" 50 >/dev/null

WORK=$(mktemp -d "${BENCH_TMP:-$BUILD}/rotate-bench.XXXXXX")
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

# The corpus page is 2480 x 3508: its width is whole blocks, its height is
# not. A quarter turn anticlockwise (270) is therefore exact on the page as
# it is; for the clockwise turn (90) the page is first cut losslessly to
# 2480 x 3504, the nearest height of whole blocks.
PAGE="$CORPUS/colour/page-001.jpg"
jpegtran -copy all -crop 2480x3504+0+0 -outfile "$WORK/a4-blocks.jpg" "$PAGE"
cp "$PAGE" "$WORK/a4.jpg"

run_case() { # name source degrees
    local name=$1 source=$2 degrees=$3
    rm -f "$WORK"/*.times "$WORK"/*.cpu
    for _ in $(seq "$REPEAT"); do
        measure jpegtran -perfect -copy all -rotate "$degrees" -outfile "$WORK/peer.jpg" \
            "$source" 2> "$WORK/peer.m"
        cut -d' ' -f1 "$WORK/peer.m" >> "$WORK/peer.times"
        cut -d' ' -f2 "$WORK/peer.m" >> "$WORK/peer.cpu"
        cp "$source" "$WORK/ours.jpg"
        out=$("$BENCH" "$WORK/ours.jpg" "$degrees")
        [[ $(echo "$out" | value outcome) == lossless ]] || { echo "not lossless: $out" >&2; exit 1; }
        echo "$out" | value rotate_ms >> "$WORK/ours.times"
        echo "$out" | value rotate_cpu_ms >> "$WORK/ours.cpu"
    done
    cmp -s <(djpeg "$WORK/peer.jpg") <(djpeg "$WORK/ours.jpg") \
        || { echo "$name: pixels differ from jpegtran's" >&2; exit 1; }
    local pw ow pc oc
    pw=$(median < "$WORK/peer.times"); ow=$(median < "$WORK/ours.times")
    pc=$(median < "$WORK/peer.cpu"); oc=$(median < "$WORK/ours.cpu")
    echo "$name wall: jpegtran ${pw} ms, ours ${ow} ms, ratio $(ratio "$ow" "$pw")"
    echo "$name cpu:  jpegtran ${pc} ms, ours ${oc} ms, ratio $(ratio "$oc" "$pc")"
}

run_case "A4 2480x3504, 90" "$WORK/a4-blocks.jpg" 90
run_case "A4 2480x3508, 270" "$WORK/a4.jpg" 270
