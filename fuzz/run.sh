#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build/fuzz) and runs them all at once
# for SECONDS each (default 20), every one on a fresh copy of its seed corpus
# fuzz/corpus/NAME/ so the tree stays clean. A crash, a sanitizer report, a
# broken promise, an input that hangs or a leak fails the run; the input is
# kept in build/fuzz/findings/NAME/ and the end of the target's log is shown.
#
#   fuzz/run.sh [SECONDS] [NAME...]      NAME: cli notifications prefs replay url
#
# A finding is replayed with build/fuzz/fuzz_NAME FILE, then turned into a
# test beside the code's other tests and mended.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
medivane_install_missing "${MEDIVANE_FUZZ_PACKAGES[@]}"

seconds=${1:-20}
[ $# -gt 0 ] && shift
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz/run.sh: SECONDS must be a whole number above 0, not '$seconds'" >&2
  exit 2
fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do names+=("$(basename "$d")"); done
fi
for n in "${names[@]}"; do
  if [ ! -f "fuzz/${n}_fuzz.cpp" ]; then
    echo "fuzz/run.sh: there is no fuzz target '$n' (fuzz/${n}_fuzz.cpp)" >&2
    exit 2
  fi
done

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DMEDIVANE_FUZZ=ON -DMEDIVANE_TESTS=OFF -DMEDIVANE_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
[ -x /usr/lib/llvm-14/bin/llvm-symbolizer ] && export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer

work=build/fuzz/run
rm -rf "$work"
declare -A pid
for n in "${names[@]}"; do
  mkdir -p "$work/$n/corpus" "build/fuzz/findings/$n"
  cp fuzz/corpus/"$n"/* "$work/$n/corpus/" 2>/dev/null || true
  # -timeout: one input that takes a minute hangs; -rss_limit_mb: one that needs 2 GiB runs away.
  # fuzz/numbers.dict: the numbers at the edges of the integer and clock ranges.
  build/fuzz/fuzz_"$n" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict=fuzz/numbers.dict -artifact_prefix="build/fuzz/findings/$n/" "$work/$n/corpus" >"$work/$n/log" 2>&1 &
  pid[$n]=$!
done

failed=0
for n in "${names[@]}"; do
  if wait "${pid[$n]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$n/log")
    echo "fuzz_$n: ${runs:-?} inputs in ${seconds} s, no finding"
  else
    failed=1
    echo "fuzz_$n: FINDING (kept in build/fuzz/findings/$n/); the end of its log:" >&2
    tail -n 40 "$work/$n/log" >&2
  fi
done
exit $failed
