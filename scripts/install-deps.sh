#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tools and the tests need,
# only when some are missing. Runs apt-get as root, or through sudo.
# Further package names on the command line are installed too (the tools
# only one script needs: the packager's, the desktop screenshots').
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake pkg-config git clang libclang-rt-14-dev
  # game
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  nlohmann-json3-dev libcurl4-openssl-dev
  # asset tools: SVG rasteriser, font baker, music encoder, fonts
  librsvg2-dev libcairo2-dev libfreetype-dev libvorbis-dev libpng-dev
  fonts-urw-base35 fonts-wqy-microhei
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth time
  # the test that regenerates the level files and compares them
  python3
  # the desktop entry and AppStream checks
  desktop-file-utils appstream
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
