# SPDX-License-Identifier: GPL-3.0-or-later
"""Corvane's engine from Python: gradually varied flow profiles, rating curves, hydraulic jumps and
road culverts.

Every function runs the same command as ``corvane-cli`` on the same in-memory window, so the texts,
the profile files and the messages are exactly the program's. Each input takes a number or a text:
a text is what a user would type into that box; a number becomes the shortest plain decimal that
the box reads back to that very number (``0.1`` is typed as ``0.1``, ``1e-05`` as ``0.00001``).

    >>> import corvane
    >>> p = corvane.compute(shape="trapezoidal", length=500, discharge=500, width=10,
    ...                     n=0.013, slope=0.001, side=2)
    >>> round(p.normal_depth, 2), p.texts["results"]["normalDepth"], p.control
    (4.04, '4.04', 'downstream')

Usage errors (an unknown shape or units, a title a profile file cannot hold) raise ``ValueError``
with corvane-cli's words. The program's own messages ("Insufficient Input", "Invalid Channel
Geometry" ...) are returned in ``messages``, as the window shows them, never raised.
"""

import csv as _csv
import html as _html
import os as _os

from . import _corvane
from ._corvane import (Analysis, AnalysisRow, BarrelPoint, Culvert, CulvertRow, CulvertSize, HydraulicJump, Jump,
                       Message, Profile, Rating, RatingRow, Row, compute, jump, open, rating)

__version__ = _corvane.__version__
__all__ = ["Analysis", "AnalysisRow", "BarrelPoint", "Culvert", "CulvertRow", "CulvertSize", "HydraulicJump", "Jump",
           "Message", "Profile", "Rating", "RatingRow", "Row", "compute", "culvert", "design", "jump", "open", "rating",
           "sweep", "to_dataframe"]

Message.__doc__ = "A message box the program showed: its title and its text."
Row.__doc__ = ("One row of the profile table: distance, depth, specific energy, area, velocity, top width and "
               "the momentum function F+M, in the case's units.")
AnalysisRow.__doc__ = ("One row of the long-section analysis: distance from the control, station from the "
                       "upstream end, depth, velocity, Froude number (None without a free surface), regime and "
                       "the elevations of the invert, the water surface and the energy line.")
Analysis.__doc__ = "The slope class, the profile type (M1 ... A3), the caption and the rows of the analysis."
RatingRow.__doc__ = ("One discharge of a rating curve: the normal and critical depths and areas, the velocity "
                     "and Froude number at the normal depth (None where the table shows ----), and the title of "
                     "what the table's Message column shows: the message a compute would show for it, or "
                     "that a conduit cannot carry it below its crown.")
HydraulicJump.__doc__ = ("Where the jump stands (station from the upstream end), the depths before and after it, "
                         "the Froude number before it, the energy it dissipates and its approximate length.")

CulvertRow.__doc__ = ("One discharge of a culvert table, as corvane-cli culvert's JSON row: the total, culvert and "
                      "road discharges, the headwater's elevation and depth, the inlet-, outlet-control and "
                      "full-flow method's depths (outlet_control_depth None for a barrel supercritical from its "
                      "inlet), the control, the flow type, the normal (None when none) and critical depths, the "
                      "outlet's depth and velocity, the tailwater's, HW/D and whether the full-flow method is "
                      "outside its range; message is the title of why a row was not computed (its numbers None).")
CulvertSize.__doc__ = "The size a design chose: the diameter, or span and rise of a box; the barrels; whether it meets the allowable."
BarrelPoint.__doc__ = ("A point of the barrel's surface: the station from the inlet, the water depth or (full) the "
                       "pressure head above the invert, the energy head above it, and whether the barrel is full there.")


