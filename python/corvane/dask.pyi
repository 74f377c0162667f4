# SPDX-License-Identifier: GPL-3.0-or-later
import dask.dataframe

def sweep(frame: dask.dataframe.DataFrame, jobs: int = 1) -> dask.dataframe.DataFrame: ...
