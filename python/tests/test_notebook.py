# SPDX-License-Identifier: GPL-3.0-or-later
"""What a notebook shows: the DataFrames, the plots and the HTML view."""

import matplotlib
import pytest

import corvane

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

CANAL = dict(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0.001, side=2,
             title="Canal <4>")


@pytest.fixture
def profile():
    return corvane.compute(**CANAL)


def test_to_dataframe_holds_the_rows_and_the_analysis(profile):
    frame = profile.to_dataframe()
    assert list(frame.columns[:7]) == list(corvane.Row._fields)
    assert frame.shape == (len(profile.rows), 13)
    assert tuple(tuple(r) for r in frame[list(corvane.Row._fields)].itertuples(index=False)) == profile.rows
    assert list(frame["froude"]) == [r.froude for r in profile.analysis.rows]
    assert corvane.compute(**dict(CANAL, discharge=None)).to_dataframe().empty


@pytest.mark.parametrize("kind, curves", [("profile", 5), ("long", 5)])
def test_plot_draws_every_curve(profile, kind, curves):
    fig, ax = plt.subplots()
    assert profile.plot(ax=ax, kind=kind) is ax
    lines = [line for axes in fig.axes for line in axes.lines]
    assert len(lines) == curves
    for line in lines:
        assert len(line.get_xdata()) == len(profile.rows)
    if kind == "profile":
        assert list(ax.lines[0].get_ydata()) == [r.depth for r in profile.rows]
    else:
        assert list(ax.lines[1].get_ydata()) == [r.surface for r in profile.analysis.rows]
    plt.close(fig)
    with pytest.raises(ValueError):
        profile.plot(kind="plan")


def test_rating_frame_and_plot():
    rating = corvane.rating(shape="circular", width=3, n=0.013, slope=0.001, start=2, stop=20, steps=9)
    frame = rating.to_dataframe()
    assert list(frame.columns) == list(corvane.RatingRow._fields) and len(frame) == 10
    ax = rating.plot()
    assert [list(line.get_xdata()) for line in ax.lines] == [list(frame["discharge"])] * 2
    plt.close("all")


def test_html_shows_the_texts_escaped(profile):
    html = profile._repr_html_()
    assert "Canal &lt;4&gt;" in html and "<4>" not in html
    for row in profile.texts["rows"]:
        assert "".join(f"<td>{cell}</td>" for cell in row) in html
    assert "Insufficient Input Data" in corvane.compute(**dict(CANAL, n=None))._repr_html_()
    assert "unknown shape" in corvane.sweep([dict(shape="oval")])[0]._repr_html_()


def test_views_name_their_units():
    pipe = corvane.compute(shape="circular", length=300, discharge=20, width=3, n=0.013, slope=0.002, units="si")
    ax = pipe.plot("long")
    assert ax.get_ylabel() == "Elevation (m)" and ax.get_xlabel() == "Station (m)"
    crown = next(line for line in ax.lines if line.get_label() == "Crown")
    assert list(crown.get_ydata()) == [r.invert + 3 for r in pipe.analysis.rows]
    fig = pipe.plot().figure
    assert sorted(a.get_ylabel() for a in fig.axes) == ["Area (m2)", "Depth, energy (m)", "Top Width (m)",
                                                         "Velocity (m/s)"]
    empty = corvane.compute(**dict(CANAL, n=None)).plot()
    assert [t.get_text() for t in empty.texts] == ["No profile: Insufficient Input Data"] and not empty.lines
    plt.close("all")
    assert "Distance (ft)" in corvane.compute(**CANAL)._repr_html_()
    rating = corvane.rating(shape="circular", width=3, n=0.013, slope=0.001, start=2, stop=20, steps=9)
    assert "discharge (ft3/s)" in rating._repr_html_() and rating.to_dataframe().attrs["units"]["velocity"] == "ft/s"
    jump = corvane.jump(shape="trapezoidal", length=500, discharge=200, width=10, n=0.013, slope=0.001, side=0,
                        upstream=0.8, downstream=3.2)
    assert "jump" in jump._repr_html_() and " ft</td>" in jump._repr_html_()