def _cores():
    try:
        return len(_os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return _os.cpu_count() or 1


def _is_frame(value):
    return type(value).__module__.startswith("pandas") and hasattr(value, "columns") and hasattr(value, "isna")


def sweep(cases, jobs=None):
    """Computes many cases on ``jobs`` C++ threads (default: the number of cores), with the GIL released.

    cases is a sequence of dicts with compute's keyword names as keys, or a pandas DataFrame with
    them as columns (a missing value leaves the box empty). Returns one Profile per case, in input
    order, the same for any jobs. A case that cannot be computed (an unknown shape or key, a value
    that is neither a number nor a text) gives a Profile with its ``error`` and a message, not an
    exception.
    """
    if jobs is None:
        jobs = _cores()
    if _is_frame(cases):
        names = [str(name) for name in cases.columns]
        columns = []
        for name in cases.columns:
            column = cases[name]
            values = column.tolist()
            missing = column.isna()
            if missing.any():
                values = [None if m else v for v, m in zip(values, missing.tolist())]
            columns.append(values)
        return _corvane.sweep_columns(names, columns, len(cases), jobs)
    if not isinstance(cases, (list, tuple)):
        cases = list(cases)
    return _corvane.sweep_mappings(cases, jobs)


_SUMMARY_COLUMNS = ["normal_depth", "normal_area", "critical_depth", "critical_area", "control", "rows"] + [
    "end_" + name for name in Row._fields] + ["messages", "error"]


def _summary(profile):
    rows = profile.rows
    end = rows[-1] if rows else (None,) * len(Row._fields)
    return ([profile.normal_depth, profile.normal_area, profile.critical_depth, profile.critical_area,
             profile.control, len(rows)] + list(end) +
            ["; ".join(m.title for m in profile.messages), profile.error])


def to_dataframe(results, index=None):
    """One row per Profile of a sweep: its depths, control, number of rows, the last row (end_...),
    the titles of its messages and its error, as corvane-cli's batch CSV gives them."""
    import pandas as pd
    frame = pd.DataFrame([_summary(p) for p in results], columns=_SUMMARY_COLUMNS, index=index)
    return frame.astype({"rows": "int64"})


def _profile_dataframe(self):
    """The table as a pandas DataFrame, one column per Row field, with the analysis's station, Froude
    number, regime and elevations beside it when there is a profile."""
    import pandas as pd
    frame = pd.DataFrame(self.rows, columns=list(Row._fields))
    analysis = self.analysis
    if analysis is not None and len(analysis.rows) == len(frame):
        for name in ("station", "froude", "regime", "invert", "surface", "energy_line"):
            frame[name] = [getattr(r, name) for r in analysis.rows]
    return frame


_PLOT_CURVES = [("depth", "Depth"), ("energy", "Energy"), ("area", "Area"), ("velocity", "Velocity"),
                ("top_width", "Top Width")]


def _new_axes(ax):
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt
    return plt.subplots()[1]


def _profile_plot(self, ax=None, kind="profile"):
    """Draws the profile on matplotlib axes (new ones when ax is None) and returns them.

    kind "profile": the plot window's five curves (depth, energy, area, velocity, top width)
    against the distance; "long": the long section, the invert, water surface and energy line
    against the station, with the critical and normal depth lines."""
    if kind not in ("profile", "long"):
        raise ValueError("kind is 'profile' or 'long'")
    ax = _new_axes(ax)
    texts = self.texts
    ax.set_title(texts.get("title", ""))
    if kind == "profile":
        distance = [r.distance for r in self.rows]
        for field, label in _PLOT_CURVES:
            ax.plot(distance, [getattr(r, field) for r in self.rows], marker=".", label=label)
        ax.set_xlabel("Distance")
    else:
        analysis = self.analysis
        rows = analysis.rows if analysis is not None else []
        station = [r.station for r in rows]
        ax.plot(station, [r.invert for r in rows], color="saddlebrown", label="Invert")
        ax.plot(station, [r.surface for r in rows], color="tab:blue", label="Water surface")
        ax.plot(station, [r.energy_line for r in rows], color="tab:red", linestyle="--", label="Energy line")
        if self.critical_depth is not None:
            ax.plot(station, [r.invert + self.critical_depth for r in rows], color="tab:orange", linestyle=":",
                    label="Critical depth")
        if self.normal_depth is not None:
            ax.plot(station, [r.invert + self.normal_depth for r in rows], color="tab:green", linestyle=":",
                    label="Normal depth")
        ax.set_xlabel("Station")
        ax.set_ylabel("Elevation")
        if analysis is not None:
            ax.set_title(f"{texts.get('title', '')}\n{analysis.caption}")
    if ax.lines:
        ax.legend()
    return ax


def _cells(values, tag="td"):
    return "".join(f"<{tag}>{_html.escape(str(v))}</{tag}>" for v in values)


def _profile_html(self):
    t = self.texts
    if "error" in t:
        return f"<p><b>corvane</b>: {_html.escape(t['error'])}</p>"
    inputs = "".join(f"<tr><th>{_html.escape(k)}</th><td>{_html.escape(v)}</td></tr>" for k, v in t["inputs"].items())
    results = "".join(f"<tr><th>{_html.escape(k)}</th><td>{_html.escape(v)}</td></tr>"
                      for k, v in t["results"].items())
    messages = "".join(f"<p><b>{_html.escape(m.title)}</b>: {_html.escape(m.text)}</p>" for m in self.messages)
    table = ""
    if t["rows"]:
        heading = _cells(("Distance", "Depth", "Energy", "Area", "Velocity", "Top Width", "F+M"), "th")
        table = "<table><tr>" + heading + "</tr>" + "".join(f"<tr>{_cells(r)}</tr>" for r in t["rows"]) + "</table>"
    caption = ""
    if t.get("analysis"):
        caption = f"<p>{_html.escape(self.analysis.caption)}</p>"
    return (f"<div><b>{_html.escape(t['title'])}</b> ({_html.escape(t['units'])})"
            f"<table><tr><td><table>{inputs}</table></td><td><table>{results}</table></td></tr></table>"
            f"{caption}{messages}{table}</div>")


def _profile_repr(self):
    if self.error is not None:
        return f"<corvane.Profile error={self.error!r}>"
    t = self.texts
    return (f"<corvane.Profile {t['title']!r}: {len(self.rows)} rows, control {self.control}, "
            f"{len(self.messages)} messages>")


Profile.to_dataframe = _profile_dataframe
Profile.plot = _profile_plot
Profile._repr_html_ = _profile_html
Profile.__repr__ = _profile_repr


def _rating_dataframe(self):
    """The rating table as a pandas DataFrame, one column per RatingRow field."""
    import pandas as pd
    return pd.DataFrame(self.rows, columns=list(RatingRow._fields))


def _rating_plot(self, ax=None):
    """The normal and critical depths against the discharge on matplotlib axes; returns them."""
    ax = _new_axes(ax)
    q = [r.discharge for r in self.rows]
    ax.plot(q, [r.normal_depth for r in self.rows], marker=".", label="Normal depth")
    ax.plot(q, [r.critical_depth for r in self.rows], marker=".", label="Critical depth")
    ax.set_xlabel("Discharge")
    ax.set_ylabel("Depth")
    ax.legend()
    return ax


Rating.to_dataframe = _rating_dataframe
Rating.plot = _rating_plot
Rating.__repr__ = lambda self: f"<corvane.Rating {len(self.rows)} rows, {len(self.messages)} messages>"
Jump.__repr__ = lambda self: f"<corvane.Jump {self.outcome}, {len(self.messages)} messages>"


# ---- the culvert ------------------------------------------------------------------------------

def _crossing(given):
    return {name: value for name, value in given.items() if value is not None}


def culvert(*, units="english", shape=None, diameter=None, span=None, rise=None, side=None, barrels=None, n=None,
            length=None, inlet_invert=None, outlet_invert=None, inlet=None, ke=None, discharge=None, start=None,
            stop=None, steps=None, tailwater_depth=None, tailwater_elevation=None, tailwater_velocity=None,
            channel_width=None, channel_side=None, channel_n=None, channel_slope=None, credit_exit_velocity=False,
            crest=None, crest_length=None, weir_coefficient=None):
    """A road culvert over a range of discharges, as ``corvane-cli culvert``.

    Each keyword is that option (underscores for its dashes; ``start`` and ``stop`` are --from and
    --to, as for rating()). Each takes a number or a text, as a box does; None leaves it out. Returns
    a Culvert: its table as a DataFrame with ``to_dataframe()`` (or ``table``), ``plot()``, the
    design discharge's row in ``design``. Raises ValueError for what corvane-cli refuses as a usage
    error; the program's messages (a refused box, a row not computed) are in ``messages``.

        >>> import corvane
        >>> c = corvane.culvert(diameter=4, n=0.013, length=100, inlet_invert=100.5,
        ...                     outlet_invert=100, discharge=100)
        >>> c.design.control, round(c.design.headwater_elevation, 2)
        ('outlet', 105.7)
    """
    given = dict(locals())
    if not credit_exit_velocity:
        given.pop("credit_exit_velocity")
    return _corvane.culvert(**_crossing(given))


def design(*, allowable_elevation=None, allowable_hw_over_rise=None, sizes=None, **crossing):
    """Sizes the culvert as corvane-cli culvert's design mode (--allowable-elevation or
    --allowable-hw-over-rise, not both; --sizes; --barrels the most barrels allowed).

    Takes culvert()'s keywords besides these. sizes is a text ("3,4" or "6x4,8x5"), a list of
    numbers, or of (span, rise) pairs for boxes; None: the standard sizes of the shape. Returns a
    Culvert whose ``sizing`` is the size chosen (meets_allowable False, with a message, when none
    does) and whose rows are for it.
    """
    unknown = set(crossing) - set(culvert.__kwdefaults__)
    if unknown:
        raise TypeError(f"design() got an unexpected keyword argument {sorted(unknown)[0]!r}")
    given = dict(crossing, allowable_elevation=allowable_elevation, allowable_hw_over_rise=allowable_hw_over_rise,
                 sizes=sizes)
    if not given.get("credit_exit_velocity"):
        given.pop("credit_exit_velocity", None)
    return _corvane.design(**_crossing(given))


def _culvert_dataframe(self):
    """The table as a pandas DataFrame, one column per CulvertRow field, one row per discharge."""
    import pandas as pd
    return pd.DataFrame(self.rows, columns=list(CulvertRow._fields))


def _culvert_plot(self, ax=None, kind="performance", row=None):
    """Draws on matplotlib axes (new ones when ax is None) and returns them.

    kind "performance": the headwater elevation against the total discharge under inlet control,
    outlet control and the one that controls, the road's crest and the design point; "barrel": the
    barrel at a row (index into rows; the design row when None) with its invert, crown, water
    surface, energy line, headwater pool and tailwater."""
    if kind not in ("performance", "barrel"):
        raise ValueError("kind is 'performance' or 'barrel'")
    ax = _new_axes(ax)
    g = self.geometry
    length_unit = "ft" if g["units"] == "english" else "m"
    rows = self.rows
    if kind == "performance":
        done = [r for r in rows if r.headwater_elevation is not None]
        q = [r.total_discharge for r in done]
        ax.plot(q, [g["inlet_invert"] + r.inlet_control_depth for r in done], linestyle="--", label="Inlet control")
        ax.plot(q, [None if r.outlet_control_depth is None else g["inlet_invert"] + r.outlet_control_depth for r in done],
                linestyle="-.", label="Outlet control")
        ax.plot(q, [r.headwater_elevation for r in done], linewidth=2.5, label="Controlling")
        if g["crest"] is not None:
            ax.axhline(g["crest"], color="saddlebrown", label="Road crest")
        d = self.design
        if d is not None and d.headwater_elevation is not None:
            ax.plot([d.total_discharge], [d.headwater_elevation], "ko", label="Design point")
        ax.set_xlabel("Total discharge, " + ("cfs" if g["units"] == "english" else "m³/s"))
        ax.set_ylabel("Headwater elevation, " + length_unit)
    else:
        index = self.design_row if row is None else row
        r = rows[index]
        length, zi, zo, rise = g["length"], g["inlet_invert"], g["outlet_invert"], g["rise"]
        invert = lambda x: zi + (zo - zi) * x / length  # noqa: E731
        reach = 0.2 * length
        points = self.profile(index)
        x = [p.station for p in points]
        ax.plot([-reach, 0, length, length + reach], [zi, zi, zo, zo], color="saddlebrown", label="Invert")
        ax.plot([0, length], [zi + rise, zo + rise], color="0.25", linestyle=(0, (6, 2, 1, 2, 1, 2)), label="Crown")
        if r.headwater_elevation is not None:
            ax.fill_between([-reach, 0], [zi, zi], [r.headwater_elevation] * 2, color="#b8d8f4")
            ax.plot([-reach, 0], [r.headwater_elevation] * 2, color="tab:blue")
            tailwater = zo + (r.tailwater_depth or 0)
            if tailwater > zo:
                ax.fill_between([length, length + reach], [zo, zo], [tailwater] * 2, color="#b8d8f4")
                ax.plot([length, length + reach], [tailwater] * 2, color="tab:blue")
            ax.fill_between(x, [invert(s) for s in x], [invert(p.station) + min(p.head, rise) for p in points],
                            color="#b8d8f4")
            ax.plot(x, [invert(p.station) + p.head for p in points], color="tab:blue", label="Water surface")
            ax.plot(x, [invert(p.station) + p.energy for p in points], color="tab:red", linestyle="-.",
                    label="Energy line")
        if g["crest"] is not None:
            ax.plot([0, length], [g["crest"]] * 2, color="saddlebrown", linestyle=":", label="Road crest")
        flow_unit = "cfs" if g["units"] == "english" else "m³/s"
        ax.set_title(f"Barrel at {r.total_discharge:g} {flow_unit}: {r.flow_type or r.message}")
        ax.set_xlabel("Station from the inlet, " + length_unit)
        ax.set_ylabel("Elevation, " + length_unit)
    ax.legend()
    return ax


def _culvert_html(self):
    t = self.texts
    messages = "".join(f"<p><b>{_html.escape(m.title)}</b>: {_html.escape(m.text)}</p>" for m in self.messages)
    report = self.report()
    head, _, _ = report.partition("\n\n")
    table = ""
    if t.get("rows"):
        lines = self.to_csv().splitlines()
        cells = list(_csv.reader(lines))
        table = ("<table><tr>" + _cells(cells[0], "th") + "</tr>" +
                 "".join(f"<tr>{_cells(r)}</tr>" for r in cells[1:]) + "</table>")
    return f"<div><pre>{_html.escape(head)}</pre>{messages}{table}</div>"


def _culvert_repr(self):
    d = self.design
    if d is None or d.headwater_elevation is None:
        return f"<corvane.Culvert {len(self.rows)} rows, {len(self.messages)} messages>"
    return (f"<corvane.Culvert {len(self.rows)} rows, design {d.total_discharge:g}: HW {d.headwater_elevation:.2f}, "
            f"{d.flow_type}, {len(self.messages)} messages>")


Culvert.to_dataframe = _culvert_dataframe
Culvert.table = property(_culvert_dataframe)
Culvert.plot = _culvert_plot
Culvert._repr_html_ = _culvert_html
Culvert.__repr__ = _culvert_repr
