# SPDX-License-Identifier: GPL-3.0-or-later
"""What a notebook shows of a result: its frames with units, its plots and its HTML."""

import html as _html

# Each quantity's unit in English and SI units.
_LENGTH, _AREA = ("ft", "m"), ("ft2", "m2")
_UNIT_OF = {
    "length": _LENGTH, "discharge": ("ft3/s", "m3/s"), "width": _LENGTH, "n": ("", ""), "slope": ("ft/ft", "m/m"),
    "control": _LENGTH, "normalDepth": _LENGTH, "normalArea": _AREA, "criticalDepth": _LENGTH,
    "criticalArea": _AREA, "endDistance": _LENGTH, "endDepth": _LENGTH, "endEnergy": _LENGTH, "endArea": _AREA,
    "endVelocity": ("ft/s", "m/s"), "endTop": _LENGTH, "endFM": ("ft3", "m3"),
    # a profile's table, its analysis and a rating curve
    "distance": _LENGTH, "depth": _LENGTH, "energy": _LENGTH, "area": _AREA, "velocity": ("ft/s", "m/s"),
    "top_width": _LENGTH, "momentum": ("ft3", "m3"), "station": _LENGTH, "froude": ("", ""),
    "invert": _LENGTH, "surface": _LENGTH, "energy_line": _LENGTH, "normal_depth": _LENGTH,
    "normal_area": _AREA, "critical_depth": _LENGTH, "critical_area": _AREA,
}
_HEADINGS = {"distance": "Distance", "depth": "Depth", "energy": "Energy", "area": "Area",
             "velocity": "Velocity", "top_width": "Top Width", "momentum": "F+M"}


def units_of(words):
    """The one unit system of these results, None when they mix or hold none."""
    systems = {w for w in words if w}
    return systems.pop() if len(systems) == 1 else None


def unit(name, system, shape=None):
    """The unit of a column in a unit system ("english" or "si"); both joined by " or " without one."""
    if name == "side":
        pair = ("", "") if shape == "trapezoidal" else _LENGTH if shape == "elongated" else None
        if pair is None:
            return "" if system is None else "(trapezoid: no unit; elongated: " + _LENGTH[system == "si"] + ")"
    else:
        pair = _UNIT_OF.get(name)
        if pair is None:
            return None
    if system is None:
        return pair[0] if pair[0] == pair[1] else f"{pair[0]} or {pair[1]}"
    return pair[system == "si"]


def column_units(columns, system, shapes=()):
    shapes = {s for s in shapes if s}
    shape = shapes.pop() if len(shapes) == 1 else None
    out = {}
    for name in columns:
        u = unit(name, system, shape)
        if u is not None:
            out[name] = u
    return out


def _typed_frame(rows, fields, system, shape=None):
    """A frame of named tuples with float64 columns (NaN for None) and string columns for words."""
    import pandas as pd
    data = {}
    for i, name in enumerate(fields):
        values = [r[i] for r in rows]
        if name in ("regime", "message"):
            data[name] = pd.array(values, dtype="string")
        else:
            data[name] = pd.array([float("nan") if v is None else v for v in values], dtype="float64")
    frame = pd.DataFrame(data, columns=list(fields))
    frame.attrs["units"] = column_units(fields, system, [shape])
    return frame


def profile_dataframe(self):
    """The table as a pandas DataFrame, one float64 column per Row field, with the analysis's
    station, Froude number, regime and elevations beside it when there is a profile; the units of
    each column in ``attrs["units"]``. An opened file's table is the file's own values."""
    from . import Row
    rows = self.rows
    fields = list(Row._fields)
    analysis = self.analysis
    extra = ("station", "froude", "regime", "invert", "surface", "energy_line")
    if analysis is not None and len(analysis.rows) == len(rows):
        rows = [tuple(r) + tuple(getattr(a, name) for name in extra) for r, a in zip(rows, analysis.rows)]
        fields += extra
    elif not rows:
        fields += extra
    return _typed_frame(rows, fields, self.units, self.shape)


