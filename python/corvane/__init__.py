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

Units: ``units="english"`` is ft and ft3/s, ``units="si"`` m and m3/s (any case); every number of a
result is in the case's units (``Profile.units``). Usage errors (an unknown shape or units, a title
a profile file cannot hold, a number no box holds) raise ``ValueError``, a value of the wrong kind
``TypeError``, and a file that cannot be opened or written the ``OSError`` of its cause. The
program's own messages ("Insufficient Input Data", "Invalid Channel Geometry" ...) are returned in
``messages``, as the window shows them, never raised.

Results are immutable: ``rows``, ``messages`` and ``analysis`` are tuples, made anew at each read,
and ``texts`` is a new dict each time. They pickle (by their inputs; an opened file by its profile),
so that ``multiprocessing`` and Dask can send them and ``corvane.compute`` to worker processes.
"""

import builtins as _builtins
import csv as _csv
import html as _html
import errno as _errno
import inspect as _inspect
import itertools as _itertools
import operator as _operator
import os as _os
import stat as _stat
from collections.abc import Mapping as _Mapping

from . import _corvane
from ._corvane import (SHAPES, Analysis, AnalysisRow, BarrelPoint, Culvert, CulvertRow, CulvertSize, HydraulicJump,
                       Jump, Message, Profile, Rating, RatingRow, Row)
from . import _show

__version__ = _corvane.__version__
# open stays out of the star import: it would hide the builtin open.
__all__ = ["Analysis", "AnalysisRow", "BarrelPoint", "Culvert", "CulvertRow", "CulvertSize", "HydraulicJump", "Jump",
           "Message", "Profile", "Rating", "RatingRow", "Row", "SHAPES", "UNITS", "compute", "culvert", "design",
           "isweep", "jump", "rating", "sweep", "to_dataframe"]

UNITS = ("english", "si")
"""The unit systems: english (ft, ft3/s) and si (m, m3/s)."""

# compute's keywords, in the order of the batch CSV's input columns.
OPTIONS = ("units", "shape", "title", "length", "discharge", "width", "n", "slope", "control", "side")

Message.__doc__ = "A message box the program showed: its title and its text (line breaks as \\n)."
Row.__doc__ = ("One row of the profile table: distance (ft or m), depth (ft or m), specific energy (ft or m), "
               "area (ft2 or m2), velocity (ft/s or m/s), top width (ft or m) and the momentum function F+M "
               "(ft3 or m3), in the case's units.")
AnalysisRow.__doc__ = ("One row of the long-section analysis: distance from the control, station from the "
                       "upstream end, depth, velocity, Froude number (None without a free surface), regime and "
                       "the elevations of the invert, the water surface and the energy line (ft or m).")
Analysis.__doc__ = "The slope class, the profile type (M1 ... A3), the caption and the rows of the analysis."
RatingRow.__doc__ = ("One discharge of a rating curve (ft3/s or m3/s): the normal and critical depths (ft or m) "
                     "and areas (ft2 or m2), the velocity (ft/s or m/s) and Froude number at the normal depth "
                     "(None where the table shows ----), and the title of what the table's Message column "
                     "shows: the message a compute would show for it, or that a conduit cannot carry it below "
                     "its crown.")
HydraulicJump.__doc__ = ("Where the jump stands (station from the upstream end, ft or m), the depths before and "
                         "after it (ft or m), the Froude number before it, the energy it dissipates (ft or m) and "
                         "its approximate length (ft or m).")


# ---------------------------------------------------------------------------------------------
# The commands, with Python's own signatures: inspect.signature shows them, and a missing or
# unknown keyword is Python's own TypeError.

def _compute(*, shape, length, discharge, width, n, slope, control=None, side=None, units="english",
             title=None):
    return _corvane.compute(shape, length, discharge, width, n, slope, control, side, units, title)


_compute.__name__ = _compute.__qualname__ = "compute"


def compute(case=None, /, **options):
    """A profile from the window's choices and boxes, as corvane-cli compute.

    compute(*, shape, length, discharge, width, n, slope, control=None, side=None,
            units="english", title=None) -> Profile, or compute(case) with a dict of those keywords
    (so that ``Pool.map(corvane.compute, cases)`` works).

    shape    the channel type, one of SHAPES: "trapezoidal", "circular", "ushaped", "elongated", "box"
    length   channel length, ft or m
    discharge  discharge, ft3/s or m3/s
    width    bottom width of the trapezoid, the diameter of the pipes, or the box's span; ft or m
    n        Manning's roughness n (no unit)
    slope    invert slope, ft/ft or m/m (0.001 falls 1 in 1000)
    control  depth at the control section, ft or m (None: the program's choice)
    side     trapezoid: side slope, horizontal per unit of vertical (no unit); elongated pipe: side
             height, the straight part of its sides, ft or m; box: its rise, ft or m
    units    "english" (ft, ft3/s) or "si" (m, m3/s), in any case
    title    the channel's name: one line of characters a profile file holds (Windows-1252)

    Each takes a number or a text; None leaves a box empty, as an omitted option does. Raises
    ValueError for an unknown shape or units, a title a profile file cannot hold or a number no box
    holds; the program's messages are in the Profile's messages.
    """
    if case is not None:
        if options:
            raise TypeError("compute() takes a case or keyword arguments, not both")
        if not isinstance(case, _Mapping):
            raise TypeError(f"compute() takes a dict of its keywords as its one positional argument, "
                            f"not {type(case).__name__}")
        options = case
    return _compute(**options)


compute.__signature__ = _inspect.Signature(
    [_inspect.Parameter("case", _inspect.Parameter.POSITIONAL_ONLY, default=None)] +
    list(_inspect.signature(_compute).parameters.values()), return_annotation="Profile")


def open(path):
    """What the window shows after opening a profile file (.flo), as corvane-cli open.

    A path that cannot be opened raises its OSError (FileNotFoundError, IsADirectoryError,
    PermissionError); a file that is not a profile gives the window's message in messages. rows and
    to_dataframe() are the file's own table; analysis is the engine's reading of its depths.
    """
    path = _os.fspath(path)
    info = _os.stat(path)
    if _stat.S_ISDIR(info.st_mode):
        raise IsADirectoryError(_errno.EISDIR, _os.strerror(_errno.EISDIR), path)
    if _stat.S_ISREG(info.st_mode) and info.st_size <= _WHOLE_FILE:
        # Read whole here, for Python's own errors, and kept for pickling.
        with _builtins.open(path, "rb") as file:
            data = file.read(_WHOLE_FILE + 1)
        if len(data) <= _WHOLE_FILE:
            return _corvane.open_bytes(data)
    if not _os.access(path, _os.R_OK):
        raise PermissionError(_errno.EACCES, _os.strerror(_errno.EACCES), path)
    return _corvane.open(path)


# A profile file is a few kilobytes; a larger file (damaged, or not a profile) is left to the
# program's own reader, which stops at its first fault.
_WHOLE_FILE = 1 << 24


def rating(*, shape, width, n, slope, side=None, units="english", start, stop, steps):
    """A rating curve, as corvane-cli rating: each row what compute shows with that discharge.

    shape, width, n, slope, side and units as for compute; start and stop are the first and the
    last discharge (ft3/s or m3/s; --from and --to), steps the number of equal steps between them.
    """
    return _corvane.rating(shape, width, n, slope, side, units, start, stop, steps)


def jump(*, shape, length, discharge, width, n, slope, side=None, units="english", upstream, downstream):
    """Where a hydraulic jump stands, as corvane-cli jump.

    The channel as for compute; upstream is the depth just below a gate at the upstream end and
    downstream the tailwater depth at the downstream end (ft or m).
    """
    return _corvane.jump(shape, length, discharge, width, n, slope, side, units, upstream, downstream)


def _save(self, path):
    """Saves the profile file as the window's Save does, atomically.

    Returns the program's messages ("Saving Error" when there is no profile), none when saved; a
    folder that is missing or cannot be written raises its OSError.
    """
    path = _os.fspath(path)
    folder = _os.path.dirname(_os.path.abspath(path))
    if not _stat.S_ISDIR(_os.stat(folder).st_mode):
        raise NotADirectoryError(_errno.ENOTDIR, _os.strerror(_errno.ENOTDIR), folder)
    if not _os.access(folder, _os.W_OK):
        raise PermissionError(_errno.EACCES, _os.strerror(_errno.EACCES), folder)
    messages = self._save(path)
    for m in messages:
        if m.title == "Save Error":
            raise OSError(m.text.replace("\n", " ").strip() + f": {path!r}")
    return messages


Profile.save = _save


def _equal(self, other):
    if type(self) is not type(other):
        return NotImplemented
    return self.texts == other.texts


for _type in (Profile, Rating, Jump):
    _type.__eq__ = _equal
    _type.__hash__ = None


# ---------------------------------------------------------------------------------------------
# Sweeps.

def _jobs(jobs):
    if jobs is None:
        try:
            return len(_os.sched_getaffinity(0))
        except (AttributeError, OSError):
            return _os.cpu_count() or 1
    if isinstance(jobs, bool):
        raise TypeError("jobs is a whole number")
    return _operator.index(jobs)


def _is_frame(value):
    return type(value).__module__.startswith("pandas") and hasattr(value, "columns") and hasattr(value, "isna")


def _check_cases(cases):
    kind = type(cases)
    if (isinstance(cases, (_Mapping, str, bytes)) or kind.__module__ == "numpy" or
            not hasattr(cases, "__iter__")):
        raise TypeError(f"the cases are a list of dicts or a pandas DataFrame, not {kind.__name__}"
                        + ("; one case is compute(**case)" if isinstance(cases, _Mapping) else ""))


def _frame_columns(frame):
    """The columns of the frame that are compute's options, as lists (None where a value is missing);
    the other columns, an id for instance, are left to the caller."""
    names, columns = [], []
    for name in frame.columns:
        if name not in OPTIONS:
            continue
        column = frame[name]
        if str(column.dtype) == "float32":
            values = list(column.to_numpy())  # numpy.float32 values, typed as their float32 text
        else:
            values = column.tolist()
        missing = column.isna()
        if missing.any():
            values = [None if m else v for v, m in zip(values, missing.tolist())]
        names.append(name)
        columns.append(values)
    if not names and len(frame.columns):
        raise ValueError("no column of the frame is one of compute's options: " + ", ".join(OPTIONS))
    return names, columns


def sweep(cases=None, jobs=None, **arrays):
    """Computes many cases on ``jobs`` C++ threads (default: the number of cores), with the GIL released.

    cases is a sequence of dicts with compute's keyword names as keys, or a pandas DataFrame with
    them as columns (a missing value leaves the box empty; other columns, an id for instance, are
    not read). Returns one Profile per case, in input order, the same for any jobs. A case that
    cannot be computed (an unknown shape or key, a value that is neither a number nor a text) gives
    a Profile with its ``error`` and a message, not an exception. The caller's list is read as it
    was when the sweep began.

    With compute's keywords instead of cases, each an array or a scalar, numpy broadcasts them
    against each other and the result is the frame of to_dataframe, one row per element::

        corvane.sweep(shape="circular", discharge=np.linspace(1, 50, 1000), width=3, n=0.013,
                      slope=0.001, length=500)
    """
    if arrays:
        if cases is not None:
            raise TypeError("sweep() takes cases or keyword arrays, not both")
        return _sweep_arrays(arrays, jobs)
    jobs = _jobs(jobs)
    if _is_frame(cases):
        names, columns = _frame_columns(cases)
        return list(_corvane.sweep_columns(names, columns, len(cases), jobs))
    _check_cases(cases)
    return _corvane.sweep_mappings(cases, jobs)


def _sweep_arrays(arrays, jobs):
    import numpy as np
    import pandas as pd
    for name in arrays:
        if name not in OPTIONS:
            raise TypeError(f"sweep() got an unexpected keyword argument {name!r}")
    given = {name: (value if value is None or isinstance(value, str) else np.asarray(value))
             for name, value in arrays.items()}
    shape = np.broadcast_shapes(*[v.shape for v in given.values() if isinstance(v, np.ndarray)])
    count = int(np.prod(shape))
    columns = {}
    for name, value in given.items():
        if isinstance(value, np.ndarray):
            columns[name] = np.broadcast_to(value, shape).ravel()
        else:
            columns[name] = pd.Series([value] * count, dtype=object)
    return to_dataframe(sweep(pd.DataFrame(columns), jobs))


def isweep(cases, jobs=None, chunk=None):
    """Yields the Profile of each case in input order, computing them ``chunk`` cases at a time
    (default: some thousands) on ``jobs`` threads: memory stays bounded however many cases an
    iterator or a DataFrame gives. The cases are as for sweep."""
    jobs = _jobs(jobs)
    size = _operator.index(chunk) if chunk is not None else min(8192, max(1024, 256 * jobs))
    if size < 1:
        raise ValueError("chunk is at least 1")
    if _is_frame(cases):
        _frame_columns(cases.iloc[:0])
        return (p for start in range(0, len(cases), size) for p in sweep(cases.iloc[start:start + size], jobs))
    _check_cases(cases)
    return _chunks(iter(cases), jobs, size)


def _chunks(cases, jobs, size):
    while True:
        part = list(_itertools.islice(cases, size))
        if not part:
            return
        results = _corvane.sweep_mappings(part, jobs)
        del part
        # Handed over one at a time, so that each is freed as soon as the caller is done with it.
        results.reverse()
        while results:
            yield results.pop()


_WORDS = {"units": UNITS, "shape": SHAPES, "controlLocation": ("upstream", "downstream")}
_TEXTS = ("title", "messages", "error")


def to_dataframe(results, index=None):
    """One row per Profile with the columns of corvane-cli's batch CSV: the inputs (units, shape,
    title and the boxes as numbers), the depths and areas, the control, the number of rows, the
    last row (end...), the titles of the messages and the usage error.

    Numbers are float64 (NaN where the CSV is empty, as for ----), rows int64, units, shape and
    controlLocation categories, title, messages and error strings; ``attrs["units"]`` gives each
    number column's unit. Built column by column from the numbers the profiles hold."""
    import pandas as pd
    if not isinstance(results, (list, tuple)):
        results = list(results)
    columns = _corvane.summary_columns(results)
    data = {}
    for name, values in columns.items():
        if name in _WORDS:
            data[name] = pd.Categorical(values, categories=_WORDS[name])
        elif name in _TEXTS:
            data[name] = pd.array(values, dtype="string")
        else:
            data[name] = values
    frame = pd.DataFrame(data, index=index)
    frame.attrs["units"] = _show.column_units(frame.columns, _show.units_of(columns["units"]),
                                              columns["shape"])
    return frame


