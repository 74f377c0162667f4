# SPDX-License-Identifier: GPL-3.0-or-later
"""What a library built on corvane relies on: safe sweeps, typed frames, Python's errors, pickling,
immutable results, bounded streams and broadcast inputs."""

import copy
import inspect
import io
import multiprocessing
import os
import pickle
import subprocess
import sys
import textwrap

import numpy
import pandas
import pytest

import corvane
from conftest import cli_args, cli_json, run_cli

CANAL = dict(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0.001, side=2)
PIPE = dict(shape="circular", length=300, discharge=20, width=3, n=0.013, slope=0.002)


def test_a_sweep_reads_the_cases_as_they_were_when_it_began():
    cases = []

    class Clearing:  # its __float__ empties the list and the dict the sweep is reading
        def __init__(self, case):
            self.case = case

        def __float__(self):
            cases.clear()
            self.case.clear()
            return 300.0

    cases += [dict(CANAL, discharge=100 + i) for i in range(20_000)]
    cases[10] = dict(CANAL)
    cases[10]["discharge"] = Clearing(cases[10])
    given = list(cases)
    expected = [c["discharge"] for c in given]
    results = corvane.sweep(cases, jobs=4)
    assert cases == [] and len(results) == len(given)
    assert [float(p.texts["inputs"]["discharge"]) for p in results] == [300.0 if i == 10 else q
                                                                       for i, q in enumerate(expected)]


def test_frames_are_typed_and_line_up_with_the_batch_csv(tmp_path):
    cases = [dict(CANAL, discharge=q) for q in (100, 200, 400)] + [
        dict(PIPE, slope=-0.002, units="si", title="Pipe, 3"), dict(CANAL, discharge=None), dict(shape="oval")]
    frame = corvane.to_dataframe(corvane.sweep(cases))
    batch = tmp_path / "cases.jsonl"
    batch.write_text("".join(pandas.Series([c]).to_json(orient="records", lines=True) for c in cases))
    csv = run_cli("batch", "--format", "csv", str(batch)).stdout.decode()
    expected = pandas.read_csv(io.StringIO(csv), na_values=["'----"],
                               dtype={"messages": "string", "error": "string", "title": "string"})
    assert list(frame.columns) == list(expected.columns[1:])
    expected["rows"] = expected["rows"].fillna(0)  # a case that could not be read has no rows
    for name in frame.columns:
        if name == "error":  # corvane's words, with the shapes it knows
            assert frame[name][5].startswith(expected[name][5]) and frame[name][:5].isna().all()
        elif frame[name].dtype == "float64":
            # The texts are the numbers rounded, as the window shows them.
            numpy.testing.assert_allclose(frame[name], expected[name], atol=0.0051, equal_nan=True, err_msg=name)
        else:
            # An empty CSV field is missing; the frame's messages are "" for none.
            assert [None if pandas.isna(v) or v == "" else v for v in frame[name]] == \
                [None if pandas.isna(v) else (v if isinstance(v, str) else int(v)) for v in expected[name]], name
    empty = corvane.to_dataframe([])
    assert dict(empty.dtypes) == dict(frame.dtypes)
    assert {str(t) for t in frame.dtypes} == {"category", "string", "float64", "int64"}
    assert empty.attrs["units"]["discharge"] == "ft3/s or m3/s" and frame.attrs == empty.attrs
    assert corvane.to_dataframe(corvane.sweep(cases[:3])).attrs["units"]["normalArea"] == "ft2"
    no_profile = corvane.compute(**dict(CANAL, n=None)).to_dataframe()
    assert no_profile.empty and set(no_profile.dtypes.astype(str)) <= {"float64", "string"}


@pytest.mark.parametrize("case", [
    dict(CANAL, units="si", discharge=12.3, width=2.7, side=1.5),
    dict(PIPE, slope=0.0004, discharge=12),  # within its full-flow capacity on that slope
    dict(shape="elongated", length=80, discharge=3.3, width=1.2, n=0.015, slope=0.02, side=0.4),
])
def test_an_opened_files_rows_are_the_files_own_values(tmp_path, case):
    path = tmp_path / "saved.flo"
    run_cli(*cli_args("compute", case), "--format", "flo", "-o", str(path), check_status=0)
    opened = corvane.open(path)
    table = cli_json("open", str(path))
    assert opened.rows == tuple(tuple(float(t) for t in row) for row in table["rows"])
    assert opened.rows != corvane.compute(**case).rows
    assert opened.normal_depth == float(table["results"]["normalDepth"])
    frame = opened.to_dataframe()
    assert [list(r) for r in frame[list(corvane.Row._fields)].itertuples(index=False)] == \
        [[float(t) for t in row] for row in table["rows"]]
    # The analysis is the engine's reading of the file's depths, as the long section is drawn.
    assert [r.depth for r in opened.analysis.rows] == pytest.approx([r.depth for r in opened.rows], abs=0.005)


