#!/bin/bash
# bench/mainwindow-scan/run-bench.sh <build folder> [pages]
# Needs python3 and the local port 6566 (saned's) free for the slow search.
set -euo pipefail
build=${1:?build folder}
pages=${2:-200}
here=$(cd "$(dirname "$0")" && pwd)
bin="$build/bench/bench_mainwindowscan"
conf=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$conf"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
quiet() { grep -v -e propagateSize -e XDG_RUNTIME_DIR -e '^~' || true; }

mkdir -p "$conf/none" && : > "$conf/none/dll.conf"
mkdir -p "$conf/slow" && echo net > "$conf/slow/dll.conf"
printf 'connect_timeout = 5\n127.0.0.1\n' > "$conf/slow/net.conf"

echo "== start-up, no SANE back-end (virtual scanner only)"
SANE_CONFIG_DIR="$conf/none" "$bin" startup 2>&1 | quiet

python3 "$here/slow-saned.py" 6566 5 & server=$!
sleep 0.5
echo "== start-up, a network scanner server that keeps the search waiting 5 s"
SANE_CONFIG_DIR="$conf/slow" "$bin" startup 2>&1 | quiet
echo "== the same, window closed at once"
SANE_CONFIG_DIR="$conf/slow" "$bin" startup-close 2>&1 | quiet
kill "$server"; server=

echo "== $pages-page feeder scan of the virtual scanner into the list"
SANE_CONFIG_DIR="$conf/none" "$bin" scan "$pages" 2>&1 | quiet
