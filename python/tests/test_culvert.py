# SPDX-License-Identifier: GPL-3.0-or-later
"""culvert and design against corvane-cli culvert: the same JSON behind the rows, the same CSV, and
the DataFrame, the plots and the notebook view made from them."""

import math
import pickle

import pytest

import corvane
from conftest import cli_json, plain, run_cli

# Keyword names and corvane-cli's options, as the module maps them.
OPTION = {"start": "from", "stop": "to"}


def cli_of(case):
    args = ["culvert"]
    for key, value in case.items():
        option = "--" + OPTION.get(key, key).replace("_", "-")
        if value is True:
            args.append(option)
        elif isinstance(value, (list, tuple)):
            args += [option, ",".join("x".join(map(plain, v)) if isinstance(v, tuple) else plain(v) for v in value)]
        else:
            args += [option, plain(value)]
    return args


CASES = [
    # A partly full barrel under a road that overtops at the top of the range.
    dict(diameter=4, n=0.013, length=100, inlet_invert=100.5, outlet_invert=100, discharge=100, start=20, stop=200,
         steps=9, tailwater_depth=2, crest=108, crest_length=50),
    # A box in SI units into a channel whose velocity is credited.
    dict(units="si", shape="box", span=1.8, rise=1.2, barrels=2, n=0.012, length=30, inlet_invert=10.3,
         outlet_invert=10, inlet="box-flare-30-75", discharge=6, start=1, stop=12, steps=5, channel_width=3,
         channel_side=2, channel_n=0.03, channel_slope=0.002, credit_exit_velocity=True),
    # A refused box: no rows, the program's message.
    dict(diameter=4, n=0, length=100, discharge=100),
]


def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return a is not None and b is not None and math.isclose(a, b, rel_tol=0, abs_tol=0)
    return a == b


@pytest.mark.parametrize("case", CASES)
def test_culvert_is_corvane_cli_culvert(case, tmp_path):
    c = corvane.culvert(**case)
    expected = cli_json(*cli_of(case))
    assert c.texts == expected
    assert [m.title for m in c.messages] == [m["title"] for m in expected["messages"]]
    assert len(c.rows) == len(expected["rows"])
    keys = ["totalDischarge", "culvertDischarge", "roadDischarge", "headwaterElevation", "headwaterDepth",
            "inletControlDepth", "outletControlDepth", "fullFlowOutletControlDepth", "control", "flowType",
            "normalDepth", "criticalDepth", "outletDepth", "outletVelocity", "tailwaterDepth", "tailwaterVelocity",
            "hwOverRise", "fullFlowOutsideRange", "message"]
    for row, json_row in zip(c.rows, expected["rows"]):
        assert all(same(getattr(row, f), json_row[k]) for f, k in zip(corvane.CulvertRow._fields, keys)), row
    frame = c.to_dataframe()
    assert list(frame.columns) == list(corvane.CulvertRow._fields)
    assert len(frame) == len(c.rows)
    if not c.rows:
        assert c.design is None and "Culvert Input" in [m.title for m in c.messages]
        return
    assert c.design == c.rows[c.design_row]
    assert c.design.total_discharge == case["discharge"]
    assert frame["headwater_elevation"].tolist() == [r.headwater_elevation for r in c.rows]
    assert c.to_csv() == run_cli(*cli_of(case), "--format", "csv").stdout.decode()
    # The crossing file is what corvane-cli culvert --input reads back to the same table.
    crossing = tmp_path / "crossing.json"
    crossing.write_text(c.to_crossing())
    assert cli_json("culvert", "--input", str(crossing)) == expected
    assert pickle.loads(pickle.dumps(c)) == c
    html = c._repr_html_()
    assert "<table>" in html and c.to_csv().splitlines()[1].split(",")[0] in html
    for kind in ("performance", "barrel"):
        ax = c.plot(kind=kind)
        assert ax.lines and ax.get_legend() is not None
    barrel = c.plot(kind="barrel", row=0)
    surface = [line for line in barrel.lines if line.get_label() == "Water surface"][0]
    points = c.profile(0)
    assert len(surface.get_xdata()) == len(points) and surface.get_xdata()[0] == points[0].station == 0


def test_design_sizes_as_corvane_cli():
    case = dict(n=0.013, length=100, inlet_invert=100.5, outlet_invert=100, discharge=100,
                allowable_hw_over_rise=1.2, sizes=[3, 4, 5])
    d = corvane.design(**case)
    expected = cli_json(*cli_of(case))
    assert d.texts == expected
    assert d.sizing == corvane.CulvertSize(expected["design"]["diameter"], None, None, expected["design"]["barrels"],
                                           expected["design"]["meetsAllowable"])
    assert d.sizing.meets_allowable and d.design.hw_over_rise <= 1.2
    box = dict(shape="box", sizes=[(4, 3), (5, 4)], **{k: v for k, v in case.items() if k != "sizes"})
    assert corvane.design(**box).texts == cli_json(*cli_of(box))
    with pytest.raises(ValueError, match="allowable"):
        corvane.design(diameter=4, n=0.013, length=100, discharge=100)
    with pytest.raises(TypeError):
        corvane.culvert(diametre=4)
    with pytest.raises(ValueError):
        corvane.culvert(shape="oval", diameter=4)