Profile.to_dataframe = _show.profile_dataframe
Profile.plot = _show.profile_plot
Profile._repr_html_ = _show.profile_html
Profile.__repr__ = _show.profile_repr
Rating.to_dataframe = _show.rating_dataframe
Rating.plot = _show.rating_plot
Rating._repr_html_ = _show.rating_html
Rating.__repr__ = _show.rating_repr
Jump._repr_html_ = _show.jump_html
Jump.__repr__ = _show.jump_repr


# ---------------------------------------------------------------------------------------------
# The culvert.

CulvertRow.__doc__ = ("One discharge of a culvert table, as corvane-cli culvert's JSON row: the total, culvert and "
                      "road discharges (ft3/s or m3/s), the headwater's elevation and depth, the inlet-, "
                      "outlet-control and full-flow method's depths (ft or m; outlet_control_depth None for a "
                      "barrel supercritical from its inlet), the control, the flow type, the normal (None when "
                      "none) and critical depths, the outlet's depth and velocity (ft/s or m/s), the tailwater's, "
                      "HW/D and whether the full-flow method is outside its range; message is the title of why a "
                      "row was not computed (its numbers None).")
CulvertSize.__doc__ = ("The size a design chose: the diameter, or the span and rise of a box (ft or m); the "
                       "barrels; whether it meets the allowable.")
