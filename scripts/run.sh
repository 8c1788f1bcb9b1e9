#!/usr/bin/env bash
# Builds the game and its data only (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${LUMORA_BUILD_DIR:-build}"
JOBS="${LUMORA_JOBS:-$(nproc)}"
# A fresh build folder skips tests and benchmarks; an existing one keeps its choice.
if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" >/dev/null
else
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_BUILD_TESTS=OFF \
        -DLUMORA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" --target lumora -j "$JOBS"
exec "$BUILD_DIR/src/app/lumora" "$@"
