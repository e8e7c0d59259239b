#!/usr/bin/env bash
# Peak resident memory of the windowed game, on the player's path.
#
#   bench/memory.sh [BUILD_DIR]      (default build/release; the medivane binary is taken from there)
#   SPEED=4 MONKEY=3000 MENU_SECONDS=5 MINUTES=30 RUNS="menu campaign monkey" bench/memory.sh build/release
#
# Each run is a window of 1280 x 720 (under Xvfb when there is no display),
# its VmHWM (peak) and VmRSS read from /proc/PID/status once a second:
#
#   menu, first launch   a fresh data directory: the start-up scene, the main
#                        menu, the consent question answered Yes by a click
#                        (xdotool), then MENU_SECONDS on the menu
#   menu, next launch    the same data directory again (consent remembered)
#   campaign             --campaign --speed SPEED: the autopilot plays every
#                        gameplay for every patient at SPEED x a player's pace
#   monkey               --monkey MONKEY: random input and scene loads over
#                        every scene
#
# A campaign or monkey run still going after MINUTES is stopped there.
#
# Memory is printed in MiB (KiB / 1024). The goal is under 150 MiB for every
# run; exits 1 when a run is over it, 2 when a run could not be made.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
BIN="$BUILD/medivane"
SPEED=${SPEED:-4} MONKEY=${MONKEY:-3000} MENU_SECONDS=${MENU_SECONDS:-5} MINUTES=${MINUTES:-30}
RUNS=${RUNS:-menu campaign monkey}
GOAL_KIB=$((150 * 1024))
if [ ! -x "$BIN" ]; then
  echo "no $BIN: build it first (cmake -S . -B $BUILD -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C $BUILD medivane)" >&2
  exit 2
fi
if ! command -v xdotool >/dev/null; then
  echo "xdotool is needed to answer the consent question as a player does (apt-get install xdotool)" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${MEDIVANE_IN_XVFB:-}" ]; then
  exec env MEDIVANE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
status=0

mib() { awk -v k="$1" 'BEGIN {printf "%.1f MiB", k / 1024}'; }
field() { awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status" 2>/dev/null || true; }

# Starts the game in the background: start NAME DATA_DIR args...; sets $pid.
start() {
  local name=$1 data=$2
  shift 2
  "$BIN" --size 1280x720 --data-dir "$data" --log-level info "$@" >"$work/$name.out" 2>/dev/null &
  pid=$!
  pids+=("$pid")
}
# Polls $pid once a second until it ends or MINUTES have passed, keeping the
# last VmHWM and VmRSS seen; $ended says how it ended.
follow() {
  hwm=0 rss=0
  local until=$((SECONDS + MINUTES * 60)) code=0
  while kill -0 "$pid" 2>/dev/null; do
    local h r
    h=$(field "$pid" VmHWM) r=$(field "$pid" VmRSS)
    [ -n "$h" ] && hwm=$h
    [ -n "$r" ] && rss=$r
    if (( SECONDS >= until )); then
      kill "$pid" 2>/dev/null || true
      wait "$pid" || true
      ended="stopped after $MINUTES min"
      return
    fi
    sleep 1
  done
  wait "$pid" || code=$?
  if (( code == 0 )); then ended="ended by itself"; else ended="exited with $code"; fi
}
verdict() {  # KiB (printed in a subshell: the caller counts the failures with over)
  if (( $1 < GOAL_KIB )); then echo "met"; else echo "NOT met"; fi
}
over() { (( $1 < GOAL_KIB )) || status=1; }
scenes_of() { grep -o 'Scene loaded: [A-Za-z0-9_]*' "$1" | sort -u | wc -l; }

# ---- the main menu, reached through the start-up scene ------------------------------
menu() {  # NAME DATA_DIR
  local name=$1 data=$2 log="$2/medivane.log" wid=""
  start "$name" "$data"
  for _ in $(seq 300); do
    grep -q "Scene loaded: MainMenu" "$log" 2>/dev/null && break
    sleep 0.1
  done
  if ! grep -q "Scene loaded: MainMenu" "$log" 2>/dev/null; then
    echo "$name: the main menu never showed" >&2
    exit 2
  fi
  if ! grep -q "Initialized with consent" "$log"; then
    # The question comes up over the menu; its Yes button is at canvas
    # (-170, -180), which is (527, 480) in a 1280 x 720 window.
    sleep 1
    wid=$(xdotool search --name '^Medivane$' | head -1)
    for _ in $(seq 50); do
      grep -q "consent given" "$log" && break
      xdotool mousemove --window "$wid" 527 480 click 1 || true
      sleep 0.2
    done
    grep -q "consent given" "$log" || { echo "$name: the consent question was not answered" >&2; exit 2; }
  fi
  sleep "$MENU_SECONDS"
  hwm=$(field "$pid" VmHWM) rss=$(field "$pid" VmRSS)
  if [ "$(grep -o 'Scene loaded: [A-Za-z0-9_]*' "$log" | tail -1)" != "Scene loaded: MainMenu" ]; then
    echo "$name: the click left the main menu" >&2
    exit 2
  fi
  kill "$pid"
  wait "$pid" || true
  printf '  %-22s peak %-11s now %-11s %s\n' "$name" "$(mib "$hwm")" "$(mib "$rss")" "$(verdict "$hwm")"
  over "$hwm"
}

echo "peak resident memory of the window (goal: under 150 MiB each)"
if [[ " $RUNS " == *" menu "* ]]; then
  menu "menu, first launch" "$work/menu"
  menu "menu, next launch" "$work/menu"
fi

if [[ " $RUNS " == *" campaign "* ]]; then
  start campaign "$work/campaign" --campaign --speed "$SPEED"
  follow
  camp_hwm=$hwm
  camp_end=$ended
  grep -q "Autopilot: gave up" "$work/campaign/medivane.log" && camp_end="$ended, the autopilot $(grep -o 'gave up in [A-Za-z0-9_]*' "$work/campaign/medivane.log" | head -1)"
  printf '  %-22s peak %-11s %s (%s scenes, %s)\n' "campaign at ${SPEED}x" "$(mib "$camp_hwm")" \
    "$(verdict "$camp_hwm")" "$(scenes_of "$work/campaign/medivane.log")" "$camp_end"
  over "$camp_hwm"
fi

if [[ " $RUNS " == *" monkey "* ]]; then
  start monkey "$work/monkey" --monkey "$MONKEY"
  follow
  monkey_hwm=$hwm
  visited=$(grep -o 'scenes visited: [0-9]* of [0-9]*' "$work/monkey.out" || echo "scenes visited: ?")
  printf '  %-22s peak %-11s %s (%s)\n' "monkey, $MONKEY events" "$(mib "$monkey_hwm")" "$(verdict "$monkey_hwm")" "$visited"
  over "$monkey_hwm"
fi
exit $status
