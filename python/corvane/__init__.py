# SPDX-License-Identifier: GPL-3.0-or-later
"""Corvane's engine from Python: gradually varied flow profiles, rating curves and hydraulic jumps.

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

import html as _html
import os as _os

from . import _corvane
from ._corvane import (Analysis, AnalysisRow, HydraulicJump, Jump, Message, Profile, Rating, RatingRow, Row,
                       compute, jump, open, rating)

__version__ = _corvane.__version__
__all__ = ["Analysis", "AnalysisRow", "HydraulicJump", "Jump", "Message", "Profile", "Rating", "RatingRow", "Row",
           "compute", "jump", "open", "rating", "sweep", "to_dataframe"]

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
