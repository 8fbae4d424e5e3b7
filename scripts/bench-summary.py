#!/usr/bin/env python3
"""Sets the benchmark figures of the native build beside those of the Windows
builds, from Google Benchmark's JSON files.

    bench-summary.py native.json [windows-64.json [windows-32.json]]

Every figure is a median: of the repetitions for a plain benchmark, of a
comparison's own rounds for its counters. The other programs run only
natively, so the Windows build of a comparison times our side alone, and its
ratio here is that time over the other program's native median of the same
run.
"""
import json
import re
import sys

# Fields of Google Benchmark's own; every other field of a run is a counter.
STANDARD = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
    "aggregate_name", "aggregate_unit", "items_per_second", "bytes_per_second", "label",
    "error_occurred", "error_message",
}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(path):
    """{name: (median ms, counters)} of a JSON file; None for a missing file."""
    try:
        with open(path, encoding="utf-8") as f:
            runs = json.load(f)["benchmarks"]
    except (OSError, ValueError, KeyError) as e:
        print(f"cannot read {path}: {e}", file=sys.stderr)
        return None
    figures = {}
    for run in runs:
        if run.get("error_occurred"):
            continue
        aggregate = run.get("run_type") == "aggregate"
        if aggregate and run.get("aggregate_name") != "median":
            continue
        # A plain benchmark's repetitions report medians; a run of its own is
        # kept only where it has no median (a comparison, run once).
        name = re.sub(r"/(iterations|repeats):\d+|/(manual|real)_time", "", run.get("run_name", run["name"]))
        if not aggregate and name in figures:
            continue
        counters = {k: v for k, v in run.items() if k not in STANDARD and isinstance(v, (int, float))}
        figures[name] = (run["real_time"] * TO_MS.get(run.get("time_unit", "ns"), 1e-6), counters)
    return figures


def ms_counters(counters):
    return {k[:-3]: v for k, v in counters.items() if k.endswith("_ms")}


def comparison(name, native, other):
    """Ours in this build against theirs: (ours ms, theirs ms, ratio), or None."""
    if name not in other:
        return None
    counters = other[name][1]
    ours = ms_counters(counters)
    if "ratio" in counters:  # both sides ran in this build
        return None, None, counters["ratio"]
    if len(ours) != 1 or name not in native:
        return None
    (side, fOurs), = ours.items()
    theirs = {k: v for k, v in ms_counters(native[name][1]).items() if k != side}
    if len(theirs) != 1:
        return None
    (_, fTheirs), = theirs.items()
    return fOurs, fTheirs, fOurs / fTheirs if fTheirs > 0 else float("nan")


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    native = load(argv[1])
    if native is None:
        return 1
    builds = [("Windows 64-bit", argv[2]), ("Windows 32-bit", argv[3] if len(argv) > 3 else None)]
    windows = [(label, load(path)) for label, path in builds if path]
    windows = [(label, figures) for label, figures in windows if figures is not None]

    width = max(len(n) for n in native) + 2
    print("\nMedian times in ms (plain benchmarks: of 5 repetitions)")
    header = f"{'benchmark':<{width}}{'native':>10}" + "".join(f"{label:>16}" for label, _ in windows)
    print(header)
    print("-" * len(header))
    for name, (ms, counters) in native.items():
        if "ratio" in counters:
            continue
        line = f"{name:<{width}}{ms:>10.1f}"
        for _, figures in windows:
            line += f"{figures[name][0]:>16.1f}" if name in figures else f"{'-':>16}"
        print(line)
        # Counters besides the time (e.g. a memory peak), per build.
        extra = [("native", counters)] + [(label, figures[name][1]) for label, figures in windows if name in figures]
        for label, found in extra:
            found = {k: v for k, v in found.items() if not k.endswith("_ms")}
            if found:
                print(f"{'':<{width}}  {label}: " + ", ".join(f"{k} {v:g}" for k, v in found.items()))

    print("\nComparisons (medians of their rounds; ratio = ours / theirs)")
    header = f"{'comparison':<{width}}{'native':>22}" + "".join(f"{label:>30}" for label, _ in windows)
    print(header)
    print("-" * len(header))
    for name, (_, counters) in native.items():
        if "ratio" not in counters:
            continue
        sides = ms_counters(counters)
        figures = " ".join(f"{k} {v:.1f}" for k, v in sides.items())
        ratio = counters.get("ratio")
        line = f"{name:<{width}}{('ratio %.3f' % ratio) if ratio is not None else '-':>22}"
        for _, other in windows:
            found = comparison(name, native, other)
            if found is None:
                line += f"{'-':>30}"
            elif found[0] is None:
                line += f"{'ratio %.3f' % found[2]:>30}"
            else:
                line += f"{'%.1f / %.1f = %.3f' % found:>30}"
        print(line)
        extra = {k: v for k, v in counters.items() if k != "ratio" and not k.endswith("_ms")}
        detail = figures + ("; " + ", ".join(f"{k} {v:g}" for k, v in extra.items()) if extra else "")
        print(f"{'':<{width}}  native: {detail}")
        for label, other in windows:
            if name in other:
                extra = {k: v for k, v in other[name][1].items() if k != "ratio" and not k.endswith("_ms")}
                if extra:
                    print(f"{'':<{width}}  {label}: " + ", ".join(f"{k} {v:g}" for k, v in extra.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
