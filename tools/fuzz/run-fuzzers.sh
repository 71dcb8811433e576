#!/usr/bin/env bash
# Builds the reader fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in a separate build folder, makes a small seed
# corpus, runs every target for a bounded time at low priority and keeps
# every crashing, hanging or memory-hungry input as a regression fixture in
# tests/platform/imgfmt_read/fixtures/fuzz/ (tst_imgfmt_hostile feeds them
# all to the readers).
#
#   tools/fuzz/run-fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]
#     SECONDS_PER_TARGET  default 60 (or $FUZZ_SECONDS)
#     TARGET              jpeg png bmp pnm tiff pdf ofd gif (default: all)
#   FUZZ_BUILD_DIR        default build-fuzz in the source tree
#   FUZZ_RSS_MB           memory limit of a run in MB (default 2048): an input
#                         that makes a reader take more is kept as an "oom" fixture
#   FUZZ_TIMEOUT          seconds one input may take (default 30): a slower
#                         one is kept as a "timeout" fixture
#
# Besides small files of every kind, the seeds hold PDF and OFD files that
# ask a reader for far more than they contain (make-cost-seeds.py): an image
# of absurd height, thousands of pages, thousands of image objects on one
# resource, OFD packages nested in OFD packages.
#
# Needs clang and libclang-rt-14-dev (./run.sh deps fuzz) and, for the seeds,
# ImageMagick, libtiff-tools, img2pdf and python3.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
SECONDS_EACH=${1:-${FUZZ_SECONDS:-60}}
RSS_MB=${FUZZ_RSS_MB:-2048}
TIMEOUT=${FUZZ_TIMEOUT:-30}
shift || true
TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then TARGETS=(jpeg png bmp pnm tiff pdf ofd gif); fi
FIXTURES=$ROOT/tests/platform/imgfmt_read/fixtures/fuzz
WORK=$BUILD/fuzz-work

for tool in clang clang++ convert tiffcp img2pdf python3; do
  command -v "$tool" >/dev/null || { echo "run-fuzzers: $tool is missing (./run.sh deps fuzz)" >&2; exit 2; }
done

