#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A culvert check: the smallest standard pipe diameter that carries the design discharge through
the whole culvert without surcharge: a normal depth below the crown (a pipe that cannot carry the
discharge has none, and gives its full-flow capacity), every depth of the profile below it, and no
message from the program.

    PYTHONPATH=build/dev/python /usr/bin/python3 python/examples/culvert_check.py [DISCHARGE]
"""

import sys

import corvane

# Standard sizes of concrete pipe, in ft (12 in to 72 in).
DIAMETERS = [1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0]
discharge = float(sys.argv[1]) if len(sys.argv) > 1 else 45.0  # ft3/s

culvert = dict(shape="circular", length=120, discharge=discharge, n=0.013, slope=0.004, control=None)
profiles = corvane.sweep([dict(culvert, width=d) for d in DIAMETERS])


def free_surface(diameter, profile):
    """True when neither the uniform flow nor the profile reaches the crown. The depths are the
    engine's 32-bit values: one at the crown may be a float below the diameter."""
    crown = diameter * (1 - 1e-6)
    depths = [row.depth for row in profile.rows]
    return (not profile.messages and bool(depths) and profile.normal_depth is not None
            and profile.normal_depth < crown and max(depths) < crown)


for d, profile in zip(DIAMETERS, profiles):
    verdict = "free surface" if free_surface(d, profile) else "surcharged: " + (
        "; ".join(m.title for m in profile.messages) or "fills the pipe")
    flow = (f"full-flow capacity {profile.full_flow_capacity:5.2f} cfs" if profile.beyond_capacity
            else f"normal depth {profile.normal_depth or 0:5.2f} ft")
    print(f"{d:5.2f} ft  {flow}  {verdict}")

chosen = next((d for d, p in zip(DIAMETERS, profiles) if free_surface(d, p)), None)
if chosen is None:
    sys.exit(f"no standard pipe up to {DIAMETERS[-1]} ft carries {discharge} cfs without surcharge")
profile = profiles[DIAMETERS.index(chosen)]
deepest = max(row.depth for row in profile.rows)
print(f"smallest pipe: {chosen} ft ({chosen * 12:.0f} in), deepest flow {deepest:.2f} ft "
      f"({deepest / chosen:.0%} full), control {profile.control}, {profile.analysis.caption}")
