#!/usr/bin/env bash
# Builds a release configuration of the game alone (no tests, benchmarks or
# fuzzers) into build-package/ and makes the two Debian packages there:
#   build-package/lumora_<version>_<arch>.deb      the game (/usr/games/lumora)
#   build-package/lumora-data_<version>_all.deb    its data, for every architecture
# then checks both with lintian --pedantic (LUMORA_LINTIAN=0 skips it): any
# error or warning fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
# CPack's Debian generator: dpkg-shlibdeps and dpkg-buildflags (dpkg-dev)
# and file find the dependencies; lintian checks the result.
bash scripts/install-deps.sh dpkg-dev file lintian
BUILD_DIR="${LUMORA_PACKAGE_DIR:-build-package}"
JOBS="${LUMORA_JOBS:-$(nproc)}"
# Debian's build flags, as its own packages get them: fortified functions,
# stack protector, read-only relocations bound at start (relro, bind-now).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
CFLAGS="$(dpkg-buildflags --get CFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
# Debian puts games in /usr/games; the data stays in /usr/share/lumora.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF \
      -DLUMORA_BUILD_BENCH=OFF -DLUMORA_BUILD_FUZZ=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
      -DCMAKE_INSTALL_BINDIR=games \
      "-DCMAKE_C_FLAGS=$CPPFLAGS $CFLAGS" "-DCMAKE_CXX_FLAGS=$CPPFLAGS $CXXFLAGS" \
      "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS" "$@" >/dev/null
# The game and what it reads at run time; the checker, simulator and demo are not shipped.
cmake --build "$BUILD_DIR" --target lumora -j "$JOBS"
rm -f "$BUILD_DIR"/lumora_*.deb "$BUILD_DIR"/lumora-data_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
DEBS=("$BUILD_DIR"/lumora_*.deb "$BUILD_DIR"/lumora-data_*.deb)
ls -1 "${DEBS[@]}"
if [ "${LUMORA_LINTIAN:-1}" != 0 ]; then
  # Infos are shown (-I) but only errors and warnings fail.
  lintian --pedantic -I --fail-on error,warning "${DEBS[@]}"
  echo "lintian: no errors or warnings"
fi
