# SPDX-License-Identifier: GPL-3.0-or-later
"""The examples run as a script runs them, and the culvert check picks the pipe a hand calculation
picks."""

import math
import pathlib
import runpy
import sys

import pytest

EXAMPLES = pathlib.Path(__file__).resolve().parent.parent / "examples"


def run_example(name, *args, capsys, monkeypatch, cwd):
    monkeypatch.chdir(cwd)
    monkeypatch.setattr(sys, "argv", [name, *args])
    try:
        runpy.run_path(str(EXAMPLES / name), run_name="__main__")
    except SystemExit as exit:
        pytest.fail(f"{name} ended with {exit.code}")
    return capsys.readouterr().out


def test_rating_curve_writes_its_plot(tmp_path, capsys, monkeypatch):
    out = run_example("rating_curve.py", "rating.png", capsys=capsys, monkeypatch=monkeypatch, cwd=tmp_path)
    assert (tmp_path / "rating.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert len([line for line in out.splitlines() if " cfs " in line]) == 20


def test_culvert_check_finds_the_smallest_pipe(tmp_path, capsys, monkeypatch):
    # A circular pipe carries at most about 1.076 times its full-flow discharge (at 0.94 of its
    # diameter): 45 cfs needs 3 ft at n 0.013 and slope 0.004; 2.75 ft carries about 36 cfs.
    def most(d):
        return 1.076 * 1.486 / 0.013 * (math.pi * d * d / 4) * (d / 4) ** (2 / 3) * math.sqrt(0.004)
    assert most(2.75) < 45 < most(3.0)
    out = run_example("culvert_check.py", "45", capsys=capsys, monkeypatch=monkeypatch, cwd=tmp_path)
    assert "smallest pipe: 3.0 ft (36 in)" in out
    line = next(line for line in out.splitlines() if line.startswith(" 2.75 ft"))
    assert line.endswith("surcharged: Beyond Full-Flow Capacity")
    capacity = float(line.split("full-flow capacity")[1].split("cfs")[0])
    assert abs(capacity - most(2.75)) < 0.01 * most(2.75)
