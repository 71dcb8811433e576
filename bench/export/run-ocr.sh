#!/usr/bin/env bash
# run-ocr.sh BUILD_DIR [PAGES]
#
# A searchable PDF of PAGES (default 20) rendered A4 text pages at 300 dpi,
# made as the export command does (recognition on every core) against the
# pipeline held to one engine, page after page, in the same process. English
# recognition, from a configuration of its own. Goal: parallel at most 0.6x
# the sequential time on 2 cores.
set -euo pipefail
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
BUILD=${1:?usage: run-ocr.sh BUILD_DIR [PAGES]}
PAGES=${2:-20}
BENCH=$BUILD/bench/bench_export_ocr
[[ -x $BENCH ]] || { echo "build the target bench_export_ocr first" >&2; exit 2; }

WORK=$(mktemp -d /tmp/export-ocr-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/config/TalomaScan"
printf '[ocr]\nlanguages=eng\n' > "$WORK/config/TalomaScan/config.ini"
XDG_CONFIG_HOME=$WORK/config QT_QPA_PLATFORM=offscreen "$BENCH" "$WORK" "$PAGES"
for pdf in parallel sequential; do
    echo "$pdf.pdf: pages=$(pdfinfo "$WORK/$pdf.pdf" | sed -n 's/^Pages: *//p')" \
         "words=$(pdftotext "$WORK/$pdf.pdf" - | wc -w)"
done
