#!/usr/bin/env python3
"""Runs a benchmark binary and prints, for every benchmark named <case>/ours
that has peers named <case>/<peer>, the median time of ours over the median
time of each peer (below 1.0: ours is faster).

    python3 bench/ratios.py build/release/tween_bench [--benchmark_filter=update] [--time=cpu]

Extra arguments are passed to the binary; --time=cpu compares CPU time
instead of real time. Counters named allocs_* are shown beside the times.
"""
import json
import subprocess
import sys
from collections import OrderedDict


def run(binary, extra):
    cmd = [binary, "--benchmark_format=json", "--benchmark_repetitions=5",
           "--benchmark_report_aggregates_only=true"] + extra
    try:
        out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"running {binary} failed: {e}")
    return json.loads(out)


def medians(report, clock):
    found = OrderedDict()
    for b in report.get("benchmarks", []):
        if b.get("aggregate_name") != "median" or b.get("error_occurred"):
            continue
        name = b.get("run_name") or b["name"].rsplit("_median", 1)[0]
        counters = {k: v for k, v in b.items() if k.startswith("allocs_")}
        found[name] = (float(b[clock]), b.get("time_unit", "ns"), counters)
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip())
        return 2
    binary = argv[1]
    clock = "real_time"
    extra = []
    for a in argv[2:]:
        if a == "--time=cpu":
            clock = "cpu_time"
        elif a == "--time=real":
            clock = "real_time"
        else:
            extra.append(a)
    found = medians(run(binary, extra), clock)

    groups = OrderedDict()
    for name, value in found.items():
        case, _, side = name.rpartition("/")
        if case:
            groups.setdefault(case, OrderedDict())[side] = value

    rows = []
    for case, sides in groups.items():
        if "ours" not in sides:
            continue
        ours, unit, ours_counters = sides["ours"]
        for peer, (theirs, peer_unit, peer_counters) in sides.items():
            if peer == "ours":
                continue
            if peer_unit != unit:
                print(f"{case}: ours in {unit}, {peer} in {peer_unit}; skipped", file=sys.stderr)
                continue
            allocs = " ".join(f"{k}={ours_counters[k]:g}/{peer_counters.get(k, float('nan')):g}"
                              for k in sorted(ours_counters))
            rows.append((case, peer, ours, theirs, unit, ours / theirs if theirs else float("inf"), allocs))

    if not rows:
        print("no <case>/ours benchmark with a peer was found", file=sys.stderr)
        return 1
    width = max(len(r[0]) for r in rows)
    peer_width = max(len(r[1]) for r in rows)
    print(f"{'case':<{width}}  {'peer':<{peer_width}}  {'ours':>12}  {'peer':>12}  {'ours/peer':>9}  allocs (ours/peer)")
    for case, peer, ours, theirs, unit, ratio, allocs in rows:
        print(f"{case:<{width}}  {peer:<{peer_width}}  {ours:>10.3f}{unit:>2}  {theirs:>10.3f}{unit:>2}  {ratio:>9.3f}  {allocs}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