def test_errors_are_pythons_own(tmp_path):
    with pytest.raises(FileNotFoundError):
        corvane.open(tmp_path / "missing.flo")
    with pytest.raises(IsADirectoryError):
        corvane.open(tmp_path)
    with pytest.raises(FileNotFoundError):
        corvane.compute(**CANAL).save(tmp_path / "no" / "canal.flo")
    with pytest.raises(TypeError, match=r"^compute\(\) missing 1 required keyword-only argument: 'n'$"):
        corvane.compute(**{k: v for k, v in CANAL.items() if k != "n"})
    with pytest.raises(TypeError, match=r"^compute\(\) got an unexpected keyword argument 'colour'$"):
        corvane.compute(**CANAL, colour="blue")
    with pytest.raises(TypeError, match=r"^rating\(\) missing 1 required keyword-only argument: 'steps'$"):
        corvane.rating(shape="circular", width=3, n=0.013, slope=0.001, start=1, stop=2)
    parameters = inspect.signature(corvane.compute).parameters
    assert list(parameters)[1:] == ["shape", "length", "discharge", "width", "n", "slope", "control", "side",
                                    "units", "title"]
    assert parameters["units"].default == "english" and parameters["n"].default is inspect.Parameter.empty
    assert list(inspect.signature(corvane.jump).parameters)[-2:] == ["upstream", "downstream"]
    for cases in (numpy.array([CANAL]), CANAL, numpy.bool_(True), "cases"):
        with pytest.raises(TypeError):
            corvane.sweep(cases)
    for value in (numpy.bool_(True), numpy.array([0.013]), {"n": 1}):
        with pytest.raises(TypeError, match="'n' is neither a text nor a number"):
            corvane.compute(**dict(CANAL, n=value))
    with pytest.raises(ValueError, match="unknown shape 'oval'.*" + "', '".join(corvane.SHAPES)):
        corvane.compute(**dict(CANAL, shape="oval"))
    assert corvane.UNITS == ("english", "si") and "circular" in corvane.SHAPES
    assert corvane.compute(**CANAL, units="SI").texts == corvane.compute(**CANAL, units="si").texts
    messages = corvane.compute(shape="circular", length=500, discharge=40, width=3, n=0.013, slope=-0.001).messages
    assert messages and all("\r" not in m.text and "\n" in m.text for m in messages)
    # The small ones: a NUL shown with the whole title, a number no box holds, a file's bytes.
    with pytest.raises(ValueError, match=r"'Pipe \\u0000 3 of 4' holds characters"):
        corvane.compute(**CANAL, title="Pipe \0 3 of 4")
    for value in (1e39, 1e308, 10**40):
        with pytest.raises(ValueError, match=r"'discharge' \(1e\+\d+\) is beyond the largest number a box holds"):
            corvane.compute(**dict(CANAL, discharge=value))
    flo = corvane.compute(**CANAL, title="Café № 1".replace("№", "No")).to_flo()
    assert isinstance(flo, bytes) and b"Caf\xe9 No 1" in flo
    # A full pipe's top width, -7.2e-06 in single precision, is shown 0.00.
    full = corvane.compute(shape="elongated", length=10, discharge=201.46, width=1, n=0.013, slope=0.001, side=0)
    assert full.texts["rows"][0][5] == "0.00" and full.rows[0].top_width == 0.0
    assert all(v >= 0 for row in corvane.sweep([PIPE, CANAL, dict(PIPE, discharge=85.56, width=1, slope=0.05)])
               for r in row.rows for v in r)
    assert "open" not in corvane.__all__
    namespace = {}
    exec("from corvane import *", namespace)
    assert "open" not in namespace and "sweep" in namespace


def _send(value):
    return pickle.loads(pickle.dumps(value))


