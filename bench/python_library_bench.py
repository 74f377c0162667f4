#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a library on corvane leans on, medians of several runs, each in a fresh python3 so that
its memory figure is its own:

- corvane.to_dataframe of 100,000 sweep results: the goal is at most 0.3 s and 100 MB more;
- corvane.isweep streaming 1,000,000 cases from a generator: the goal is a peak of at most 100 MB.

    PYTHONPATH=build/dev/python /usr/bin/python3 bench/python_library_bench.py
"""

import json
import statistics
import subprocess
import sys

FRAME = """
import gc, json, time, corvane
def resident():
    return int(next(l for l in open("/proc/self/status") if l.startswith("VmRSS:")).split()[1]) / 1024
case = dict(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0.001, side=2)
results = corvane.sweep([dict(case, discharge=50 + (i % 9500) / 10) for i in range(100_000)])
import pandas
corvane.to_dataframe(results[:10])
gc.collect()
before = resident()
start = time.perf_counter()
frame = corvane.to_dataframe(results)
seconds = time.perf_counter() - start
print(json.dumps({"seconds": seconds, "mb": resident() - before, "rows": len(frame)}))
"""

STREAM = """
import json, time, corvane
case = dict(shape="trapezoidal", length=500, width=10, n=0.013, slope=0.001, side=2)
start = time.perf_counter()
count = sum(1 for p in corvane.isweep(dict(case, discharge=50 + (i % 9500) / 10) for i in range(1_000_000))
            if p.normal_depth)
seconds = time.perf_counter() - start
peak = int(next(l for l in open("/proc/self/status") if l.startswith("VmHWM:")).split()[1]) / 1024
print(json.dumps({"seconds": seconds, "mb": peak, "cases": count}))
"""


def runs(script, count):
    out = []
    for _ in range(count):
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True)
        out.append(json.loads(done.stdout))
    return {key: statistics.median(r[key] for r in out) for key in out[0]}


def main():
    frame = runs(FRAME, 7)
    stream = runs(STREAM, 3)
    print(f"to_dataframe, 100,000 results: {frame['seconds']:.3f} s (goal <= 0.3), "
          f"+{frame['mb']:.0f} MB (goal <= 100)")
    print(f"isweep, 1,000,000 cases: peak {stream['mb']:.0f} MB (goal <= 100), {stream['seconds']:.1f} s")
    ok = frame["seconds"] <= 0.3 and frame["mb"] <= 100 and stream["mb"] <= 100
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
