#!/usr/bin/env python3
"""Prints one line per measure that has a reference line: Google Benchmark JSON files in, the
time per iteration of ours and of the reference, and their ratio (ours / reference). Then, for
each measure with a complexity report, its fit and RMS and how its cost per unit of N grows
from the second size to the largest (1.00 is flat).

A benchmark named NAME_Reference[/args] is the reference of NAME[/args] in the same file; one
named NAME_Reference_LABEL[/args] is a further reference, shown by its label (NAME has a line
for each)."""
import json
import sys


def growth_rows(runs):
    """(name, fit, rms, growth) for each benchmark with a complexity report."""
    fits, rms, points = {}, {}, {}
    for run in runs:
        name = run.get("run_name", run["name"])
        kind = run.get("aggregate_name")
        if kind == "BigO":
            fits[name] = f"{run.get('cpu_coefficient', 0):.2f} {run.get('big_o', '')}"
        elif kind == "RMS":
            rms[name] = run.get("rms", 0)
        elif run.get("run_type", "iteration") == "iteration":
            base, _, arg = run["name"].partition("/")
            if arg.isdigit():
                points.setdefault(base, []).append((int(arg), run["cpu_time"]))
    rows = []
    for name, fit in fits.items():
        sizes = sorted(points.get(name, []))
        growth = ""
        if len(sizes) >= 2:
            (n0, t0), (n1, t1) = sizes[-2], sizes[-1]
            if t0 > 0:
                growth = f"{(t1 / n1) / (t0 / n0):.2f}"
        rows.append((name, fit, f"{100 * rms.get(name, 0):.0f} %", growth))
    return rows


def main(paths):
    rows = []
    complexity = []
    for path in paths:
        try:
            with open(path) as f:
                runs = json.load(f).get("benchmarks", [])
        except (OSError, ValueError) as error:
            print(f"{path}: {error}", file=sys.stderr)
            continue
        complexity += growth_rows(runs)
        times = {}
        for run in runs:
            if run.get("run_type", "iteration") != "iteration":
                continue
            times[run["name"]] = (run["cpu_time"], run.get("time_unit", "ns"))
        for name, (ref_time, unit) in times.items():
            base, sep, args = name.partition("/")
            ours_base, marker, label = base.rpartition("_Reference")
            if not marker or (label and not label.startswith("_")):
                continue
            ours_name = ours_base + sep + args
            if ours_name not in times:
                continue
            ours_time, ours_unit = times[ours_name]
            if ours_unit != unit or ref_time <= 0:
                continue
            shown = ours_name + (f" vs {label[1:]}" if label else "")
            rows.append((shown, f"{ours_time:.3f} {unit}", f"{ref_time:.3f} {unit}", ours_time / ref_time))
    if not rows:
        print("no measure with a reference line")
        return 0
    width = max(len(r[0]) for r in rows)
    print(f"{'measure':<{width}}  {'ours':>16}  {'reference':>16}  {'ratio':>7}")
    for name, ours, ref, ratio in rows:
        print(f"{name:<{width}}  {ours:>16}  {ref:>16}  {ratio:7.2f}")
    if complexity:
        width = max(len(r[0]) for r in complexity)
        print()
        print(f"{'complexity':<{width}}  {'fit':>12}  {'RMS':>5}  {'growth per N':>12}")
        for name, fit, error, growth in complexity:
            print(f"{name:<{width}}  {fit:>12}  {error:>5}  {growth:>12}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
