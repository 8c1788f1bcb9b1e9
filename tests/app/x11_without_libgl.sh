#!/usr/bin/env bash
# The game opens its window on a real X server (Xvfb) with GLX's libGL.so.1
# out of reach: it must ask for EGL itself, as the Debian package brings no
# libGL. A regression shows the GL failure box, which the timeout ends.
# Usage: x11_without_libgl.sh LUMORA DATA_DIR OUT_DIR
set -euo pipefail
GAME="$1" DATA="$2" OUT="$3"
mkdir -p "$OUT"
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill "$XVFB" 2>/dev/null || true' EXIT
read -r -t 10 -u "$fd" DISP
rm -f "$OUT/x11_level11.png"
env -u SDL_VIDEO_X11_FORCE_EGL DISPLAY=":$DISP" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1 LUMORA_DATA_DIR="$DATA" LUMORA_DATA_HOME="$OUT/home" \
  timeout -k 5 60 "$GAME" --level 11 --solved --size 320x240 --frames 20 --screenshot "$OUT/x11_level11.png"
test -s "$OUT/x11_level11.png"
echo "window opened through EGL without libGL.so.1"