BarrelPoint.__doc__ = ("A point of the barrel's surface: the station from the inlet, the water depth or (full) the "
                       "pressure head above the invert, the energy head above it (ft or m), and whether the barrel "
                       "is full there.")


def culvert(*, units="english", shape=None, diameter=None, span=None, rise=None, side=None, barrels=None, n=None,
            length=None, inlet_invert=None, outlet_invert=None, inlet=None, ke=None, discharge=None, start=None,
            stop=None, steps=None, tailwater_depth=None, tailwater_elevation=None, tailwater_velocity=None,
            channel_width=None, channel_side=None, channel_n=None, channel_slope=None, credit_exit_velocity=False,
            crest=None, crest_length=None, weir_coefficient=None):
    """A road culvert over a range of discharges, as corvane-cli culvert.

    Each keyword is that option, underscores for its dashes: units ("english": ft, ft3/s; "si": m,
    m3/s), shape ("circular", "box", "elongated"), diameter, span, rise, side (the elongated barrel's
    side height), barrels (1 to 99), n, length, inlet_invert, outlet_invert (elevations), inlet (a
    name of the manual's table, "concrete-square-headwall" ...), ke, discharge (the design
    discharge), start, stop and steps (the range: --from, --to, --steps), the tailwater
    (tailwater_depth, tailwater_elevation, tailwater_velocity, or a downstream channel:
    channel_width, channel_side, channel_n, channel_slope; credit_exit_velocity), the road (crest,
    crest_length, weir_coefficient). Each takes a number or a text, as a box does; None leaves it
    out. Raises ValueError for what corvane-cli refuses as a usage error; the program's messages (a
    refused box, a row not computed) are in messages.

        >>> import corvane
        >>> c = corvane.culvert(diameter=4, n=0.013, length=100, inlet_invert=100.5,
        ...                     outlet_invert=100, discharge=100)
        >>> c.design.control, round(c.design.headwater_elevation, 2)
        ('outlet', 105.7)
    """
    given = dict(locals())
    if not credit_exit_velocity:
        del given["credit_exit_velocity"]
    return _corvane.culvert(**{name: value for name, value in given.items() if value is not None})


