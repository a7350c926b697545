#!/usr/bin/env python3
"""Prints one line per measure that has a reference line: Google Benchmark JSON files in, the
time per iteration of ours and of the reference, and their ratio (ours / reference).

A benchmark named NAME_Reference[/args] is the reference of NAME[/args] in the same file."""
import json
import sys


def main(paths):
    rows = []
    for path in paths:
        try:
            with open(path) as f:
                runs = json.load(f).get("benchmarks", [])
        except (OSError, ValueError) as error:
            print(f"{path}: {error}", file=sys.stderr)
            continue
        times = {}
        for run in runs:
            if run.get("run_type", "iteration") != "iteration":
                continue
            times[run["name"]] = (run["cpu_time"], run.get("time_unit", "ns"))
        for name, (ref_time, unit) in times.items():
            base, sep, args = name.partition("/")
            if not base.endswith("_Reference"):
                continue
            ours_name = base[: -len("_Reference")] + sep + args
            if ours_name not in times:
                continue
            ours_time, ours_unit = times[ours_name]
            if ours_unit != unit or ref_time <= 0:
                continue
            rows.append((ours_name, f"{ours_time:.3f} {unit}", f"{ref_time:.3f} {unit}", ours_time / ref_time))
    if not rows:
        print("no measure with a reference line")
        return 0
    width = max(len(r[0]) for r in rows)
    print(f"{'measure':<{width}}  {'ours':>16}  {'reference':>16}  {'ratio':>7}")
    for name, ours, ref, ratio in rows:
        print(f"{name:<{width}}  {ours:>16}  {ref:>16}  {ratio:7.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
