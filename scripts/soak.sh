#!/usr/bin/env bash
# Soak test: one game process plays every shipped level solved in turn, pass
# after pass, for at least MINUTES (default 10) and two passes at least; it
# stops at the end of a pass. Every 30 s it samples the process's resident
# memory and its peak; it fails when the peak at the end exceeds the peak of
# the first pass by more than 10 %.
#
#   bash scripts/soak.sh [MINUTES]
#
# LUMORA_SOAK_SIZE (default 320x240) sets the screen; smaller is faster.
set -euo pipefail
cd "$(dirname "$0")/.."
MINUTES="${1:-10}"
SIZE="${LUMORA_SOAK_SIZE:-320x240}"
BUILD_DIR="${LUMORA_BUILD_DIR:-build}"
bash scripts/build.sh >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

log="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$log" "$err"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT
"$BUILD_DIR/src/app/lumora" --walk-levels "$MINUTES" --size "$SIZE" --seed 1 >"$log" 2>"$err" &
pid=$!
echo "soak: $MINUTES min at $SIZE, process $pid"

kib() { awk -v k="$1" '$1 == k":" { print $2 }' "/proc/$pid/status" 2>/dev/null || true; }
start=$SECONDS
next_sample=30
seen=0
while kill -0 "$pid" 2>/dev/null; do
  sleep 1
  # Pass lines as they come.
  passes=$(grep -c '^walk pass' "$log" || true)
  if [ "$passes" -gt "$seen" ]; then
    grep '^walk pass' "$log" | tail -n +"$((seen + 1))" | sed 's/^/soak: /'
    seen=$passes
  fi
  if [ $((SECONDS - start)) -ge "$next_sample" ]; then
    rss=$(kib VmRSS); hwm=$(kib VmHWM)
    levels=$(grep -c '^walk: level' "$err" || true)
    [ -n "$hwm" ] && echo "soak: ${next_sample}s RSS $((rss / 1024)) MB, peak $((hwm / 1024)) MB, $levels levels played"
    next_sample=$((next_sample + 30))
  fi
done
wait "$pid" && status=0 || status=$?
grep '^walk pass' "$log" | tail -n +"$((seen + 1))" | sed 's/^/soak: /'
if [ "$status" -ne 0 ]; then
  echo "soak: FAILED: the game exited with status $status"
  exit 1
fi
peaks=($(sed -n 's/^walk pass .*peak RSS \([0-9.]*\) MB$/\1/p' "$log"))
if [ "${#peaks[@]}" -lt 2 ]; then
  echo "soak: FAILED: only ${#peaks[@]} pass(es) played; give it more minutes"
  exit 1
fi
first=${peaks[0]}
last=${peaks[${#peaks[@]}-1]}
echo "soak: ${#peaks[@]} passes; peak RSS after the first pass $first MB, at the end $last MB"
if awk -v a="$first" -v b="$last" 'BEGIN { exit !(b > a * 1.10) }'; then
  echo "soak: FAILED: memory grew by more than 10 % after the first pass"
  exit 1
fi
echo "soak: passed"