def rating_dataframe(self):
    """The rating table as a pandas DataFrame, one column per RatingRow field (float64, NaN where the
    table shows ----; message a string), the units of each column in ``attrs["units"]``."""
    from . import RatingRow
    return _typed_frame(self.rows, RatingRow._fields, self.units, self.shape)


def _new_axes(ax):
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt
    return plt.subplots()[1]


def _labelled(name, system, caption):
    u = unit(name, system)
    return f"{caption} ({u})" if u else caption


def _say_empty(ax, self):
    why = "; ".join(m.title for m in self.messages) or "nothing computed"
    ax.text(0.5, 0.5, f"No profile: {why}", ha="center", va="center", transform=ax.transAxes)
    ax.set_xticks([])
    ax.set_yticks([])


_KINDS = ("profile", "long")


def profile_plot(self, kind="profile", ax=None):
    """Draws the profile on matplotlib axes (new ones when ax is None) and returns them.

    kind "profile": depth and specific energy against the distance on the left axis, area, velocity
    and top width each on an axis of its own unit at the right; "long": the long section, the
    invert, water surface and energy line against the station, with the critical and normal depth
    lines and a pipe's crown. A profile that was not computed says so on the axes."""
    if kind is not None and not isinstance(kind, str) and ax is None:
        kind, ax = "profile", kind  # plot(ax) as before
    if kind not in _KINDS:
        raise ValueError(f"kind is one of {', '.join(repr(k) for k in _KINDS)}, not {kind!r}")
    ax = _new_axes(ax)
    title = self.title or ""
    ax.set_title(title, wrap=True)
    system = self.units
    rows = self.rows
    if not rows:
        _say_empty(ax, self)
        return ax
    if kind == "profile":
        distance = [r.distance for r in rows]
        ax.plot(distance, [r.depth for r in rows], marker=".", label="Depth")
        ax.plot(distance, [r.energy for r in rows], marker=".", label="Energy")
        ax.set_xlabel(_labelled("distance", system, "Distance"))
        ax.set_ylabel(_labelled("depth", system, "Depth, energy"))
        handles = list(ax.lines)
        for i, (field, caption, colour) in enumerate((("area", "Area", "tab:green"),
                                                      ("velocity", "Velocity", "tab:red"),
                                                      ("top_width", "Top Width", "tab:purple"))):
            other = ax.twinx()
            other.spines["right"].set_position(("axes", 1 + 0.15 * i))
            handles += other.plot(distance, [getattr(r, field) for r in rows], marker=".", color=colour,
                                  label=caption)
            other.set_ylabel(_labelled(field, system, caption), color=colour)
        ax.legend(handles=handles, labels=[h.get_label() for h in handles])
    else:
        analysis = self.analysis
        arows = analysis.rows
        station = [r.station for r in arows]
        ax.plot(station, [r.invert for r in arows], color="saddlebrown", label="Invert")
        ax.plot(station, [r.surface for r in arows], color="tab:blue", label="Water surface")
        ax.plot(station, [r.energy_line for r in arows], color="tab:red", linestyle="--", label="Energy line")
        if self.critical_depth is not None:
            ax.plot(station, [r.invert + self.critical_depth for r in arows], color="tab:orange", linestyle=":",
                    label="Critical depth")
        if self.normal_depth is not None:
            ax.plot(station, [r.invert + self.normal_depth for r in arows], color="tab:green", linestyle=":",
                    label="Normal depth")
        if self.crown is not None:
            ax.plot(station, [r.invert + self.crown for r in arows], color="dimgray", label="Crown")
        ax.set_xlabel(_labelled("station", system, "Station"))
        ax.set_ylabel(_labelled("invert", system, "Elevation"))
        ax.set_title(f"{title}\n{analysis.caption}", wrap=True)
        ax.legend()
    return ax


def rating_plot(self, ax=None):
    """The normal and critical depths against the discharge on matplotlib axes; returns them."""
    ax = _new_axes(ax)
    q = [r.discharge for r in self.rows]
    nan = float("nan")
    ax.plot(q, [nan if r.normal_depth is None else r.normal_depth for r in self.rows], marker=".",
            label="Normal depth")
    ax.plot(q, [nan if r.critical_depth is None else r.critical_depth for r in self.rows], marker=".",
            label="Critical depth")
    ax.set_xlabel(_labelled("discharge", self.units, "Discharge"))
    ax.set_ylabel(_labelled("depth", self.units, "Depth"))
    ax.legend()
    return ax


