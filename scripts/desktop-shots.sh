#!/usr/bin/env bash
# Plays the desktop window through as a player would, on a real X server
# (Xvfb, 1366 x 768, with the IceWM window manager and its task bar), and
# saves screenshots into OUT (default build/desktop-shots):
#   1-first-start.png     the first window: the largest 4:3 that fits
#   2-fullscreen.png      after F11 and a restart: full screen restored
#   3-wide-window.png     a wide window: the stage letterboxed
#   4-paused.png          focus on another window: the dimmed pause frame
#   5-back.png            the click on PLAY that brings the window back also
#                         acts: the level packs open
#   6-huge-saved-window.png  a window state saved at 16384 x 16384 opens
#                         inside the desktop, title bar on the screen
#   7-second-copy.png     a second copy on the same data folder: its notice
#                         that progress is not saved there
# and, in OUT/store/, the store listing's screenshots (1280 x 720 windows,
# the window's content only), named as the AppStream file names them:
#   level-solved.png      level 40 solved: white light split onto three receivers
#   level-scrambled.png   level 75 as a player finds it, handles and all
#   level-packs.png       the level pack list, after a click on PLAY
#   colour-symbols.png    level 40 solved with --symbols
# After a change to how the game looks, copy OUT/store/*.png into
# assets/desktop/screenshots/ (the listing's test checks their sizes).
# Usage: scripts/desktop-shots.sh [LUMORA] [OUT]   (LUMORA: build/src/app/lumora)
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/src/app/lumora}"
OUT="${2:-build/desktop-shots}"
bash scripts/install-deps.sh icewm xdotool x11-apps imagemagick
mkdir -p "$OUT"
HOME_DIR="$(mktemp -d)"
export LUMORA_DATA_HOME="$HOME_DIR/lumora"
export HOME="$HOME_DIR"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
DISP=":${LUMORA_SHOTS_DISPLAY:-77}"
Xvfb "$DISP" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY="$DISP"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$XVFB" 2>/dev/null || true
  rm -rf "$HOME_DIR"
}
trap cleanup EXIT
sleep 1
icewm >/dev/null 2>&1 &
PIDS+=($!)
sleep 2

start() {
  "$GAME" "$@" &
  GAME_PID=$!
  for _ in $(seq 50); do
    WIN=$(timeout 2 xdotool search --sync --onlyvisible --name '^Lumora$' 2>/dev/null | head -1 || true)
    [ -n "$WIN" ] && break
    sleep 0.2
  done
  sleep 6  # start-up and the title screen's own animations
}
stop() {
  kill -TERM "$GAME_PID"  # SDL turns it into a window close: the game saves and ends
  wait "$GAME_PID" || true
}
shot() { import -window root "$OUT/$1"; }
geometry() { echo "$1: $(xdotool getwindowgeometry "$WIN" | tr '\n' ' ')"; }

start
geometry "first start"
shot 1-first-start.png
xdotool key --window "$WIN" F11
sleep 1
stop
echo "settings: $(cat "$LUMORA_DATA_HOME/lumora_window.json")"
start
geometry "restarted"
shot 2-fullscreen.png
xdotool key --window "$WIN" F11
sleep 1
xdotool windowsize "$WIN" 1300 560
sleep 2
geometry "wide"
shot 3-wide-window.png
xclock -geometry 200x200+20+20 &
CLOCK=$!
PIDS+=($!)
sleep 1
xdotool search --sync --classname xclock windowactivate --sync 2>/dev/null || true
sleep 1
shot 4-paused.png
# Back with a click on PLAY (just below the middle of the title screen).
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 55 / 100)) click 1
sleep 3
shot 5-back.png
stop
echo "settings: $(cat "$LUMORA_DATA_HOME/lumora_window.json")"

printf '{\n\t"fullscreen": "false",\n\t"height": "16384",\n\t"width": "16384"\n}\n' \
  >"$LUMORA_DATA_HOME/lumora_window.json"
start
geometry "saved as 16384 x 16384"
shot 6-huge-saved-window.png
"$GAME" 2>"$OUT/7-second-copy.txt" &
SECOND=$!
PIDS+=("$SECOND")
sleep 4  # start-up, then the notice slides in after a second
shot 7-second-copy.png
kill -TERM "$SECOND"
wait "$SECOND" || true
echo "second copy: $(cat "$OUT/7-second-copy.txt")"
stop
# The store listing: windows of one size, their content only, fresh progress.
mkdir -p "$OUT/store"
rm -rf "$LUMORA_DATA_HOME"
kill "$CLOCK" 2>/dev/null || true  # the clock that took the focus
store() {
  xdotool windowactivate --sync "$WIN" 2>/dev/null || true
  sleep "$1"
  import -window "$WIN" -strip "$OUT/store/$2"
  stop
}
start --size 1280x720 --level 40 --solved --seed 4
store 6 level-solved.png
start --size 1280x720 --level 75 --seed 11
store 1 level-scrambled.png
start --size 1280x720 --level 40 --solved --seed 4 --symbols
store 6 colour-symbols.png
start --size 1280x720
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 55 / 100)) click 1
store 3 level-packs.png
ls "$OUT" "$OUT/store"
