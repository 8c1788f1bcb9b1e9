#!/usr/bin/env bash
# Builds everything and runs every test: unit and render tests (headless),
# short fuzz runs, the level checker and the benchmarks' smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DLUMORA_BUILD_TESTS=ON -DLUMORA_BUILD_BENCH=ON -DLUMORA_BUILD_FUZZ=ON
BUILD_DIR="${LUMORA_BUILD_DIR:-build}"
JOBS="${LUMORA_JOBS:-$(nproc)}"
# Render tests use Mesa's GLES headless; no sound device is needed.
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
