#!/usr/bin/env bash
# Text-recognition speed beside the engine's own command-line program, in one run:
#   bench/ocr/run-bench.sh [BUILD_DIR] [CORPUS_DIR]
# BUILD_DIR (default build) must have taloma-img and RiDOD built; CORPUS_DIR
# (default /tmp/taloma-corpus) is made by /work/shared/bench/make-corpus.sh
# when missing. Needs tesseract (tesseract-ocr) and GNU time: ./run.sh deps bench.
#
# 1. One page, same languages: `OMP_THREAD_LIMIT=1 tesseract page.jpg out -l L`
#    (text output) beside `taloma-img ocr --languages L page.jpg out.pdf`
#    (searchable PDF: recognition plus the page image written again).
#    Best of REPEAT (default 3) runs per page, alternating the two; wall
#    seconds and user CPU seconds, summed over the pages.
# 2. RiDOD: PAGES_RIDOD (default 20) pages saved as TIFF under .pdf names, as a
#    batch scan leaves them, all started at once; beside the mean time of one
#    RiDOD alone on a page (first SINGLES pages, default 4) times PAGES/cores.
#    Wall and CPU (user + system) seconds.
# The settings, log and queue folders are private to the run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build}
CORPUS=${2:-/tmp/taloma-corpus}
REPEAT=${REPEAT:-3}
PAGES_ONE=${PAGES_ONE:-3}
PAGES_RIDOD=${PAGES_RIDOD:-20}
SINGLES=${SINGLES:-4}
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make-corpus.sh}
TOOL=$BUILD/bin/taloma-img
RIDOD=$BUILD/bin/RiDOD
for f in "$TOOL" "$RIDOD"; do
  [[ -x $f ]] || { echo "build it first: cmake --build $BUILD --target taloma-img RiDOD" >&2; exit 2; }
done
for t in tesseract /usr/bin/time; do
  command -v $t >/dev/null || { echo "missing $t (./run.sh deps bench)" >&2; exit 2; }
done
[[ -f $CORPUS/.stamp ]] || "$MAKE_CORPUS" "$CORPUS" 50

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export XDG_CONFIG_HOME=$TMP/config XDG_STATE_HOME=$TMP/state XDG_RUNTIME_DIR=$TMP/runtime
mkdir -p "$XDG_CONFIG_HOME/TalomaScan" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[ocr]\nlanguages=eng\n' >"$XDG_CONFIG_HOME/TalomaScan/config.ini"

# "wall user" seconds of one command
timed() { /usr/bin/time -f '%e %U' -o "$TMP/time" "$@" >/dev/null 2>&1; cat "$TMP/time"; }
best() { sort -n -k1,1 | head -1; }
add() { awk '{w+=$1; u+=$2} END {printf "%.2f %.2f\n", w, u}'; }

one_page_row() {
  local lang=$1; shift
  local cli=() ours=()
  for page in "$@"; do
    local c=() o=()
    for _ in $(seq "$REPEAT"); do
      c+=("$(timed env OMP_THREAD_LIMIT=1 tesseract "$page" "$TMP/cli" -l "$lang")")
      o+=("$(timed "$TOOL" ocr --languages "$lang" "$page" "$TMP/ours.pdf")")
    done
    cli+=("$(printf '%s\n' "${c[@]}" | best)")
    ours+=("$(printf '%s\n' "${o[@]}" | best)")
  done
  local C O
  C=$(printf '%s\n' "${cli[@]}" | add)
  O=$(printf '%s\n' "${ours[@]}" | add)
  awk -v l="$lang" -v n="$#" -v c="$C" -v o="$O" 'BEGIN {
    split(c, C, " "); split(o, O, " ");
    printf "%-12s %5d %10.2f %10.2f %10.2f %10.2f %8.2f %8.2f\n", l, n, C[1], O[1], C[2], O[2],
           O[1] / C[1], O[2] / C[2] }'
}