def test_results_pickle_and_travel_to_worker_processes(tmp_path):
    computed = corvane.compute(**CANAL, title="Canal 4")
    computed.save(tmp_path / "canal.flo")
    (tmp_path / "broken.flo").write_bytes((tmp_path / "canal.flo").read_bytes()[:150])
    swept, refused = corvane.sweep([PIPE, dict(shape="oval")])
    values = [computed, swept, refused, corvane.open(tmp_path / "canal.flo"), corvane.open(tmp_path / "broken.flo"),
              corvane.rating(shape="circular", width=3, n=0.013, slope=0.001, start=2, stop=60, steps=29),
              corvane.jump(**dict(PIPE, upstream=0.6, downstream=2.4))]
    for value in values:
        for again in (_send(value), copy.copy(value), copy.deepcopy(value)):
            assert type(again) is type(value) and again == value and again.texts == value.texts
            assert again.messages == value.messages
    assert _send(values[3]).rows == values[3].rows and values[3].rows != computed.rows
    assert computed != swept and computed != corvane.compute(**dict(CANAL, discharge=501))
    cases = [dict(CANAL, discharge=q) for q in (100, 200, 300, 400)]
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        assert pool.map(corvane.compute, cases) == [corvane.compute(**c) for c in cases]


def test_results_hand_out_no_object_of_their_own():
    profile = corvane.compute(**CANAL)
    rows, texts, csv = profile.rows, profile.texts, profile.to_csv()
    assert isinstance(rows, tuple) and isinstance(profile.messages, tuple)
    assert isinstance(profile.analysis.rows, tuple)
    with pytest.raises(AttributeError):
        rows.clear()
    texts["rows"].clear()
    texts["results"]["normalDepth"] = "9.99"
    assert profile.texts["rows"] and profile.texts["results"]["normalDepth"] == "4.04"
    assert profile.rows == rows and profile.to_csv() == csv and len(profile.to_dataframe()) == len(rows)
    rating = corvane.rating(shape="circular", width=3, n=0.013, slope=0.001, start=2, stop=20, steps=9)
    assert isinstance(rating.rows, tuple) and rating.texts is not rating.texts


def test_a_million_cases_stream_in_bounded_memory():
    # A child of its own, so that its peak resident size is the stream's alone.
    script = textwrap.dedent("""
        import corvane
        case = dict(shape="trapezoidal", length=500, width=10, n=0.013, slope=0.001, side=2)
        count = 0
        for i, p in enumerate(corvane.isweep(dict(case, discharge=100 + i % 500) for i in range(1_000_000))):
            assert p.normal_depth > 0 and float(p.inputs["discharge"]) == 100 + i % 500
            count += 1
        # The peak of this program's own memory (ru_maxrss would hold the forking parent's).
        peak = next(line for line in open("/proc/self/status") if line.startswith("VmHWM:"))
        print(count, peak.split()[1])
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=os.environ)
    assert done.returncode == 0, done.stderr
    count, peak_kb = map(int, done.stdout.split())
    assert count == 1_000_000 and peak_kb < 100 * 1024
    cases = [dict(CANAL, discharge=q) for q in range(100, 400)] + ["not a case"]
    assert list(corvane.isweep(cases, jobs=3, chunk=7)) == corvane.sweep(cases)
    frame = pandas.DataFrame(cases[:-1])
    assert list(corvane.isweep(frame, chunk=64)) == corvane.sweep(frame)


def test_arrays_broadcast_into_a_frame():
    discharges = numpy.linspace(1, 50, 1000)
    frame = corvane.sweep(shape="circular", discharge=discharges, width=3, n=0.013, slope=0.001, length=500)
    assert len(frame) == 1000 and (frame["discharge"] == discharges).all()
    for i in (0, 499, 999):
        single = corvane.compute(**dict(PIPE, length=500, slope=0.001, discharge=discharges[i]))
        assert frame["normalDepth"][i] == pytest.approx(single.normal_depth if single.normal_depth else numpy.nan,
                                                        nan_ok=True)
    grid = corvane.sweep(**dict(CANAL, discharge=numpy.array([[100.0], [200.0]]), width=numpy.array([5, 10, 20])))
    assert list(zip(grid["discharge"], grid["width"])) == [(q, b) for q in (100, 200) for b in (5, 10, 20)]
    with pytest.raises(ValueError):
        corvane.sweep(**dict(CANAL, discharge=[1, 2], width=[1, 2, 3]))
    with pytest.raises(TypeError, match="unexpected keyword argument 'colour'"):
        corvane.sweep(colour=[1, 2])
    # A float32 column reads as its float32 value; an id column is left alone.
    cases = pandas.DataFrame({"id": ["a", "b"], **{k: [v, v] for k, v in CANAL.items()}})
    cases["n"] = cases["n"].astype("float32")
    results = corvane.sweep(cases)
    assert [p.texts["inputs"]["n"] for p in results] == ["0.013", "0.013"]
