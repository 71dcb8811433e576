#!/usr/bin/env bash
# ./run.sh          install missing Debian packages, build, start TalomaScan
# ./run.sh test     the same set-up, then every test through CTest (headless)
# ./run.sh test-asan  every test again, built with AddressSanitizer and
#                   UndefinedBehaviorSanitizer in build-asan (or $TALOMA_ASAN_BUILD_DIR)
# ./run.sh build    set-up and build only
# ./run.sh package  build the Debian package (talomascan_*.deb), check it with lintian
# ./run.sh deps [bench|fuzz]   install packages only (bench/fuzz add their extras)
# Extra arguments after "run" style use are passed to the application, e.g.
#   ./run.sh -language=english
set -euo pipefail
cd "$(dirname "$0")"

# Every Debian package the project needs, in one place.
BUILD_PKGS=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools qttranslations5-l10n libqt5svg5-dev
  libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev libtiff-dev libgif-dev libpoppler-qt5-dev libqpdf-dev libzip-dev libjbig2dec0-dev
  libopencv-core-dev libopencv-imgproc-dev
  libtesseract-dev libleptonica-dev tesseract-ocr-eng tesseract-ocr-chi-sim
  libsane-dev libsane1 sane-utils sane-airscan
  libsodium-dev
  libcurl4-openssl-dev
  fonts-noto-cjk fonts-dejavu-core
)
# Real peers the tests hold our files against, and a display server for GUI checks.
TEST_PKGS=(
  poppler-utils qpdf libtiff-tools imagemagick libjpeg-turbo-progs xvfb xauth
  python3-pil python3-numpy img2pdf desktop-file-utils unzip libxml2-utils
  clang-format
)
# Making and checking the Debian package (./run.sh package).
PACKAGE_PKGS=(dpkg-dev file lintian)
# Peers only the benchmarks compare against.
BENCH_PKGS=(libvips-tools unpaper tesseract-ocr hyperfine time)
# The fuzz targets are built with clang's libFuzzer.
FUZZ_PKGS=(clang libclang-rt-14-dev)

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

BUILD_DIR=${TALOMA_BUILD_DIR:-build}

# Extra arguments are cache settings for this build folder (test mode turns
# warnings into errors); they are applied to an existing folder too.
configure_and_build() {
  if [[ ! -f $BUILD_DIR/build.ninja ]]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  elif (($#)); then
    cmake -S . -B "$BUILD_DIR" "$@" >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}

mode=${1:-run}
case $mode in
  deps)
    install_missing "${BUILD_PKGS[@]}" "${TEST_PKGS[@]}" "${PACKAGE_PKGS[@]}"
    [[ ${2:-} == bench ]] && install_missing "${BENCH_PKGS[@]}"
    [[ ${2:-} == fuzz ]] && install_missing "${FUZZ_PKGS[@]}"
    exit 0 ;;
  build)
    install_missing "${BUILD_PKGS[@]}"
    configure_and_build ;;
  package)
    install_missing "${BUILD_PKGS[@]}" "${PACKAGE_PKGS[@]}"
    configure_and_build
    (cd "$BUILD_DIR" && cpack -G DEB)
    deb=$(ls -t "$BUILD_DIR"/talomascan_*.deb | head -1)
    # Warnings are listed; an error fails the build of the package.
    lintian --fail-on error --info "$deb"
    echo "Package: $deb" ;;
  test)
    # The package test (tst_debianpackage) makes and checks the package too.
    install_missing "${BUILD_PKGS[@]}" "${TEST_PKGS[@]}" "${PACKAGE_PKGS[@]}"
    # What reviewers check, checked first: the formatting, then a build
    # without warnings.
    tools/dev/check-format.sh
    configure_and_build -DTALOMA_WERROR=ON
    export QT_QPA_PLATFORM=offscreen
    cd "$BUILD_DIR"
    ctest --output-on-failure -j "$(nproc)" --timeout 600 ;;
  test-asan)
    install_missing "${BUILD_PKGS[@]}" "${TEST_PKGS[@]}"
    BUILD_DIR=${TALOMA_ASAN_BUILD_DIR:-build-asan}
    configure_and_build -DTALOMA_WERROR=ON -DTALOMA_SANITIZE=address,undefined \
      -DTALOMA_BUILD_BENCH=OFF
    export QT_QPA_PLATFORM=offscreen
    # Any fault stops the program that made it, so CTest sees it fail. The
    # readers answer an absurd size with "out of memory", so a refused
    # allocation returns null instead of ending the test. Leaks of the
    # libraries' own caches at exit are suppressed in tests/support; Qt is
    # built without frame pointers, so only the slower unwinder gives leak
    # stacks deep enough to tell Qt's from ours.
    supp=$PWD/tests/support
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:allocator_may_return_null=1:detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=0:strict_string_checks=0"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    cd "$BUILD_DIR"
    ctest --output-on-failure -j "$(nproc)" --timeout 1200 ;;
  *)
    install_missing "${BUILD_PKGS[@]}"
    configure_and_build
    [[ $mode == run ]] && shift || true
    exec "$BUILD_DIR/bin/TalomaScan" "$@" ;;
esac