# ---------------------------------------------------------------------------------------------
# HTML: a notebook's view, the texts escaped, every number with its unit.

def _cells(values, tag="td"):
    return "".join(f"<{tag}>{_html.escape(str(v))}</{tag}>" for v in values)


def _pairs(items, system, shape=None):
    out = []
    for key, value in items:
        u = unit(key, system, shape)
        shown = f"{value} {u}" if value and u else value
        out.append(f"<tr><th>{_html.escape(key)}</th><td>{_html.escape(str(shown))}</td></tr>")
    return "".join(out)


def _messages(messages):
    return "".join(f"<p><b>{_html.escape(m.title)}</b>: {_html.escape(m.text)}</p>" for m in messages)


def _heading(texts, system):
    units = {"english": "English units: ft, ft3/s", "si": "SI units: m, m3/s"}.get(system, "")
    # A long title wraps, even within a word, instead of widening the view.
    return (f"<div style='max-width:48em;overflow-wrap:anywhere'><b>{_html.escape(texts.get('title', ''))}</b>"
            f" ({_html.escape(units)})</div>")


_RESULT_NAMES = {"normalDepth": "normalDepth", "normalArea": "normalArea", "criticalDepth": "criticalDepth",
                 "criticalArea": "criticalArea"}


def profile_html(self):
    t = self.texts
    if "error" in t:
        return f"<p><b>corvane</b>: {_html.escape(t['error'])}</p>"
    system = self.units
    inputs = _pairs(t["inputs"].items(), system, self.shape)
    results = _pairs(t["results"].items(), system)
    table = ""
    if t["rows"]:
        heading = _cells([f"{_HEADINGS[f]} ({unit(f, system)})" for f in _HEADINGS], "th")
        table = "<table><tr>" + heading + "</tr>" + "".join(f"<tr>{_cells(r)}</tr>" for r in t["rows"]) + "</table>"
    caption = ""
    if t.get("analysis"):
        caption = f"<p>{_html.escape(self.analysis.caption)}</p>"
    return (f"<div>{_heading(t, system)}"
            f"<table><tr><td><table>{inputs}</table></td><td><table>{results}</table></td></tr></table>"
            f"{caption}{_messages(self.messages)}{table}</div>")


def rating_html(self):
    t = self.texts
    system = self.units
    from . import RatingRow
    fields = RatingRow._fields
    heading = _cells([f"{f} ({unit(f, system)})" if unit(f, system) else f for f in fields], "th")
    body = "".join("<tr>" + _cells("----" if v is None else (f"{v:.2f}" if isinstance(v, float) else v)
                                   for v in r) + "</tr>" for r in self.rows)
    return f"<div>{_heading(t, system)}{_messages(self.messages)}<table><tr>{heading}</tr>{body}</table></div>"


def jump_html(self):
    t = self.texts
    system = self.units
    parts = [f"<p>{_html.escape(str(self.outcome or 'no jump computed'))}</p>"]
    if self.jump is not None:
        names = {"station": "station", "depth_before": "depth", "depth_after": "depth", "froude_before": "froude",
                 "energy_loss": "depth", "length": "distance"}
        rows = "".join(f"<tr><th>{_html.escape(k)}</th><td>{v:.2f} {unit(names[k], system) or ''}</td></tr>"
                       for k, v in self.jump._asdict().items())
        parts.append(f"<table>{rows}</table>")
    return f"<div>{_heading(t, system)}{''.join(parts)}{_messages(self.messages)}</div>"


def profile_repr(self):
    if self.error is not None:
        return f"<corvane.Profile error={self.error!r}>"
    return (f"<corvane.Profile {self.title!r}: {len(self.rows)} rows, control {self.control}, "
            f"{len(self.messages)} messages>")


def rating_repr(self):
    return f"<corvane.Rating {len(self.rows)} rows, {len(self.messages)} messages>"


def jump_repr(self):
    return f"<corvane.Jump {self.outcome}, {len(self.messages)} messages>"
