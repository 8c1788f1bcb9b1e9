#!/bin/sh
# The real game on one data folder: a second copy plays without saving and
# says so in one line; a file-size limit turns the start-up save into a
# reported failure instead of killing the game (SIGXFSZ).
#   data_folder.sh LUMORA WORKDIR
set -u
game=$1
work=$2
rm -rf "$work" && mkdir -p "$work/home" || exit 1
export LUMORA_DATA_HOME="$work/home"
failed=0
"$game" >"$work/first.out" 2>"$work/first.err" &
first=$!
# The first copy holds the folder once its progress file is written.
for i in $(seq 1 100); do [ -s "$work/home/lumora_mobile_kt.json" ] && break; sleep 0.1; done
before=$(cat "$work/home/lumora_mobile_kt.json")
timeout 3 "$game" >/dev/null 2>"$work/second.err"
rc=$?
kill "$first"; wait "$first" 2>/dev/null
if [ "$rc" -ne 124 ] || [ "$(wc -l < "$work/second.err")" -ne 1 ] || ! grep -q "another copy of the game is using" "$work/second.err"; then
  echo "FAIL second copy: exit $rc: $(cat "$work/second.err")"; failed=1
else
  echo "ok   second copy: $(cat "$work/second.err")"
fi
if [ -s "$work/first.err" ]; then echo "FAIL first copy printed: $(cat "$work/first.err")"; failed=1; fi
after=$(cat "$work/home/lumora_mobile_kt.json")
[ "$before" = "$after" ] || { echo "FAIL the second copy changed the progress file"; failed=1; }

rm -rf "$work/home" && mkdir -p "$work/home"
( ulimit -f 1; exec timeout 3 "$game" ) >/dev/null 2>"$work/limit.err"
rc=$?
if [ "$rc" -ne 124 ] || ! grep -q "progress could not be saved" "$work/limit.err"; then
  echo "FAIL file-size limit: exit $rc: $(cat "$work/limit.err")"; failed=1
else
  echo "ok   file-size limit: $(cat "$work/limit.err")"
fi
exit $failed
