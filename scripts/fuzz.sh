#!/usr/bin/env bash
# Runs every fuzzer in turn for SECONDS each (default 60): the level loader
# (which also scrambles and plays what it loads), the progress store, the
# replay parser, the progress file as the file store reads it and the
# replay file as the game reads it. Each grows its corpus in tests/fuzz/corpus/<name>/grown/
# (not committed) from the seeds beside it, writes what it finds to
# build/fuzz/findings/<name>/, and reports its executions and findings.
# Exits 1 when any fuzzer found something.
#
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
case "$SECONDS_EACH" in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac
BUILD_DIR="${LUMORA_BUILD_DIR:-build}"
bash scripts/build.sh -DLUMORA_BUILD_TESTS=ON -DLUMORA_BUILD_BENCH=ON -DLUMORA_BUILD_FUZZ=ON >/dev/null

# name | binary | extra seed folders | options | a second build that replays
# the whole corpus at the end (the store searches without AddressSanitizer,
# which costs it half its speed, and checks what it kept with it)
FUZZERS=(
  "loader|$BUILD_DIR/tests/game/fuzz/loader_fuzz|assets/samples assets/levels|-max_len=1048576 -timeout=10 -rss_limit_mb=2048 -dict=tests/game/fuzz/level.dict|"
  "store|$BUILD_DIR/tests/managers/fuzz/cookies_load_fuzz||-max_len=65536 -timeout=10 -rss_limit_mb=1024|$BUILD_DIR/tests/managers/fuzz/cookies_load_fuzz_asan"
  "replay|$BUILD_DIR/tests/app/fuzz/replay_fuzz|tests/replays|-max_len=1048576 -timeout=10 -rss_limit_mb=1024|"
  "store_file|$BUILD_DIR/tests/managers/fuzz/store_file_fuzz||-max_len=65536 -timeout=10 -rss_limit_mb=1024|"
  "replay_file|$BUILD_DIR/tests/app/fuzz/replay_file_fuzz|tests/fuzz/corpus/replay tests/replays|-max_len=1048576 -timeout=10 -rss_limit_mb=1024|"
)

summary=()
found_any=0
for entry in "${FUZZERS[@]}"; do
  IFS='|' read -r name bin extra opts check <<<"$entry"
  corpus="tests/fuzz/corpus/$name"
  findings="$BUILD_DIR/fuzz/findings/$name"
  mkdir -p "$corpus/grown" "$findings"
  before=$(find "$findings" -type f | wc -l)
  log="$BUILD_DIR/fuzz/$name.log"
  echo "fuzz: $name for ${SECONDS_EACH}s"
  # A crash ends a libFuzzer run; start again for the time that is left
  # (at most a few times, so one quick fault cannot spin the loop).
  runs=0 finds=0 rounds=0
  start=$SECONDS
  : >"$log"
  while :; do
    left=$((SECONDS_EACH - (SECONDS - start)))
    [ "$left" -gt 0 ] || break
    rounds=$((rounds + 1))
    # shellcheck disable=SC2086
    if "$bin" -max_total_time="$left" -print_final_stats=1 -artifact_prefix="$findings/" $opts \
         "$corpus/grown" "$corpus" $extra >>"$log" 2>&1; then
      status=0
    else
      status=$?
    fi
    last=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    runs=$((runs + ${last:-0}))
    # Drop the stats already counted so the next round's are the last.
    sed -i 's/^stat::number_of_executed_units:/counted_units:/' "$log"
    [ "$status" -eq 0 ] && break
    finds=$((finds + 1))
    [ "$rounds" -ge 5 ] && break
  done
  elapsed=$((SECONDS - start))
  if [ -n "$check" ]; then
    kept=$(find "$corpus" -type f | wc -l)
    echo "fuzz: $name: replaying $kept kept inputs under AddressSanitizer"
    # shellcheck disable=SC2086
    if ! "$check" -runs=0 -artifact_prefix="$findings/" $opts "$corpus/grown" "$corpus" $extra >>"$log" 2>&1; then
      finds=$((finds + 1))
      echo "fuzz: $name: AddressSanitizer found a fault in the corpus (see $log)"
    fi
  fi
  artifacts=$(( $(find "$findings" -type f | wc -l) - before ))
  rate=$(( runs / (elapsed > 0 ? elapsed : 1) ))
  line="$name: $runs executions in $elapsed s ($rate/s), $finds finding(s)"
  [ "$artifacts" -gt 0 ] && line="$line; inputs in $findings"
  echo "fuzz: $line"
  summary+=("$line")
  [ "$finds" -gt 0 ] && found_any=1
done
echo "fuzz: summary"
for l in "${summary[@]}"; do echo "  $l"; done
exit "$found_any"
