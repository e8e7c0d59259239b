#!/usr/bin/env bash
# The long soak. First the two tests of ./test at length, in the sanitizer
# build (LeakSanitizer on at each exit): LAPS laps of every gameplay in one
# process and KILLS kills of the program at random moments. Then the release
# program left on the main menu and the autopilot playing gameplay 1 over and
# over, each for a short run (10 min of game time) and a long one (HOURS
# hours): the long run's peak memory must stay within 5 % of the short one's,
# and the log file within its bound.
#
#   bench/soak.sh [SANITIZER_BUILD (build/test)] [RELEASE_BUILD (build/release)]
#   LAPS=100 KILLS=1000 HOURS=2 SEED=1 bench/soak.sh
set -euo pipefail
test_build=${1:-build/test}
release_build=${2:-build/release}
LAPS=${LAPS:-100} KILLS=${KILLS:-1000} HOURS=${HOURS:-2} SEED=${SEED:-1}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

ASAN_OPTIONS=detect_leaks=1 MEDIVANE_SOAK_LAPS=$LAPS "$test_build/test_e2e" --gtest_filter='Soak.*'
ASAN_OPTIONS=detect_leaks=1 MEDIVANE_CRASH_KILLS=$KILLS MEDIVANE_CRASH_SEED=$SEED \
  "$test_build/test_e2e" --gtest_filter='CrashConsistency.*'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# Peak resident KiB of one headless run; its log file is kept in $work/NAME.
peak() {
  local name=$1 seconds=$2
  shift 2
  /usr/bin/time -f '%M' -o "$work/$name.rss" "$release_build/medivane" --headless --quit-after "$seconds" \
    --data-dir "$work/$name" --log-level info "$@" 2>/dev/null >/dev/null
  cat "$work/$name.rss"
}
long=$((HOURS * 3600))
for what in menu autopilot; do
  args=()
  [[ $what == autopilot ]] && args=(--autoplay --patient 1 --gameplay 1)
  short_kb=$(peak "$what-short" 600 "${args[@]}")
  long_kb=$(peak "$what-long" "$long" "${args[@]}")
  log_bytes=$(cat "$work/$what-long"/medivane.log* | wc -c)
  echo "$what: peak ${short_kb} KiB after 10 min, ${long_kb} KiB after $HOURS h; log files ${log_bytes} bytes"
  if (( long_kb * 100 > short_kb * 105 )); then
    echo "$what: memory grew by more than 5 %"
    status=1
  fi
  if (( log_bytes > 2 * 1024 * 1024 )); then
    echo "$what: the log files passed 2 MiB"
    status=1
  fi
done
exit $status
