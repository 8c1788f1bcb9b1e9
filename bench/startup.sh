#!/usr/bin/env bash
# Start-up benchmark: cold start to the first drawn frame of the game (its
# loading picture) and to its first game frame (the title), each against a
# bare SDL2 + GLES2 program (window, clear, read a pixel), with the ratio
# (goal: the first drawn frame within 3x the bare program) and both peak
# RSS figures. Median of RUNS runs (default 5), headless on the offscreen
# video driver at 1280x720.
#   bash bench/startup.sh [build dir]      (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-${LUMORA_BUILD_DIR:-build}}"
RUNS="${RUNS:-5}"
GAME="$BUILD/src/app/lumora"
BARE="$BUILD/bench/startup/bench_bare_gl"
for exe in "$GAME" "$BARE"; do
  [ -x "$exe" ] || { echo "startup.sh: $exe missing: build first (scripts/build.sh)" >&2; exit 1; }
done
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"
export LUMORA_DATA_DIR="${LUMORA_DATA_DIR:-$BUILD/data}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# The game keeps its progress in a folder of its own for the run.
export LUMORA_DATA_HOME="$WORK/home"
mkdir -p "$LUMORA_DATA_HOME"

now_us() { echo $(( $(date +%s%N) / 1000 )); }

# One run of the bare program: "<first frame us> <peak RSS KB>".
bare_run() {
  local start first=0 line
  mkfifo "$WORK/bare.fifo"
  start=$(now_us)
  /usr/bin/time -f "%M" -o "$WORK/bare.rss" "$BARE" 2>"$WORK/bare.fifo" &
  while IFS= read -r line; do
    [ "$line" = "FIRST FRAME: bare" ] && first=$(( $(now_us) - start ))
  done <"$WORK/bare.fifo"
  wait
  rm -f "$WORK/bare.fifo"
  echo "$first $(tail -n 1 "$WORK/bare.rss")"
}

# One run of the game: "<loading picture us> <title us> <peak RSS KB at the title>".
game_run() {
  local start picture=0 title=0 rss=0 line pid
  mkfifo "$WORK/game.fifo"
  start=$(now_us)
  "$GAME" --size 1280x720 --verbose 2>"$WORK/game.fifo" >/dev/null &
  pid=$!
  while IFS= read -r line; do
    case "$line" in
      "FIRST FRAME: loading picture") picture=$(( $(now_us) - start )) ;;
      "FIRST FRAME: game")
        title=$(( $(now_us) - start ))
        rss=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
        kill "$pid"
        break ;;
    esac
  done <"$WORK/game.fifo"
  wait "$pid" 2>/dev/null || true
  rm -f "$WORK/game.fifo"
  echo "$picture $title $rss"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

: >"$WORK/bare.txt"
: >"$WORK/game.txt"
for _ in $(seq "$RUNS"); do
  bare_run >>"$WORK/bare.txt"
  game_run >>"$WORK/game.txt"
done
bare_us=$(awk '{print $1}' "$WORK/bare.txt" | median)
bare_kb=$(awk '{print $2}' "$WORK/bare.txt" | median)
pic_us=$(awk '{print $1}' "$WORK/game.txt" | median)
title_us=$(awk '{print $2}' "$WORK/game.txt" | median)
game_kb=$(awk '{print $3}' "$WORK/game.txt" | median)
awk -v b="$bare_us" -v bk="$bare_kb" -v p="$pic_us" -v t="$title_us" -v gk="$game_kb" -v n="$RUNS" 'BEGIN {
  printf "Start-up at 1280x720, median of %d runs\n", n
  printf "  bare SDL2+GLES2 program, first frame  %8.1f ms   peak RSS %6.1f MB\n", b / 1000, bk / 1024
  printf "  game, first drawn frame (loading)     %8.1f ms   %5.2fx the bare program (goal <= 3x)\n", p / 1000, p / b
  printf "  game, first game frame (title)        %8.1f ms   %5.2fx   peak RSS %6.1f MB\n", t / 1000, t / b, gk / 1024
}'
