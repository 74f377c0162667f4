#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The module corvane beside the same compute in C++ (bench_python), medians of many repetitions:

- compute per call against the in-process C++ compute (a copy of the opened form, the case typed
  in, the compute command): the goal is at most 1.3 x the C++ time + 3 us;
- a sweep of 100,000 cases on 8 threads against one: the goal is at least 0.8 x 8 = 6.4 x.

    PYTHONPATH=build/dev/python /usr/bin/python3 bench/python_bench.py build/dev/bench/bench_python
"""

import gc
import json
import statistics
import subprocess
import sys
import time

import corvane

CASE = dict(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0.001, side=2)
SWEEP = [dict(CASE, discharge=50 + (i % 9500) / 10) for i in range(100_000)]


def per_call(fn, calls=20_000, repetitions=15):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        for _ in range(calls):
            fn()
        times.append((time.perf_counter() - start) / calls)
    return statistics.median(times)


def sweep_times(jobs_list, repetitions=7):
    """Interleaved, so that a change of the machine's load falls on every figure alike."""
    times = {jobs: [] for jobs in jobs_list}
    for _ in range(repetitions):
        for jobs in jobs_list:
            gc.collect()
            start = time.perf_counter()
            results = corvane.sweep(SWEEP, jobs=jobs)
            times[jobs].append(time.perf_counter() - start)
            del results
    return {jobs: statistics.median(t) for jobs, t in times.items()}


def cpp_medians(program, only=None, repetitions=15):
    args = [program, f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
            "--benchmark_format=json"]
    if only:
        args.append(f"--benchmark_filter={only}")
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    return {b["run_name"]: b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"}


def compute_times(program, rounds=7):
    """The C++ compute and corvane.compute in turns, so that a change of the machine's speed falls
    on both alike; medians over the rounds."""
    cpp, py, py_rows = [], [], []
    for _ in range(rounds):
        one = cpp_medians(program, "threads:1$", repetitions=3)["BM_InProcessCompute/real_time/threads:1"]
        cpp.append(one["real_time"] / 1000)
        py.append(per_call(lambda: corvane.compute(**CASE), repetitions=3) * 1e6)
        py_rows.append(per_call(lambda: corvane.compute(**CASE).rows, calls=5_000, repetitions=3) * 1e6)
    return statistics.median(cpp), statistics.median(py), statistics.median(py_rows)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/dev/bench/bench_python"
    gc.disable()
    cpp_us, py_us, py_texts_us = compute_times(program)
    sweeps = sweep_times([1, 8])
    gc.enable()
    cpp = cpp_medians(program)
    one = cpp["BM_InProcessCompute/real_time/threads:1"]
    eight = cpp["BM_InProcessCompute/real_time/threads:8"]
    limit = 1.3 * cpp_us + 3
    scaling = sweeps[1] / sweeps[8]
    cpp_scaling = eight["items_per_second"] / one["items_per_second"]
    print(f"C++ compute in process (median)            {cpp_us:8.2f} us")
    print(f"corvane.compute per call (median)          {py_us:8.2f} us   goal <= {limit:.2f} us "
          f"({'met' if py_us <= limit else 'NOT met'})")
    print(f"corvane.compute(...).rows per call         {py_texts_us:8.2f} us")
    print(f"sweep of {len(SWEEP):,} cases, 1 thread           {sweeps[1]:8.3f} s")
    print(f"sweep of {len(SWEEP):,} cases, 8 threads          {sweeps[8]:8.3f} s   {scaling:.2f} x, goal >= 6.40 x "
          f"({'met' if scaling >= 6.4 else 'NOT met'})")
    print(f"C++ compute on 8 threads against 1         {cpp_scaling:8.2f} x   (what the machine gave meanwhile)")


if __name__ == "__main__":
    main()
