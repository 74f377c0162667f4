#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A rating curve of a 3 ft concrete pipe by a sweep of discharges: the normal and critical depth
of each, plotted with matplotlib and written as PNG.

    PYTHONPATH=build/dev/python /usr/bin/python3 python/examples/rating_curve.py [pipe-rating.png]
"""

import math
import sys

import matplotlib

if "matplotlib.pyplot" not in sys.modules:
    matplotlib.use("Agg")  # no screen needed: the figure goes to a file
import matplotlib.pyplot as plt

import corvane

DIAMETER = 3.0  # ft
discharges = [2 + 2 * i for i in range(20)]  # ft3/s
cases = [dict(shape="circular", length=500, discharge=q, width=DIAMETER, n=0.013, slope=0.001) for q in discharges]
profiles = corvane.sweep(cases)

fig, ax = plt.subplots(figsize=(7, 4.5))
# Beyond its full-flow capacity the pipe flows under pressure: no normal depth there.
ax.plot(discharges, [math.nan if p.normal_depth is None else p.normal_depth for p in profiles], marker="o",
        label="Normal depth")
ax.plot(discharges, [p.critical_depth for p in profiles], marker="s", label="Critical depth")
ax.axhline(DIAMETER, color="grey", linestyle="--", label="Crown")
ax.set_xlabel("Discharge (ft³/s)")
ax.set_ylabel("Depth (ft)")
ax.set_title("3 ft concrete pipe, n = 0.013, S = 0.001")
ax.legend()
out = sys.argv[1] if len(sys.argv) > 1 else "pipe-rating.png"
fig.savefig(out, dpi=120)
for q, p in zip(discharges, profiles):
    messages = "; ".join(m.title for m in p.messages)
    normal = "----" if p.normal_depth is None else f"{p.normal_depth:5.2f}"
    print(f"{q:6.1f} cfs  normal {normal:>5} ft  critical {p.critical_depth:5.2f} ft  {messages}")
print(f"written: {out}")
