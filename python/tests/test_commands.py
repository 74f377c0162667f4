# SPDX-License-Identifier: GPL-3.0-or-later
"""compute, open, rating and jump against corvane-cli: the same texts, and numbers that are the
engine's values behind them."""

import itertools
import math

import pytest

import corvane
from conftest import cli_args, cli_json, run_cli

TOLERANCE = 0.005 + 1e-9  # a "0.00" text is its value rounded to hundredths


def generated_cases():
    """Every shape in both unit systems on mild, steep and adverse slopes, with and without a
    control depth, and the refusals of the compute command."""
    shapes = [("trapezoidal", 10, 2), ("trapezoidal", 4, 0), ("circular", 3, None), ("ushaped", 3, None),
              ("elongated", 3, 1)]
    for (shape, width, side), units, (slope, control) in itertools.product(
            shapes, ("english", "si"), ((0.001, None), (0.02, None), (-0.001, None), (0.001, 4.5), (0.02, 0.4))):
        scale = 1 if units == "english" else 0.3
        yield dict(shape=shape, length=500 * scale, discharge=(40 if shape != "trapezoidal" else 300) * scale ** 2.5,
                   width=width * scale, n=0.013, slope=slope, control=None if control is None else control * scale,
                   side=side, units=units)
    yield dict(shape="trapezoidal", length=500, discharge=None, width=10, n=0.013, slope=0.001, side=2)
    yield dict(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0, side=2)
    yield dict(shape=None, length=500, discharge=500, width=10, n=0.013, slope=0.001)
    yield dict(shape="circular", length=500, discharge=500, width=1, n=0.013, slope=0.001)  # runs full
    yield dict(shape="box", length=300, discharge=30, width=4, n=0.013, slope=0.001, side=3)
    yield dict(shape="elongated", length="500", discharge="20", width="3", n=".013", slope="0.001", side="1",
               title="Culvert 7 – Müller Straße")


def assert_close(value, text):
    if text in ("----", ""):
        assert value is None, (value, text)
    else:
        assert value is not None and abs(value - float(text)) <= TOLERANCE, (value, text)


def assert_profile_matches(profile, expected):
    assert profile.texts == expected
    results = expected["results"]
    for name, key in (("normal_depth", "normalDepth"), ("normal_area", "normalArea"),
                      ("critical_depth", "criticalDepth"), ("critical_area", "criticalArea")):
        if name == "normal_depth" and profile.beyond_capacity:
            assert profile.normal_depth is None  # the crown shown is not the water's
            continue
        assert_close(getattr(profile, name), results[key])
    assert profile.control == (results["control"] or None)
    assert len(profile.rows) == len(expected["rows"])
    for row, texts in zip(profile.rows, expected["rows"]):
        assert isinstance(row, corvane.Row) and all(isinstance(v, float) for v in row)
        for value, text in zip(row, texts):
            assert_close(value, text)
    assert [tuple(m) for m in profile.messages] == [(m["title"], m["text"].replace("\r", "\n"))
                                                    for m in expected["messages"]]
    analysis = expected["analysis"]
    if analysis is None:
        assert profile.analysis is None
        return
    assert (profile.analysis.slope, profile.analysis.profile_type) == (analysis["slope"], analysis["profileType"])
    for row, texts in zip(profile.analysis.rows, analysis["rows"], strict=True):
        assert row.regime == texts["regime"]
        assert_close(row.froude, texts["froude"])
        for name, key in (("station", "station"), ("surface", "surface"), ("energy_line", "energyLine")):
            assert_close(getattr(row, name), texts[key])


@pytest.mark.parametrize("case", list(generated_cases()), ids=lambda c: "-".join(str(v) for v in c.values()))
def test_compute_matches_the_cli(case):
    assert_profile_matches(corvane.compute(**case), cli_json(*cli_args("compute", case)))


def test_a_pipe_beyond_its_full_flow_capacity():
    """No normal depth, the flag and the capacity; the letter's texts and profile stay beside them."""
    p = corvane.compute(shape="circular", length=500, discharge=50, width=3, n=0.013, slope=0.001)
    assert p.normal_depth is None and p.beyond_capacity
    assert abs(p.full_flow_capacity - 22.69) < 0.005
    assert p.texts["results"]["normalDepth"] == "3.00" and p.rows
    assert [m.title for m in p.messages] == ["Beyond Full-Flow Capacity"]
    assert "22.69 cfs" in p.messages[0].text
    carried = corvane.compute(shape="circular", length=500, discharge=22, width=3, n=0.013, slope=0.001)
    assert not carried.beyond_capacity and carried.full_flow_capacity is None
    assert carried.normal_depth is not None and not carried.messages


def test_open_matches_the_cli(tmp_path):
    saved = tmp_path / "pipe.flo"
    case = dict(shape="circular", length=150, discharge=0.5, width=0.9, n=0.013, slope=0.002, units="si",
                title="Pipe 3")
    run_cli(*cli_args("compute", case), "--format", "flo", "-o", str(saved), check_status=0)
    broken = tmp_path / "broken.flo"
    broken.write_bytes(saved.read_bytes()[:150])
    for path in (saved, broken):
        profile = corvane.open(path)
        assert_profile_matches(profile, cli_json("open", str(path)))
    assert corvane.open(str(saved)).to_flo() == saved.read_bytes()


