#!/usr/bin/env bash
# Builds everything and runs every test: unit and render tests (headless),
# short fuzz runs, the level checker and the benchmarks' smoke runs.
#
#   bash scripts/test.sh              # the usual build in build/
#   bash scripts/test.sh --sanitize   # clang with ASan + UBSan in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
SANITIZE=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) SANITIZE=1 ;;
    *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done
CMAKE_ARGS=(-DLUMORA_BUILD_TESTS=ON -DLUMORA_BUILD_BENCH=ON -DLUMORA_BUILD_FUZZ=ON)
if [ "$SANITIZE" = 1 ]; then
  export LUMORA_BUILD_DIR="${LUMORA_BUILD_DIR:-build-sanitize}"
  export CC=clang CXX=clang++
  # The shared machine's sanitizer build is heavy on memory: at most 8 jobs.
  JOBS="${LUMORA_JOBS:-8}"
  [ "$JOBS" -gt 8 ] && JOBS=8
  export LUMORA_JOBS="$JOBS"
  CMAKE_ARGS+=(-DLUMORA_SANITIZE=ON)
  # Every report fails the run. Leaks inside Mesa's and LLVM's own libraries
  # (the software GL driver) are theirs; tests/sanitize/lsan.supp names them.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  # The usual build stays free of warnings: any one fails it.
  CMAKE_ARGS+=(-DLUMORA_WARNINGS_AS_ERRORS=ON)
fi
# The asset tools run during the build under ASan too; their exit-time leaks
# come from fontconfig's caches (through the SVG and font libraries), so leak
# checking starts with the tests.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" bash scripts/build.sh "${CMAKE_ARGS[@]}"
BUILD_DIR="${LUMORA_BUILD_DIR:-build}"
JOBS="${LUMORA_JOBS:-$(nproc)}"
# Render tests use Mesa's GLES headless; no sound device is needed.
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
PRELOAD=()
if [ "$SANITIZE" = 1 ]; then
  # SDL unloads the GL driver at exit, before the leak check runs; what Mesa
  # still holds then looks leaked, from an unknown module that no suppression
  # can name. Loaded up front, the driver stays until the process ends.
  egl="$(ldconfig -p | awk '/libEGL_mesa\.so\.0 / { print $NF; exit }')"
  if [ -n "$egl" ]; then
    PRELOAD=("$egl")
    [ -f "$(dirname "$egl")/dri/swrast_dri.so" ] && PRELOAD+=("$(dirname "$egl")/dri/swrast_dri.so")
  fi
fi
if [ ${#PRELOAD[@]} -gt 0 ]; then
  LD_PRELOAD="$(IFS=:; echo "${PRELOAD[*]}")" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
else
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
fi
