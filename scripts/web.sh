#!/usr/bin/env bash
# The browser build. Installs what is missing (emscripten, chromium, Debian's
# source packages of SDL2, SDL2_mixer and SDL2_image), builds those libraries
# once with emcc into a cache outside the clone, keyed by their versions, so
# a fresh clone reuses them; then builds the game into build-web/.
#
#   bash scripts/web.sh            # dependencies + the page (build-web/page/) + lumora-sim
#   bash scripts/web.sh --deps     # only the dependencies' cache
#   bash scripts/web.sh --serve    # build, then serve the page on 127.0.0.1
#   bash scripts/web.sh --test     # build, then play it in headless Chromium
#
# The page packs the desktop build's data (LUMORA_HOST_BUILD_DIR, default
# build/; configured here when missing) with its music encoded smaller.
# Emscripten's own "ports" download code at build time; we never use them.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
DEPS_ONLY=0
ACTION=build
for arg in "$@"; do
  case "$arg" in
    --deps) DEPS_ONLY=1 ;;
    --serve) ACTION=serve ;;
    --test) ACTION=test ;;
    *) echo "usage: scripts/web.sh [--deps | --serve | --test]" >&2; exit 2 ;;
  esac
done
JOBS="${LUMORA_JOBS:-$(nproc)}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# dpkg-dev unpacks source packages.
bash scripts/install-deps.sh emscripten chromium dpkg-dev

# Debian's emscripten tools run under node and need Debian's acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Source packages come from the same archive as the binary ones: a deb-src
# entry of our own, copied from the system's Debian entry.
SRC_LIST=/etc/apt/sources.list.d/lumora-web-src.sources
if [ ! -f "$SRC_LIST" ]; then
  SYS=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$SYS" ]; then
    echo "web.sh: $SYS not found; add a deb-src entry for Debian 12 by hand" >&2
    exit 1
  fi
  # Keep only the first stanza (the main archive) and turn it into deb-src.
  awk 'BEGIN{RS=""; ORS="\n\n"} NR==1{print}' "$SYS" \
    | sed -e 's/^Types:.*/Types: deb-src/' -e '/^#/d' \
    | $SUDO tee "$SRC_LIST" >/dev/null
  $SUDO apt-get update
fi

src_version() { apt-cache showsrc "$1" | awk '/^Version:/{print $2; exit}'; }
V_SDL=$(src_version libsdl2)
V_MIX=$(src_version libsdl2-mixer)
V_IMG=$(src_version libsdl2-image)
V_EMCC=$(dpkg-query -W -f='${Version}' emscripten)
if [ -z "$V_SDL" ] || [ -z "$V_MIX" ] || [ -z "$V_IMG" ]; then
  echo "web.sh: source packages not found (apt-get update with $SRC_LIST?)" >&2
  exit 1
fi
# RECIPE changes whenever build_deps below builds something different.
RECIPE=2
KEY="r${RECIPE}_emcc-${V_EMCC}_sdl2-${V_SDL}_mixer-${V_MIX}_image-${V_IMG}"
KEY="${KEY//[^A-Za-z0-9._-]/_}"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/lumora/web-deps"
PREFIX="$CACHE/$KEY"
# Debian's emscripten ships its system libraries prebuilt in a frozen cache
# under /usr/share/emscripten/cache; pointing EM_CACHE elsewhere breaks it.
unset EM_CACHE

