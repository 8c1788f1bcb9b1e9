#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR="${LUMORA_BUILD_DIR:-build}"
exec "$BUILD_DIR/src/app/lumora" "$@"