def design(*, allowable_elevation=None, allowable_hw_over_rise=None, sizes=None, **crossing):
    """Sizes the culvert as corvane-cli culvert's design mode: the fewest barrels (up to barrels),
    each the smallest of sizes that meets the allowable at the design discharge.

    allowable_elevation or allowable_hw_over_rise (not both); sizes a text ("3,4" or "6x4,8x5"), a
    list of numbers, or of (span, rise) pairs for boxes, ft or m (None: the standard sizes of the
    shape); the other keywords as for culvert(). sizing is the size chosen (meets_allowable False,
    with a message, when none does); the rows are for it.
    """
    unknown = sorted(set(crossing) - set(culvert.__kwdefaults__))
    if unknown:
        raise TypeError(f"design() got an unexpected keyword argument {unknown[0]!r}")
    given = dict(crossing, allowable_elevation=allowable_elevation, allowable_hw_over_rise=allowable_hw_over_rise,
                 sizes=sizes)
    if not given.get("credit_exit_velocity"):
        given.pop("credit_exit_velocity", None)
    return _corvane.design(**{name: value for name, value in given.items() if value is not None})


_CULVERT_WORDS = ("control", "flow_type", "message")


def _culvert_units(g):
    length = "ft" if g["units"] == "english" else "m"
    flow = "ft3/s" if g["units"] == "english" else "m3/s"
    velocity = length + "/s"
    out = {}
    for name in CulvertRow._fields:
        if name.endswith("discharge"):
            out[name] = flow
        elif name.endswith("velocity"):
            out[name] = velocity
        elif name in ("hw_over_rise", "full_flow_outside_range") or name in _CULVERT_WORDS:
            continue
        else:
            out[name] = length
    return out


