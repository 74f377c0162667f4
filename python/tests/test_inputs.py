# SPDX-License-Identifier: GPL-3.0-or-later
"""How a number or a text reaches a box, and the usage errors raised in corvane-cli's words."""

import random
import re
import struct

import numpy
import pytest

import corvane
from conftest import cli_args, run_cli

TRAPEZOID = dict(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0.001, side=2)
PLAIN_DECIMAL = re.compile(r"-?[0-9]*\.?[0-9]*")


def typed(**change):
    """The box texts compute typed for TRAPEZOID with the given values instead."""
    return corvane.compute(**dict(TRAPEZOID, **change)).texts["inputs"]


@pytest.mark.parametrize("value, text", [
    (0.013, "0.013"), (500, "500"), (500.0, "500"), (1e-05, "0.00001"), (2.5e-7, "0.00000025"),
    (1e20, "100000000000000000000"), (0.1 + 0.2, "0.30000000000000004"), (-0.001, "-0.001"),
    (10**25, "10000000000000000000000000"), (numpy.float64(0.013), "0.013"), (numpy.int32(7), "7"),
    (numpy.float32(0.1), "0.1"), (numpy.float32(0.013), "0.013"), ("0.0130", "0.0130"), ("5.", "5."), ("", ""),
])
def test_a_number_is_typed_as_its_shortest_plain_decimal(value, text):
    assert typed(n=value)["n"] == text


def test_every_number_reads_back_to_itself():
    rng = random.Random(21)
    doubles = [rng.uniform(-1e6, 1e6) for _ in range(300)] + [10 ** rng.uniform(-30, 30) for _ in range(300)]
    floats = [struct.unpack("f", struct.pack("I", rng.getrandbits(32)))[0] for _ in range(600)]
    floats = [numpy.float32(f) for f in floats if numpy.isfinite(f)]
    cases = [dict(TRAPEZOID, discharge=v) for v in doubles + floats]
    for value, profile in zip(doubles + floats, corvane.sweep(cases, jobs=4)):
        text = profile.texts["inputs"]["discharge"]
        # A plain decimal, so the box's filter keeps it, no longer than Python's own shortest form.
        assert PLAIN_DECIMAL.fullmatch(text) and profile.messages[:1] != [("Input Error", text)], text
        if isinstance(value, numpy.float32):
            # Read as a double, then stored as a float: the box's own reading.
            assert numpy.float32(float(text)) == value, (value, text)
            assert len(text.strip("-0.")) <= len(repr(float(value)).strip("-0.")) or "e" in repr(float(value))
        else:
            assert float(text) == value, (value, text)


@pytest.mark.parametrize("change, error", [
    (dict(n=True), TypeError), (dict(n=[1]), TypeError), (dict(n=float("nan")), ValueError),
    (dict(length=float("inf")), ValueError), (dict(shape=3), ValueError),
])
def test_values_neither_number_nor_text_are_refused(change, error):
    with pytest.raises(error, match=list(change)[0]):
        corvane.compute(**dict(TRAPEZOID, **change))


@pytest.mark.parametrize("change", [
    dict(shape="oval"), dict(units="metric"), dict(title="two\nlines"), dict(title="Kanal ☃"),
])
def test_usage_errors_raise_the_clis_words(change):
    case = dict(TRAPEZOID, **change)
    done = run_cli(*cli_args("compute", case), check_status=2)
    words = done.stderr.decode().splitlines()[0].removeprefix("corvane-cli: ")
    with pytest.raises(ValueError) as raised:
        corvane.compute(**case)
    assert str(raised.value).startswith(words)
    for command, extra in ((corvane.rating, dict(start=1, stop=2, steps=1)),
                           (corvane.jump, dict(length=500, discharge=200, upstream=0.8, downstream=3.2))):
        if "title" in change:
            continue
        channel = {k: v for k, v in case.items() if k in ("shape", "units", "width", "n", "slope", "side")}
        with pytest.raises(ValueError, match=re.escape(words)):
            command(**channel, **extra)


def test_a_title_longer_than_a_line_of_a_profile_file_is_refused():
    # Beyond what a command line can carry, so not compared with corvane-cli.
    with pytest.raises(ValueError, match="^a title this long does not fit on the line of a profile file$"):
        corvane.compute(**TRAPEZOID, title="x" * (1 << 20) + "x")
    assert corvane.compute(**TRAPEZOID, title="é" * (1 << 20)).texts["title"] == "é" * (1 << 20)


def test_the_programs_messages_are_returned():
    profile = corvane.compute(**dict(TRAPEZOID, discharge=None))
    assert [m.title for m in profile.messages] == ["Insufficient Input Data"]
    assert profile.rows == () and profile.normal_depth is None and profile.control is None
    assert profile.analysis is None
    typed_badly = corvane.compute(**dict(TRAPEZOID, width="1O"))
    assert [m.title for m in typed_badly.messages] == ["Input Error", "Insufficient Input Data"]
