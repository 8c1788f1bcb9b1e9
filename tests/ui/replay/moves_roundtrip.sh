#!/bin/sh
# A replay played by pointer and key events, written again as moves, plays
# the same run: the moves replay meets every check value the event replay
# had (both are the same simulation at every second).
#   moves_roundtrip.sh LUMORA EVENT_REPLAY OUT_DIR [expectation to leave out]
# The expectation left out is one only the events can meet (a hint counted
# for the level: its moves carry no tap of the hint button).
set -u
lumora=$1 events=$2 out=$3 drop=${4:-}
name=$(basename "$events" .txt)
mkdir -p "$out"
# The level files the replay brings, beside the converted copy.
rm -rf "$out/levels" && cp -r "$(dirname "$events")/levels" "$out/levels" || exit 1
"$lumora" --replay "$events" --record "$out/$name.txt" --moves 2>/dev/null || { echo "recording moves failed"; exit 1; }
if [ -n "$drop" ]; then
    grep -v " expect $drop" "$out/$name.txt" > "$out/$name.tmp" && mv "$out/$name.tmp" "$out/$name.txt"
fi
grep -q ' part ' "$out/$name.txt" || { echo "no moves written"; exit 1; }
grep -q ' check ' "$out/$name.txt" || { echo "no check values written"; exit 1; }
if ! "$lumora" --replay "$out/$name.txt" --verify >"$out/verify.log" 2>&1; then
    grep '^replay' "$out/verify.log"
    echo "the moves replay differs from the events"
    exit 1
fi
