#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR="${LUMORA_BUILD_DIR:-build}"
if [ -x "$BUILD_DIR/src/app/lumora" ]; then
  exec "$BUILD_DIR/src/app/lumora" "$@"
fi
# Until the window exists the game runs headless on a sample level.
exec "$BUILD_DIR/tools/sim/lumora-sim" assets/samples/mirror.json "$@"
