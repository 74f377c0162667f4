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
import errno as _errno
import inspect as _inspect
import itertools as _itertools
import operator as _operator
import os as _os
import stat as _stat
from collections.abc import Mapping as _Mapping

from . import _corvane
from ._corvane import (SHAPES, Analysis, AnalysisRow, HydraulicJump, Jump, Message, Profile, Rating, RatingRow,
                       Row)
from . import _show

__version__ = _corvane.__version__
# open stays out of the star import: it would hide the builtin open.
__all__ = ["Analysis", "AnalysisRow", "HydraulicJump", "Jump", "Message", "Profile", "Rating", "RatingRow", "Row",
           "SHAPES", "UNITS", "compute", "isweep", "jump", "rating", "sweep", "to_dataframe"]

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
