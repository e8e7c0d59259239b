#!/usr/bin/env bash
# Start-up time and memory of the game against a minimal SDL2 program.
#
#   bench/startup.sh [BUILD_DIR]      (default build/release; the medivane binary is taken from there)
#
# Start-up: process start to first presented frame, measured from outside as
# the whole run of `medivane --first-frame-exit` (which leaves the moment its
# first frame is presented) against a plain SDL2 program that opens a window
# of the same size, presents once and leaves the same way. Median of several
# runs; under Xvfb when there is no display. Memory: peak resident size on the
# main menu after 3 s, opened straight (--scene MainMenu), in MiB (KiB / 1024);
# bench/memory.sh measures it on the player's path, through the start-up scene
# with the consent question answered.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
BIN="$BUILD/medivane"
RUNS=${RUNS:-15}
if [ ! -x "$BIN" ]; then
  echo "no $BIN: build it first (cmake -S . -B $BUILD -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C $BUILD medivane)" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${MEDIVANE_IN_XVFB:-}" ]; then
  exec env MEDIVANE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/peer.cpp" <<'CPP'
// The smallest SDL2 program that shows a frame: window, renderer, one present.
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  std::fflush(nullptr);
  std::_Exit(0);
}
CPP
# shellcheck disable=SC2046
c++ -O2 "$work/peer.cpp" -o "$work/peer" $(pkg-config --cflags --libs sdl2)

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
median_ms() {  # command...
  local times=()
  for _ in $(seq "$RUNS"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

"$BIN" --data-dir "$work/data" --first-frame-exit --log-level off >/dev/null 2>&1  # warm the file cache
peer=$(median_ms "$work/peer")
game=$(median_ms "$BIN" --data-dir "$work/data" --first-frame-exit --log-level off)
mute=$(median_ms "$BIN" --data-dir "$work/data" --first-frame-exit --log-level off --mute)
rss=$(/usr/bin/time -v "$BIN" --data-dir "$work/data" --scene MainMenu --quit-after 3 --log-level off 2>&1 >/dev/null |
      awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
rss_mute=$(/usr/bin/time -v "$BIN" --data-dir "$work/data" --scene MainMenu --quit-after 3 --log-level off --mute 2>&1 >/dev/null |
      awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')

echo "first frame, median of $RUNS runs (process start to the first presented frame):"
echo "  minimal SDL2 program     ${peer} ms"
echo "  medivane                 ${game} ms   ($(awk -v a="$game" -v b="$peer" 'BEGIN {printf "%.2f", a / b}') x; goal <= 1.5 x and < 500 ms)"
echo "  medivane --mute          ${mute} ms   ($(awk -v a="$mute" -v b="$peer" 'BEGIN {printf "%.2f", a / b}') x)"
echo "peak resident memory on the main menu after 3 s (goal < 150 MiB):"
echo "  medivane                 $(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}') MiB"
echo "  medivane --mute          $(awk -v k="$rss_mute" 'BEGIN {printf "%.1f", k / 1024}') MiB"
