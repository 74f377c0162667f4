# SPDX-License-Identifier: GPL-3.0-or-later
"""Sweeps beyond one machine: each partition of a Dask DataFrame computed by corvane.sweep on the
worker that holds it.

    import corvane.dask
    results = corvane.dask.sweep(cases)      # cases: a dask.dataframe.DataFrame
    results.normalDepth.mean().compute()     # typed columns: Dask reasons about them lazily
"""

import pandas as _pd

import corvane as _corvane

__all__ = ["sweep"]


def _results(part, jobs):
    results = _corvane.to_dataframe(_corvane.sweep(part, jobs), index=part.index)
    carried = [name for name in part.columns if name not in _corvane.OPTIONS]
    return _pd.concat([part[carried], results], axis=1) if carried else results


def sweep(frame, jobs=1):
    """Maps every partition of the Dask DataFrame frame (compute's keyword names as columns) to its
    results: the frame's other columns (an id, say) carried through, then those of
    corvane.to_dataframe (the batch CSV's: the inputs, depths, control, rows, the last row, messages
    and error), with the partition's index and explicit dtypes. Lazy, as Dask is: call .compute()
    on the result, or write it with .to_parquet() or .to_csv().

    jobs is the threads each partition is computed on; Dask already runs one partition per worker
    thread, so the default is one.
    """
    meta = _results(frame._meta, 1)
    return frame.map_partitions(_results, jobs, meta=meta)
