#!/bin/sh
# Files given on the command line that are not what they claim: a device, a
# FIFO, a folder, an oversized file, a replay of too many events or of more
# than an hour of play to verify. Each must end with a message and exit 2, in
# bounded memory (400 MB; a tenth of what /dev/zero took). The aim is 2 s and
# each run's time is printed; a busy machine can pass that, so only 10 s (a
# hang, or a replay played out) fails.
#   hostile_files.sh LUMORA WORKDIR [SLOW]   (SLOW multiplies both limits)
set -u
game=$1
work=$2
slow=${3:-1}
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1
ln -s /dev/zero zero
mkfifo fifo
mkdir folder
head -c 16777217 /dev/zero | tr '\0' '#' > big_replay.txt
head -c 2097153 /dev/zero | tr '\0' ' ' > big_level.json
{ printf 'lumora-replay 1\nlevel 2\n'; awk 'BEGIN { for (i = 0; i <= 1000000; i++) print "1 up 0 0" }'; } > many_events.txt
printf 'lumora-replay 1\nlevel 2\n9999999 end\n' > past_an_hour.txt
failed=0
check() {  # what, expected stderr text, command...
  what=$1 want=$2
  shift 2
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o rss.txt timeout 20 "$@" >/dev/null 2>err.txt
  rc=$?
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  rss=$(tail -n 1 rss.txt)
  if [ "$rc" -ne 2 ] || ! grep -q "$want" err.txt || [ "$ms" -gt $((10000 * slow)) ] || [ "$rss" -gt $((400000 * slow)) ]; then
    echo "FAIL $what: exit $rc, ${ms} ms, ${rss} KB: $(head -c 300 err.txt)"
    failed=1
  else
    late=""
    [ "$ms" -gt $((2000 * slow)) ] && late=" (past the 2 s aim)"
    echo "ok   $what: ${ms} ms${late}, ${rss} KB: $(head -n 1 err.txt)"
  fi
}
for f in zero fifo folder big_replay.txt many_events.txt; do
  check "replay $f" "lumora: replay $f: " "$game" --replay "$f" --verify
done
check "replay past an hour" "past an hour of play" "$game" --replay past_an_hour.txt --verify
for f in zero fifo folder big_level.json; do
  check "level file $f" "level file $f: " "$game" --level-file "$f" --screenshot shot.png --frames 2
done
exit $failed
