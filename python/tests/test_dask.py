# SPDX-License-Identifier: GPL-3.0-or-later
"""A sweep on a Dask cluster of two workers gives what the sweep gives on one machine."""

import dask.dataframe
import pandas
import pytest
from distributed import Client, LocalCluster

import corvane
import corvane.dask

# distributed's own use of tornado on this Python, not this suite's.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=False, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        yield client


def test_partitions_are_swept_on_the_workers(client):
    frame = pandas.DataFrame({
        "shape": ["trapezoidal", "circular", "oval", "ushaped"] * 25,
        "length": 500, "discharge": [5.0 + i for i in range(100)], "width": 3, "n": 0.013, "slope": 0.001,
        "side": [1.5, None, None, None] * 25,
    })
    frame.loc[9, "discharge"] = None
    results = corvane.dask.sweep(dask.dataframe.from_pandas(frame, npartitions=4))
    computed = client.compute(results).result()
    expected = corvane.to_dataframe(corvane.sweep(frame), index=frame.index)
    pandas.testing.assert_frame_equal(computed, expected)
    assert computed.loc[2, "error"].startswith("unknown shape 'oval'")
    assert computed.loc[9, "messages"] == "Insufficient Input Data"
    assert len(client.scheduler_info()["workers"]) == 2


@pytest.mark.filterwarnings("ignore:Running on a single-machine scheduler:UserWarning")
def test_the_lazy_frame_is_typed():
    frame = pandas.DataFrame({"id": range(40), "shape": "circular", "length": 500,
                              "discharge": [1.0 + i for i in range(40)], "width": 3, "n": 0.013, "slope": 0.001})
    lazy = corvane.dask.sweep(dask.dataframe.from_pandas(frame, npartitions=4))
    assert str(lazy.dtypes["normalDepth"]) == "float64" and str(lazy.dtypes["controlLocation"]) == "category"
    assert list(lazy.columns[:2]) == ["id", "units"]  # the id carried through
    eager = corvane.to_dataframe(corvane.sweep(frame))
    # Dask's own scheduler: Debian's distributed of this release cannot run a reduction over partitions.
    assert lazy.normalDepth.mean().compute(scheduler="threads") == pytest.approx(eager.normalDepth.mean())
    described = lazy[lazy.rows > 0].endDepth.describe().compute(scheduler="threads")
    assert described["count"] == (eager.rows > 0).sum()
    assert list(lazy.id.compute(scheduler="threads")) == list(range(40))


def test_compute_is_sent_to_worker_processes():
    case = dict(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0.001, side=2)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        futures = [client.submit(corvane.compute, **dict(case, discharge=q)) for q in (100, 200, 300)]
        assert client.gather(futures) == [corvane.compute(**dict(case, discharge=q)) for q in (100, 200, 300)]