echo "== one page at a time (seconds, best of $REPEAT, summed over pages) =="
printf '%-12s %5s %10s %10s %10s %10s %8s %8s\n' languages pages cli-wall ours-wall cli-cpu ours-cpu \
  wall-x cpu-x
PAGES=("$CORPUS"/colour/page-0{01..20}.jpg)
one_page_row eng "${PAGES[@]:0:$PAGES_ONE}"
one_page_row chi_sim+eng "${PAGES[0]}"

echo
echo "== RiDOD: $PAGES_RIDOD files started at once on $(nproc) cores =="
mkdir -p "$TMP/scan"
for i in $(seq "$PAGES_RIDOD"); do
  src=${PAGES[$(( (i - 1) % 20 ))]}
  "$TOOL" convert "$src" "$TMP/scan/p$i.tif" >/dev/null
  mv "$TMP/scan/p$i.tif" "$TMP/scan/p$i.pdf"
  cp "$TMP/scan/p$i.pdf" "$TMP/scan/p$i.orig"
done
# The application starts each RiDOD detached, in a session of its own, and
# the kernel shares the cores between sessions (autogroup): setsid does the
# same here.
singles=()
for i in $(seq "$SINGLES"); do
  /usr/bin/time -f '%e %U %S' -o "$TMP/single.$i" setsid -w "$RIDOD" -filePath="$TMP/scan/p$i.pdf"
  singles+=("$(cat "$TMP/single.$i")")
  cp "$TMP/scan/p$i.orig" "$TMP/scan/p$i.pdf"
done
single=$(printf '%s\n' "${singles[@]}" | awk '{w+=$1} END {printf "%.2f", w/NR}')
single_cpu=$(printf '%s\n' "${singles[@]}" | awk '{c+=$2+$3} END {printf "%.2f", c/NR}')
export TALOMA_OCR_TRACE=$TMP/trace
load0=$(cut -d' ' -f1 /proc/loadavg)
t0=$(date +%s%N)
pids=()
for i in $(seq "$PAGES_RIDOD"); do
  /usr/bin/time -f '%e %U %S' -o "$TMP/many.$i" setsid -w "$RIDOD" -filePath="$TMP/scan/p$i.pdf" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=$((failed + 1)); done
all=$(awk -v t0="$t0" -v t1="$(date +%s%N)" 'BEGIN {printf "%.2f", (t1 - t0) / 1e9}')
load1=$(cut -d' ' -f1 /proc/loadavg)
unset TALOMA_OCR_TRACE
all_cpu=$(cat "$TMP"/many.* | awk '{c+=$2+$3} END {printf "%.2f", c}')
converted=0
for i in $(seq "$PAGES_RIDOD"); do
  head -c 4 "$TMP/scan/p$i.pdf" | grep -q '%PDF' && converted=$((converted + 1))
done
most=$(sort -k4,4n "$TMP/trace" | awk '{n += ($1 == "start") ? 1 : -1; if (n > m) m = n} END {print m}')
cores=$(nproc)
awk -v s="$single" -v a="$all" -v n="$PAGES_RIDOD" -v k="$cores" -v sc="$single_cpu" -v ac="$all_cpu" \
    -v l0="$load0" -v l1="$load1" 'BEGIN {
  printf "wall: one RiDOD alone %.2f s; %d at once %.2f s; %d/%d x one = %.2f s; ratio %.2f\n",
         s, n, a, n, k, s * n / k, a / (s * n / k);
  printf "cpu:  one RiDOD alone %.2f s; %d at once %.2f s in all; ratio %.2f\n", sc, n, ac, ac / (sc * n);
  printf "load average %s at the start, %s at the end\n", l0, l1 }'
awk -v c="$converted" -v n="$PAGES_RIDOD" -v f="$failed" -v m="$most" 'BEGIN {
  printf "converted %d of %d, failed %d, most recognising at once %d\n", c, n, f, m }'
