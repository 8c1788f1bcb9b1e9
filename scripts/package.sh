#!/usr/bin/env bash
# Builds a release configuration of the game alone (no tests, benchmarks or
# fuzzers) into build-package/ and makes the Debian package there:
# build-package/lumora_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
# CPack's Debian generator: dpkg-shlibdeps (dpkg-dev) and file find the dependencies.
bash scripts/install-deps.sh dpkg-dev file
BUILD_DIR="${LUMORA_PACKAGE_DIR:-build-package}"
JOBS="${LUMORA_JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF \
      -DLUMORA_BUILD_BENCH=OFF -DLUMORA_BUILD_FUZZ=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
# The game and what it reads at run time; the checker, simulator and demo are not shipped.
cmake --build "$BUILD_DIR" --target lumora -j "$JOBS"
(cd "$BUILD_DIR" && cpack -G DEB)
ls -1 "$BUILD_DIR"/lumora_*.deb
