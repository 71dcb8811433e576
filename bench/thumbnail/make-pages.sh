#!/usr/bin/env bash
# make-pages.sh CORPUS_DIR N OUT_DIR
# Fills OUT_DIR/colour with N pages named page-NNN.jpg, cycling through the
# colour pages of a corpus made by make-corpus.sh (a corpus of N distinct
# pages takes long to generate on a busy machine; copies decode the same).
set -euo pipefail
src=${1:?corpus}; n=${2:?count}; out=${3:?out}
mkdir -p "$out/colour"
mapfile -t pages < <(ls "$src"/colour/page-*.jpg | sort)
(( ${#pages[@]} > 0 )) || { echo "no pages in $src/colour" >&2; exit 2; }
for ((i = 0; i < n; i++)); do
  dst=$(printf '%s/colour/page-%04d.jpg' "$out" "$((i + 1))")
  [[ -f $dst ]] || cp "${pages[i % ${#pages[@]}]}" "$dst"
done
echo "$n pages in $out/colour from ${#pages[@]} distinct"
