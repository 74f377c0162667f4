#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A sweep on Dask: discharges, diameters and slopes of a culvert as a Dask DataFrame, each
partition computed on a worker of a local cluster; on a real cluster, give Client the scheduler's
address instead.

    PYTHONPATH=build/dev/python /usr/bin/python3 python/examples/dask_sweep.py
"""

import itertools

import dask.dataframe as dd
import pandas as pd
from distributed import Client, LocalCluster

import corvane.dask

if __name__ == "__main__":
    grid = itertools.product([5, 10, 20, 40, 80], [1.5, 2.0, 3.0, 4.0], [0.001, 0.005, 0.02])
    cases = pd.DataFrame([dict(shape="circular", length=200, discharge=q, width=d, n=0.013, slope=s)
                          for q, d, s in grid])
    with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster, Client(cluster):
        results = corvane.dask.sweep(dd.from_pandas(cases, npartitions=4)).compute()
    full = results[results["messages"] != ""]
    print(results[["discharge", "width", "slope", "normalDepth", "criticalDepth", "controlLocation", "endDepth"]])
    print(f"{len(results)} cases, {len(full)} with a message:")
    print(full[["discharge", "width", "slope", "messages"]].to_string(index=False))
