# SPDX-License-Identifier: GPL-3.0-or-later
"""The sweep: the same results as one compute each, in input order for any number of threads."""

import math

import pandas
import pytest

import corvane


def cases():
    out = []
    for i in range(300):
        shape = ("trapezoidal", "circular", "ushaped", "elongated")[i % 4]
        out.append(dict(shape=shape, length=500, discharge=5 + (i * 7) % 90, width=3 + i % 5, n=0.013,
                        slope=(0.001, 0.01, -0.002)[i % 3], side=(1 if shape != "circular" else None),
                        units=("english", "si")[i % 2]))
    out[17] = dict(out[17], shape="oval")
    out[33] = dict(out[33], colour="blue")
    out[41] = dict(out[41], n=[0.013])
    out[57] = "not a case"
    out[70] = dict(out[70], discharge=None)
    return out


def test_order_and_texts_do_not_depend_on_the_threads():
    given = cases()
    runs = {jobs: corvane.sweep(given, jobs=jobs) for jobs in (1, 4, 8)}
    texts = [p.texts for p in runs[1]]
    for jobs in (4, 8):
        assert [p.texts for p in runs[jobs]] == texts
        assert [p.rows for p in runs[jobs]] == [p.rows for p in runs[1]]
    singles = [corvane.compute(**c).texts for c in given[:12] if "colour" not in c and c is not given[17]]
    assert [t for t, c in zip(texts[:12], given[:12])] == singles


@pytest.mark.parametrize("index, error", [
    (17, "unknown shape 'oval' (the shapes are " + ", ".join(map(repr, corvane.SHAPES)) + ")"), (33, "unknown option 'colour'"),
    (41, "the value of 'n' is neither a text nor a number"), (57, "a case is a dict of the compute options"),
])
def test_a_bad_case_gives_a_result_with_its_message(index, error):
    result = corvane.sweep(cases(), jobs=3)[index]
    assert result.error == error
    assert result.messages == (corvane.Message("Usage Error", error),)
    assert result.rows == () and result.normal_depth is None and result.to_flo() is None


def test_the_programs_messages_stay_with_their_case():
    result = corvane.sweep(cases(), jobs=2)[70]
    assert result.error is None and [m.title for m in result.messages] == ["Insufficient Input Data"]


def test_a_dataframe_sweeps_as_its_rows():
    given = [c for c in cases()[:100] if isinstance(c, dict) and "colour" not in c and c.get("shape") != "oval"]
    frame = pandas.DataFrame(given)
    assert frame["side"].isna().any() and frame["discharge"].isna().any()
    from_frame = corvane.sweep(frame, jobs=4)
    assert [p.texts for p in from_frame] == [p.texts for p in corvane.sweep(given, jobs=1)]
    summary = corvane.to_dataframe(from_frame, index=frame.index)
    assert list(summary.index) == list(frame.index)
    for (_, row), profile in zip(summary.iterrows(), from_frame):
        assert row["rows"] == len(profile.rows)
        if profile.normal_depth is None:
            assert math.isnan(row["normalDepth"])
        else:
            assert row["normalDepth"] == profile.normal_depth
        if profile.error is None:
            assert row["messages"] == "; ".join(m.title for m in profile.messages)
        else:
            assert row["error"] == profile.error and row["messages"] == ""
    with pytest.raises(ValueError, match="no column of the frame is one of compute's options"):
        corvane.sweep(pandas.DataFrame({"colour": ["blue"]}))


@pytest.mark.parametrize("jobs", [0, 1025, -1])
def test_jobs_outside_the_range_are_refused(jobs):
    with pytest.raises(ValueError, match="jobs takes 1 to 1024"):
        corvane.sweep(cases()[:2], jobs=jobs)


def test_empty_and_generated_sweeps():
    assert corvane.sweep([], jobs=8) == []
    assert [p.texts for p in corvane.sweep(iter(cases()[:3]))] == [p.texts for p in corvane.sweep(cases()[:3])]


def test_an_interrupted_sweep_raises_and_leaves_nothing_running():
    import _thread
    import os
    import threading
    import time
    case = dict(shape="trapezoidal", length=500, discharge=300, width=10, n=0.013, slope=0.001, side=2)
    threads = len(os.listdir("/proc/self/task"))
    timer = threading.Timer(0.05, _thread.interrupt_main)
    timer.start()
    start = time.perf_counter()
    with pytest.raises(KeyboardInterrupt):
        corvane.sweep([case] * 3_000_000, jobs=2)  # half a minute or more on two threads
    # Well short of the whole sweep, with room for a busy machine.
    assert time.perf_counter() - start < 10
    timer.join()
    assert len(os.listdir("/proc/self/task")) <= threads
    assert [p.texts for p in corvane.sweep([case] * 3, jobs=2)] == [corvane.compute(**case).texts] * 3


def test_a_sweep_interrupted_while_its_workers_wait_for_cases():
    import _thread
    import threading
    import time

    class SlowNumber:  # a value read slower than the workers compute
        def __float__(self):
            time.sleep(0.0002)
            return 500.0

    case = dict(shape="trapezoidal", length=500, discharge=SlowNumber(), width=10, n=0.013, slope=0.001, side=2)
    timer = threading.Timer(0.05, _thread.interrupt_main)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        corvane.sweep([case] * 100_000, jobs=32)
    timer.join()
    assert corvane.sweep([case], jobs=4)[0].texts == corvane.compute(**dict(case, discharge=500)).texts