build_deps() {
  local work="$CACHE/src-$KEY"
  rm -rf "$work" "$PREFIX.partial"
  mkdir -p "$work" "$PREFIX.partial"
  (cd "$work" && apt-get source --download-only libsdl2 libsdl2-mixer libsdl2-image >/dev/null \
    && for dsc in *.dsc; do dpkg-source -x "$dsc" >/dev/null; done)
  local sdl mix img
  sdl=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-2*' | head -1)
  mix=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-mixer-*' | head -1)
  img=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-image-*' | head -1)
  local P="$PREFIX.partial"

  echo "web.sh: SDL2 $V_SDL"
  emcmake cmake -S "$sdl" -B "$work/build-sdl" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$P" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$work/build-sdl" -j "$JOBS" >/dev/null
  cmake --install "$work/build-sdl" >/dev/null

  # Ogg Vorbis through the bundled stb_vorbis; nothing else is played.
  echo "web.sh: SDL2_mixer $V_MIX"
  emcmake cmake -S "$mix" -B "$work/build-mix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_PREFIX_PATH="$P" -DCMAKE_FIND_ROOT_PATH="$P" \
    -DSDL2_DIR="$P/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF >/dev/null
  cmake --build "$work/build-mix" -j "$JOBS" >/dev/null
  cmake --install "$work/build-mix" >/dev/null

  # SDL2_image's CMake insists on emscripten's SDL2 port; its sources
  # compile on their own, with PNG through the bundled stb_image only.
  echo "web.sh: SDL2_image $V_IMG"
  local ob="$work/build-img"
  mkdir -p "$ob"
  # The other loaders' files compile to stubs that IMG.c refers to.
  local f
  for f in $(cd "$img" && ls IMG*.c | grep -v '^IMG_WIC.c$'); do
    emcc -O2 -DLOAD_PNG -DUSE_STBIMAGE -I"$P/include/SDL2" -I"$img" -I"$img/include" \
      -c "$img/$f" -o "$ob/${f%.c}.o"
  done
  emar rcs "$P/lib/libSDL2_image.a" "$ob"/*.o
  local hdr
  hdr=$(find "$img" -name SDL_image.h -not -path '*/external/*' | head -1)
  cp "$hdr" "$P/include/SDL2/"

  rm -rf "$PREFIX"
  mv "$P" "$PREFIX"
  rm -rf "$work"
}

if [ ! -f "$PREFIX/lib/libSDL2_image.a" ]; then
  start=$(date +%s)
  build_deps
  echo "web.sh: dependencies built in $(( $(date +%s) - start )) s into $PREFIX"
fi
# nlohmann-json is header-only: Debian's copy serves the browser build too,
# placed beside the libraries so the cross build never looks into /usr.
if [ ! -f "$PREFIX/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
fi
[ "$DEPS_ONLY" = 1 ] && exit 0

BUILD_DIR="${LUMORA_WEB_BUILD_DIR:-build-web}"
mkdir -p "$BUILD_DIR"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
start=$(date +%s)

# The runtime data comes from the desktop build's asset tools.
HOST="${LUMORA_HOST_BUILD_DIR:-build}"
if [ ! -f "$HOST/CMakeCache.txt" ]; then
  cmake -S . -B "$HOST" -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$HOST" -j "$JOBS" --target lumora_assets lumora_icons lumora_levels_data lumora_strings \
  lumora_sound_web lumora_png_small lumora_icon >/dev/null
# What the page packs (what the title needs, made smaller) and what it
# fetches after the title shows (the music, the Chinese glyph page): see
# scripts/web/web_data.py.
WEB_DATA="$BUILD_DIR/page-data"
WEB_LATE="$BUILD_DIR/page/late"
rm -rf "$WEB_DATA.music-quality"  # the old layout's marker
python3 scripts/web/web_data.py "$HOST/data" "$WEB_DATA" "$WEB_LATE" "$HOST/tools"
# The stamp changes with the packed data, and relinks the page.
listing=$(cd "$WEB_DATA" && find . -type f -printf '%P %s %T@\n' | sort | sha256sum | cut -d' ' -f1)
[ "$(cat "$WEB_DATA.stamp" 2>/dev/null)" = "$listing" ] || echo "$listing" > "$WEB_DATA.stamp"

# The game, cross-compiled: tests, benchmarks and the asset tools stay with
# the desktop build (the top CMakeLists leaves them out under emscripten).
emcmake cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DLUMORA_WEB_DATA="$WEB_DATA" \
  -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF -DLUMORA_BUILD_FUZZ=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target lumora lumora-sim
# The home-screen icons of the manifest; phones that cut icons to their own
# shape take the maskable one.
for icon in 192:assets/desktop/lumora.svg:icon-192 512:assets/desktop/lumora.svg:icon-512 \
            512:assets/web/lumora-maskable.svg:icon-maskable-512; do
  IFS=: read -r size svg name <<< "$icon"
  out="$BUILD_DIR/page/$name.png"
  [ -f "$out" ] && [ ! "$svg" -nt "$out" ] && continue
  "$HOST/tools/icon/lumora_icon" "$svg" "$size" "$out"
done
# The page's index.html and service worker, stamped with this build.
python3 scripts/web/stamp_page.py "$BUILD_DIR/page" src/platform/web assets/strings assets/desktop/lumora.svg
echo "web.sh: game built in $(( $(date +%s) - start )) s into $BUILD_DIR/page/"
python3 scripts/web/page_size.py "$BUILD_DIR/page"

case "$ACTION" in
  serve) exec python3 scripts/web/serve.py "$BUILD_DIR/page" ;;
  test)
    # The desktop's replays, packed for the page's ?replay= runs.
    EMSCRIPTEN_ROOT=$(dirname "$(readlink -f "$(command -v emcc)")")
    (cd tests && python3 "$EMSCRIPTEN_ROOT/tools/file_packager.py" "$BUILD_DIR/page/replays.data" \
       --preload replays@/replays --js-output="$BUILD_DIR/page/replays.js" >/dev/null 2>&1)
    exec python3 scripts/web/browser_test.py "$BUILD_DIR/page" ;;
esac