@pytest.mark.parametrize("case", [
    dict(shape="circular", width=3, n=0.013, slope=0.001, start=2, stop=60, steps=29),
    dict(shape="trapezoidal", width=10, n=0.013, slope=0.001, side=2, start=50, stop=1000, steps=7, units="si"),
    dict(shape="elongated", width=2, n=0.015, slope=0.01, side=0.5, start="0.1", stop="30", steps="3"),
    dict(shape="trapezoidal", width=10, n=0.013, slope=0.001, side=2, start=5, stop=1, steps=4),  # refused
    dict(shape="ushaped", width=3, n=0.013, slope=-0.001, start=1, stop=20, steps=2),
])
def test_rating_matches_the_cli(case):
    rating = corvane.rating(**case)
    expected = cli_json(*cli_args("rating", case))
    assert rating.texts == expected
    assert [tuple(m) for m in rating.messages] == [(m["title"], m["text"].replace("\r", "\n"))
                                                   for m in expected["messages"]]
    assert len(rating.rows) == len(expected["rows"])
    for row, texts in zip(rating.rows, expected["rows"]):
        assert_close(row.discharge, texts["discharge"])
        for name, key in (("normal_depth", "normalDepth"), ("normal_area", "normalArea"),
                          ("critical_depth", "criticalDepth"), ("critical_area", "criticalArea"),
                          ("velocity", "normalVelocity"), ("froude", "froude")):
            assert_close(getattr(row, name), texts[key])
        assert row.message == texts["message"]
    assert rating.to_csv() == run_cli(*cli_args("rating", case), "--format", "csv").stdout.decode()


@pytest.mark.parametrize("case", [
    dict(shape="trapezoidal", length=500, discharge=200, width=10, n=0.013, slope=0.001, side=0, upstream=0.8,
         downstream=3.2),
    dict(shape="trapezoidal", length=50, discharge=200, width=10, n=0.013, slope=0.001, side=0, upstream=0.8,
         downstream=2.5),
    dict(shape="circular", length=300, discharge=20, width=3, n=0.013, slope=0.002, upstream=0.6, downstream=2.4,
         units="si"),
    dict(shape="trapezoidal", length=500, discharge=200, width=10, n=0.013, slope=0.001, side=0, upstream=3,
         downstream=3.2),  # refused: the gate's depth is not below critical
])
def test_jump_matches_the_cli(case):
    jump = corvane.jump(**case)
    expected = cli_json(*cli_args("jump", case))
    assert jump.texts == expected
    assert jump.outcome == expected["outcome"]
    assert [tuple(m) for m in jump.messages] == [(m["title"], m["text"].replace("\r", "\n"))
                                                 for m in expected["messages"]]
    if expected["jump"] is None:
        assert jump.jump is None
    else:
        for name, key in zip(corvane.HydraulicJump._fields,
                             ("station", "depthBefore", "depthAfter", "froudeBefore", "energyLoss", "length")):
            assert_close(getattr(jump.jump, name), expected["jump"][key])
    if "criticalDepth" in expected:
        assert_close(jump.critical_depth, expected["criticalDepth"])
        assert_close(jump.normal_depth, expected["normalDepth"])
    assert jump.report() == run_cli(*cli_args("jump", case)).stdout.decode()


def test_outputs_match_the_cli(tmp_path):
    case = dict(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0.001, side=2,
                title="Canal 4")
    profile = corvane.compute(**case)
    flo = run_cli(*cli_args("compute", case), "--format", "flo", check_status=0).stdout
    assert profile.to_flo() == flo
    assert profile.to_csv() == run_cli(*cli_args("compute", case), "--format", "csv").stdout.decode()
    assert profile.save(tmp_path / "canal.flo") == ()
    assert (tmp_path / "canal.flo").read_bytes() == flo
    # As the window refuses to save without a profile, and reports a file it cannot write.
    empty = corvane.compute(**dict(case, discharge=None))
    assert empty.to_flo() is None
    assert [m.title for m in empty.save(tmp_path / "empty.flo")] == ["Saving Error"]
    assert not (tmp_path / "empty.flo").exists()
    with pytest.raises(FileNotFoundError):
        profile.save(tmp_path / "no" / "such" / "folder.flo")


def test_numbers_are_the_engines_not_the_texts():
    # A trapezoid's rows by hand from each depth: area (b + m y) y, top width b + 2 m y, velocity Q / A.
    b, m, q = 10, 2, 500
    profile = corvane.compute(shape="trapezoidal", length=500, discharge=q, width=b, n=0.013, slope=0.001, side=m)
    assert any(row.depth != round(row.depth, 2) for row in profile.rows)
    for row in profile.rows:
        assert row.area == pytest.approx((b + m * row.depth) * row.depth, rel=1e-6)
        assert row.top_width == pytest.approx(b + 2 * m * row.depth, rel=1e-6)
        assert row.velocity == pytest.approx(q / row.area, rel=1e-6)
    # The rating's velocity is the engine's Q / A, not the quotient of the rounded texts.
    row = corvane.rating(shape="circular", width=3, n=0.013, slope=0.001, start=7, stop=8, steps=1).rows[0]
    assert row.velocity == pytest.approx(row.discharge / row.normal_area, rel=1e-6)
    assert not math.isclose(row.normal_depth, round(row.normal_depth, 2), abs_tol=1e-9)


def test_the_documented_examples_hold():
    import doctest
    import corvane.dask
    for module in (corvane, corvane.dask):
        assert doctest.testmod(module, optionflags=doctest.ELLIPSIS).failed == 0