def _culvert_dataframe(self):
    """The table as a pandas DataFrame, one row per discharge and one column per CulvertRow field
    (float64, NaN where the table shows ----; control, flow_type and message strings;
    full_flow_outside_range boolean), the units of each column in ``attrs["units"]``."""
    import pandas as pd
    rows = self.rows
    data = {}
    for i, name in enumerate(CulvertRow._fields):
        values = [r[i] for r in rows]
        if name in _CULVERT_WORDS:
            data[name] = pd.array(values, dtype="string")
        elif name == "full_flow_outside_range":
            data[name] = pd.array(values, dtype="boolean")
        else:
            data[name] = pd.array([float("nan") if v is None else v for v in values], dtype="float64")
    frame = pd.DataFrame(data, columns=list(CulvertRow._fields))
    frame.attrs["units"] = _culvert_units(self.geometry)
    return frame


def _culvert_plot(self, ax=None, kind="performance", row=None):
    """Draws on matplotlib axes (new ones when ax is None) and returns them.

    kind "performance": the headwater elevation against the total discharge under inlet control,
    outlet control and the one that controls, the road's crest and the design point; "barrel": the
    barrel at a row (an index into rows; the design row when None) with its invert, crown, water
    surface, energy line, headwater pool and tailwater."""
    if kind not in ("performance", "barrel"):
        raise ValueError("kind is 'performance' or 'barrel'")
    ax = _show._new_axes(ax)
    g = self.geometry
    length_unit = "ft" if g["units"] == "english" else "m"
    flow_unit = "ft3/s" if g["units"] == "english" else "m3/s"
    rows = self.rows
    if kind == "performance":
        done = [r for r in rows if r.headwater_elevation is not None]
        q = [r.total_discharge for r in done]
        ax.plot(q, [g["inlet_invert"] + r.inlet_control_depth for r in done], linestyle="--", label="Inlet control")
        ax.plot(q, [float("nan") if r.outlet_control_depth is None else g["inlet_invert"] + r.outlet_control_depth
                    for r in done], linestyle="-.", label="Outlet control")
        ax.plot(q, [r.headwater_elevation for r in done], linewidth=2.5, label="Controlling")
        if g["crest"] is not None:
            ax.axhline(g["crest"], color="saddlebrown", label="Road crest")
        d = self.design
        if d is not None and d.headwater_elevation is not None:
            ax.plot([d.total_discharge], [d.headwater_elevation], "ko", label="Design point")
        ax.set_xlabel(f"Total discharge ({flow_unit})")
        ax.set_ylabel(f"Headwater elevation ({length_unit})")
    else:
        index = self.design_row if row is None else row
        if index is None:
            raise ValueError("no rows to draw")
        r = rows[index]
        length, zi, zo, rise = g["length"], g["inlet_invert"], g["outlet_invert"], g["rise"]
        reach = 0.2 * length

        def invert(x):
            return zi + (zo - zi) * x / length

        points = self.profile(index)
        x = [p.station for p in points]
        ax.plot([-reach, 0, length, length + reach], [zi, zi, zo, zo], color="saddlebrown", label="Invert")
        ax.plot([0, length], [zi + rise, zo + rise], color="0.25", linestyle=(0, (6, 2, 1, 2, 1, 2)), label="Crown")
        if r.headwater_elevation is not None:
            water = "#b8d8f4"
            ax.fill_between([-reach, 0], [zi, zi], [r.headwater_elevation] * 2, color=water)
            ax.plot([-reach, 0], [r.headwater_elevation] * 2, color="tab:blue")
            tailwater = zo + (r.tailwater_depth or 0)
            if tailwater > zo:
                ax.fill_between([length, length + reach], [zo, zo], [tailwater] * 2, color=water)
                ax.plot([length, length + reach], [tailwater] * 2, color="tab:blue")
            ax.fill_between(x, [invert(s) for s in x], [invert(p.station) + min(p.head, rise) for p in points],
                            color=water)
            ax.plot(x, [invert(p.station) + p.head for p in points], color="tab:blue", label="Water surface")
            ax.plot(x, [invert(p.station) + p.energy for p in points], color="tab:red", linestyle="-.",
                    label="Energy line")
        if g["crest"] is not None:
            ax.plot([0, length], [g["crest"]] * 2, color="saddlebrown", linestyle=":", label="Road crest")
        ax.set_title(f"Barrel at {r.total_discharge:g} {flow_unit}: {r.flow_type or r.message}")
        ax.set_xlabel(f"Station from the inlet ({length_unit})")
        ax.set_ylabel(f"Elevation ({length_unit})")
    ax.legend()
    return ax


def _culvert_html(self):
    head = self.report().partition("\n\n")[0]
    table = ""
    if self.rows:
        cells = list(_csv.reader(self.to_csv().splitlines()))
        table = ("<table><tr>" + _show._cells(cells[0], "th") + "</tr>" +
                 "".join(f"<tr>{_show._cells(r)}</tr>" for r in cells[1:]) + "</table>")
    return f"<div><pre>{_html.escape(head)}</pre>{_show._messages(self.messages)}{table}</div>"


def _culvert_repr(self):
    d = self.design
    if d is None or d.headwater_elevation is None:
        return f"<corvane.Culvert {len(self.rows)} rows, {len(self.messages)} messages>"
    return (f"<corvane.Culvert {len(self.rows)} rows, design {d.total_discharge:g}: HW {d.headwater_elevation:.2f}, "
            f"{d.flow_type}, {len(self.messages)} messages>")


Culvert.to_dataframe = _culvert_dataframe
Culvert.table = property(_culvert_dataframe, doc="The table as a pandas DataFrame, as to_dataframe() gives it.")
Culvert.plot = _culvert_plot
Culvert._repr_html_ = _culvert_html
Culvert.__repr__ = _culvert_repr
Culvert.__eq__ = _equal
Culvert.__hash__ = None