if [[ ! -f $BUILD/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DFUZZ=ON \
    -DTALOMA_BUILD_TESTS=OFF -DTALOMA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALOMA_SANITIZE=address,undefined \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined"
fi
nice -n 19 cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz_}" -j2

# ---- Seeds: a few small files of every kind the readers meet -------------
make_seeds() {
  local s=$WORK/seeds t=$WORK/tmp
  rm -rf "$s" "$t"
  mkdir -p "$t" "$s"/{jpeg,png,bmp,pnm,tiff,pdf,ofd,gif}
  convert -size 24x16 gradient:red-blue -fill black -draw "rectangle 3,3 9,9" \
    -units PixelsPerInch -density 150 "$t/card.png"
  convert "$t/card.png" -alpha set -channel A -evaluate set 60% "$t/card-alpha.png"
  convert "$t/card.png" -quality 90 "$s/jpeg/rgb.jpg"
  convert "$t/card.png" -colorspace Gray "$s/jpeg/grey.jpg"
  convert "$t/card.png" -interlace JPEG "$s/jpeg/progressive.jpg"
  convert "$t/card.png" -colorspace CMYK "$s/jpeg/cmyk.jpg"
  convert "$t/card.png" -orient RightTop "$s/jpeg/exif.jpg"
  convert "$t/card.png" "PNG24:$s/png/rgb.png"
  convert "$t/card-alpha.png" "PNG32:$s/png/rgba.png"
  convert "$t/card.png" -colorspace Gray "$s/png/grey.png"
  convert "$t/card.png" -colors 8 "PNG8:$s/png/palette.png"
  convert "$t/card.png" -monochrome "$s/png/mono.png"
  convert "$t/card.png" -interlace PNG -depth 16 "$s/png/interlaced16.png"
  convert "$t/card.png" -type TrueColor "BMP3:$s/bmp/rgb.bmp"
  convert "$t/card-alpha.png" -type TrueColorAlpha "$s/bmp/rgba.bmp"
  convert "$t/card.png" -colors 16 -type Palette "BMP3:$s/bmp/palette.bmp"
  convert "$t/card.png" -colors 16 -type Palette -compress RLE "BMP3:$s/bmp/rle.bmp"
  convert "$t/card.png" -monochrome -type Bilevel "BMP3:$s/bmp/mono.bmp"
  convert "$t/card.png" "$s/pnm/raw.ppm"
  convert "$t/card.png" -compress none "$s/pnm/plain.ppm"
  convert "$t/card.png" -colorspace Gray -depth 16 "$s/pnm/deep.pgm"
  convert "$t/card.png" -monochrome "$s/pnm/raw.pbm"
  convert "$t/card.png" -monochrome -compress none "$s/pnm/plain.pbm"
  convert "$t/card.png" -type TrueColor -depth 8 -compress none "$t/base.tif"
  convert "$t/card.png" -monochrome -type Bilevel -depth 1 -compress none "$t/bilevel.tif"
  for c in none lzw zip packbits jpeg; do tiffcp -c $c "$t/base.tif" "$s/tiff/$c.tif"; done
  tiffcp -c g3 "$t/bilevel.tif" "$s/tiff/g3.tif"
  tiffcp -c g4 "$t/bilevel.tif" "$s/tiff/g4.tif"
  tiffcp -t -w 16 -l 16 -c lzw "$t/base.tif" "$s/tiff/tiled.tif"
  convert "$t/card.png" -colors 8 -type Palette -compress LZW "$s/tiff/palette.tif"
  convert "$t/card-alpha.png" -compress Zip "$s/tiff/rgba.tif"
  convert "$t/card.png" -colorspace CMYK -compress LZW "$s/tiff/cmyk.tif"
  convert "$t/card.png" "$t/card.png" -compress LZW "$s/tiff/two-pages.tif"
  convert "$t/card.png" -colors 16 "$s/gif/still.gif"
  convert -size 24x16 xc:red -dispose Background \( -size 6x6 xc:blue -repage 24x16+2+2 \) \
    -dispose Previous \( -size 4x4 xc:lime -repage 24x16+12+4 \) -set delay 10 "$s/gif/anim.gif"
  img2pdf "$t/card.png" -o "$s/pdf/image.pdf"
  convert "$t/card.png" -quality 80 "$t/card.jpg"
  img2pdf "$t/card.jpg" "$t/card.png" -o "$s/pdf/two-pages.pdf"
  python3 "$ROOT/tools/fuzz/make-cost-seeds.py" "$s"
  python3 - "$t/card.png" "$s/ofd/page.ofd" <<'PY'
import sys, zipfile
png, out = sys.argv[1], sys.argv[2]
ns = 'xmlns:ofd="http://www.ofdspec.org/2016"'
files = {
  "OFD.xml": f'<ofd:OFD {ns} Version="1.0"><ofd:DocBody><ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody></ofd:OFD>',
  "Doc_0/Document.xml": f'<ofd:Document {ns}><ofd:CommonData><ofd:MaxUnitID>9</ofd:MaxUnitID><ofd:PageArea><ofd:PhysicalBox>0 0 4.064 2.709</ofd:PhysicalBox></ofd:PageArea><ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes><ofd:TemplatePage ID="8" BaseLoc="Tpl.xml"/></ofd:CommonData><ofd:Pages><ofd:Page ID="1" BaseLoc="Pages/Page_0/Content.xml"/><ofd:Page ID="2" BaseLoc="/Doc_0/Pages/Page_1/Content.xml"/></ofd:Pages></ofd:Document>',
  "Doc_0/DocumentRes.xml": f'<ofd:Res {ns} BaseLoc="Res"><ofd:MultiMedias><ofd:MultiMedia ID="5" Type="Image"><ofd:MediaFile>Img_1.png</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias></ofd:Res>',
  "Doc_0/Pages/Page_0/Content.xml": f'<ofd:Page {ns}><ofd:Content><ofd:Layer ID="3"><ofd:ImageObject ID="4" Boundary="0 0 4.064 2.709" CTM="4.064 0 0 2.709 0 0" ResourceID="5"/></ofd:Layer></ofd:Content></ofd:Page>',
  "Doc_0/Pages/Page_1/Content.xml": f'<ofd:Page {ns}><ofd:Template TemplateID="8"/><ofd:Content><ofd:Layer ID="6"><ofd:PageBlock ID="7"><ofd:ImageObject ID="9" Boundary="1 1 2 1" CTM="1 0.5 -0.5 1 0.5 0" ResourceID="5"/></ofd:PageBlock></ofd:Layer></ofd:Content></ofd:Page>',
  "Doc_0/Tpl.xml": f'<ofd:Page {ns}><ofd:Content><ofd:Layer ID="10"><ofd:ImageObject ID="11" Boundary="0 0 1 1" ResourceID="5"/></ofd:Layer></ofd:Content></ofd:Page>',
}
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in files.items():
        z.writestr(name, text)
    z.write(png, "Doc_0/Res/Img_1.png")
PY
}
make_seeds

# ---- Runs -----------------------------------------------------------------
mkdir -p "$FIXTURES"
summary=()
for target in "${TARGETS[@]}"; do
  corpus=$WORK/corpus/$target artifacts=$WORK/artifacts/$target log=$WORK/$target.log
  mkdir -p "$corpus" "$artifacts"
  cp -n "$WORK/seeds/$target"/* "$corpus/" 2>/dev/null || true
  leaks=1
  [[ $target == pdf ]] && leaks=0 # fontconfig and Poppler keep process-wide caches
  echo "== fuzz_$target for ${SECONDS_EACH}s"
  ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=$leaks \
  UBSAN_OPTIONS=print_stacktrace=1 \
    nice -n 19 "$BUILD/fuzz/fuzz_$target" "$corpus" -fork=1 -ignore_crashes=1 \
      -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" \
      -rss_limit_mb="$RSS_MB" -malloc_limit_mb="$RSS_MB" -artifact_prefix="$artifacts/" >"$log" 2>&1 || true
  runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  found=0
  for a in "$artifacts"/*; do
    [[ -f $a ]] || continue
    name=$(basename "$a")
    kind=${name%%-*}
    # A slow unit is slow only on a loaded machine; timeouts are kept.
    [[ $kind == slow ]] && continue
    dest="$FIXTURES/$target-$kind-$(sha1sum "$a" | cut -c1-16).bin"
    [[ -f $dest ]] || { cp "$a" "$dest"; found=$((found + 1)); }
  done
  summary+=("$(printf '%-6s executions %-10s new fixtures %s' "$target" "${runs:-0}" "$found")")
done
echo
echo "Fuzzing summary (${SECONDS_EACH}s per target; logs in $WORK):"
printf '  %s\n' "${summary[@]}"
ls "$FIXTURES" | sed 's/^/  fixture: /' || true
