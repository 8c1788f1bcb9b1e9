#!/usr/bin/env bash
# Installs the two Debian packages on a fresh minimal Debian 12 as a new
# user would, and plays level 11 solved in a window on an X server that runs
# outside it, so that the game has nothing but what its packages bring:
#   - debootstrap --variant=minbase bookworm into CHROOT (once; kept for later
#     runs), with this machine's apt sources;
#   - apt-get install ./lumora-data_*.deb ./lumora_*.deb inside it;
#   - Xvfb and a window manager (IceWM) outside, the X socket bind-mounted
#     into the chroot;
#   - lumora --level 11 --solved in a 1280 x 720 window (wide enough that the
#     tutorial's professor leaves both receivers in sight), and a screenshot
#     of the screen after 15 s.
# Usage (as root): scripts/chroot-check.sh CHROOT [OUT.png]
#   (remove CHROOT first for a fresh system: a second install of the same
#   version changes nothing)
#   CHROOT: a folder outside the repository; the packages come from
#   build-package/ (scripts/package.sh), OUT defaults to build-package/chroot-level11.png.
set -euo pipefail
cd "$(dirname "$0")/.."
CHROOT="${1:?usage: scripts/chroot-check.sh CHROOT [OUT.png]}"
OUT="${2:-build-package/chroot-level11.png}"
PKG_DIR="${LUMORA_PACKAGE_DIR:-build-package}"
bash scripts/install-deps.sh debootstrap xvfb xauth imagemagick icewm
GAME_DEB=$(ls "$PKG_DIR"/lumora_*.deb | tail -1)
DATA_DEB=$(ls "$PKG_DIR"/lumora-data_*.deb | tail -1)

# The machine's Debian archive (deb822 or one-line sources).
MIRROR=$(grep -hoE '^URIs: *[^ ]+' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | awk '{print $2}' || true)
[ -n "$MIRROR" ] || MIRROR=$(grep -hoE '^deb +[^ ]+' /etc/apt/sources.list 2>/dev/null | head -1 | awk '{print $2}' || true)
MIRROR="${MIRROR:-http://deb.debian.org/debian}"
if [ ! -f "$CHROOT/etc/debian_version" ]; then
  debootstrap --variant=minbase bookworm "$CHROOT" "$MIRROR"
fi
# The same apt sources as here (the enabled ones).
rm -f "$CHROOT"/etc/apt/sources.list.d/*.sources
for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && cp "$f" "$CHROOT/etc/apt/sources.list.d/"; done
if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
  cp /etc/apt/sources.list "$CHROOT/etc/apt/sources.list"
elif ls "$CHROOT"/etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
  : > "$CHROOT/etc/apt/sources.list"
fi

DISP_NUM="${LUMORA_CHROOT_DISPLAY:-91}"
MOUNTS=()
XVFB=""
WM=""
cleanup() {
  [ -n "$WM" ] && kill "$WM" 2>/dev/null || true
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do umount "${MOUNTS[$i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
mount -t proc proc "$CHROOT/proc" && MOUNTS+=("$CHROOT/proc")
mount -t devpts devpts "$CHROOT/dev/pts" && MOUNTS+=("$CHROOT/dev/pts")
mkdir -p /tmp/.X11-unix "$CHROOT/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$CHROOT/tmp/.X11-unix" && MOUNTS+=("$CHROOT/tmp/.X11-unix")

cp "$GAME_DEB" "$DATA_DEB" "$CHROOT/tmp/"
before=$(chroot "$CHROOT" dpkg-query -W -f='${Package}\n' | wc -l)
chroot "$CHROOT" env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
chroot "$CHROOT" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
  "/tmp/$(basename "$DATA_DEB")" "/tmp/$(basename "$GAME_DEB")" >/dev/null
after=$(chroot "$CHROOT" dpkg-query -W -f='${Package}\n' | wc -l)
echo "chroot: installed $((after - before)) packages ($before before, $after after)"
chroot "$CHROOT" dpkg-query -W -f='${Package} ${Version}\n' lumora lumora-data
for p in libgl1 libglx0 libcurl4 libcurl3-gnutls; do
  if chroot "$CHROOT" dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    echo "chroot: $p is installed"
  fi
done

Xvfb ":$DISP_NUM" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
sleep 1
DISPLAY=":$DISP_NUM" icewm >/dev/null 2>&1 &
WM=$!
sleep 2
set +e
chroot "$CHROOT" env -i PATH=/usr/games:/usr/bin:/bin HOME=/tmp/player DISPLAY=":$DISP_NUM" \
  timeout -k 5 20 lumora --level 11 --solved --size 1280x720 > "$PKG_DIR/chroot-lumora.log" 2>&1 &
GAME=$!
sleep 15
DISPLAY=":$DISP_NUM" import -window root "$OUT"
wait "$GAME"
rc=$?
set -e
echo "chroot: lumora ended with $rc (124: stopped by the timeout, still running)"
cat "$PKG_DIR/chroot-lumora.log"
echo "chroot: screenshot $OUT"
[ "$rc" = 124 ] || [ "$rc" = 0 ]
