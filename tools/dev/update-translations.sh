#!/usr/bin/env bash
# Brings both translation files up to date with the tr() texts of src/
# (new texts are added unfinished, texts no longer in the code are dropped).
# Several developers may run it at once: the files are locked while it works.
set -euo pipefail
cd "$(dirname "$0")/../.."
TS_DIR=resources/translations
LUPDATE=$(command -v lupdate || echo /usr/lib/qt5/bin/lupdate)
exec 9>"$TS_DIR/.lock"
flock 9
"$LUPDATE" -silent -no-obsolete -locations none -extensions cpp,h,ui src \
  -ts "$TS_DIR/Scanner_zh_CN.ts" "$TS_DIR/Scanner_zh_EN.ts"
