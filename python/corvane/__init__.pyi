# SPDX-License-Identifier: GPL-3.0-or-later
import os
from typing import Any, Iterable, Iterator, Literal, Mapping, NamedTuple, Optional, Sequence, Union, overload

import pandas
from matplotlib.axes import Axes

__version__: str

Value = Union[str, float, int, None]
PathLike = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]

class Message(NamedTuple):
    title: str
    text: str

class Row(NamedTuple):
    distance: float
    depth: float
    energy: float
    area: float
    velocity: float
    top_width: float
    momentum: float

class AnalysisRow(NamedTuple):
    distance: float
    station: float
    depth: float
    velocity: float
    froude: Optional[float]
    regime: str
    invert: float
    surface: float
    energy_line: float

class Analysis(NamedTuple):
    slope: str
    profile_type: str
    caption: str
    rows: tuple[AnalysisRow, ...]

class RatingRow(NamedTuple):
    discharge: float
    normal_depth: Optional[float]
    normal_area: Optional[float]
    critical_depth: Optional[float]
    critical_area: Optional[float]
    velocity: Optional[float]
    froude: Optional[float]
    message: Optional[str]

class HydraulicJump(NamedTuple):
    station: float
    depth_before: float
    depth_after: float
    froude_before: float
    energy_loss: float
    length: float

SHAPES: tuple[str, ...]
"""The shapes compute takes: "trapezoidal", "circular", "ushaped", "elongated", "box"."""
UNITS: tuple[str, ...]
"""The unit systems: "english" (ft, ft3/s) and "si" (m, m3/s)."""
OPTIONS: tuple[str, ...]
"""compute's keywords, in the order of the batch CSV's input columns."""

Units = Literal["english", "si"]

class CulvertRow(NamedTuple):
    total_discharge: float
    culvert_discharge: Optional[float]
    road_discharge: Optional[float]
    headwater_elevation: Optional[float]
    headwater_depth: Optional[float]
    inlet_control_depth: Optional[float]
    outlet_control_depth: Optional[float]
    full_flow_outlet_control_depth: Optional[float]
    control: Optional[Literal["inlet", "outlet"]]
    flow_type: Optional[str]
    normal_depth: Optional[float]
    critical_depth: Optional[float]
    outlet_depth: Optional[float]
    outlet_velocity: Optional[float]
    tailwater_depth: Optional[float]
    tailwater_velocity: Optional[float]
    hw_over_rise: Optional[float]
    full_flow_outside_range: Optional[bool]
    message: Optional[str]

class CulvertSize(NamedTuple):
    diameter: Optional[float]
    span: Optional[float]
    rise: Optional[float]
    barrels: int
    meets_allowable: bool

class BarrelPoint(NamedTuple):
    station: float
    head: float
    energy: float
    full: bool

class Culvert:
    @property
    def rows(self) -> tuple[CulvertRow, ...]: ...
    @property
    def design(self) -> Optional[CulvertRow]: ...
    @property
    def design_row(self) -> Optional[int]: ...
    @property
    def sizing(self) -> Optional[CulvertSize]: ...
    @property
    def geometry(self) -> dict[str, Any]: ...
    @property
    def texts(self) -> dict[str, Any]: ...
    @property
    def messages(self) -> tuple[Message, ...]: ...
    @property
    def table(self) -> pandas.DataFrame: ...
    def profile(self, row: int) -> tuple[BarrelPoint, ...]: ...
    def to_csv(self) -> str: ...
    def report(self) -> str: ...
    def to_crossing(self) -> str: ...
    def to_dataframe(self) -> pandas.DataFrame: ...
    def plot(self, ax: Optional[Axes] = None, kind: Literal["performance", "barrel"] = "performance",
             row: Optional[int] = None) -> Axes: ...
    def _repr_html_(self) -> str: ...

Size = Union[Value, tuple[Value, Value]]

def culvert(*, units: Optional[str] = "english", shape: Optional[str] = None, diameter: Value = None,
            span: Value = None, rise: Value = None, side: Value = None, barrels: Value = None, n: Value = None,
            length: Value = None, inlet_invert: Value = None, outlet_invert: Value = None, inlet: Optional[str] = None,
            ke: Value = None, discharge: Value = None, start: Value = None, stop: Value = None, steps: Value = None,
            tailwater_depth: Value = None, tailwater_elevation: Value = None, tailwater_velocity: Value = None,
            channel_width: Value = None, channel_side: Value = None, channel_n: Value = None,
            channel_slope: Value = None, credit_exit_velocity: bool = False, crest: Value = None,
            crest_length: Value = None, weir_coefficient: Value = None) -> Culvert: ...
def design(*, allowable_elevation: Value = None, allowable_hw_over_rise: Value = None,
           sizes: Union[str, Sequence[Size], None] = None, units: Optional[str] = "english",
           shape: Optional[str] = None, diameter: Value = None, span: Value = None, rise: Value = None,
           side: Value = None, barrels: Value = None, n: Value = None, length: Value = None,
           inlet_invert: Value = None, outlet_invert: Value = None, inlet: Optional[str] = None, ke: Value = None,
           discharge: Value = None, start: Value = None, stop: Value = None, steps: Value = None,
           tailwater_depth: Value = None, tailwater_elevation: Value = None, tailwater_velocity: Value = None,
           channel_width: Value = None, channel_side: Value = None, channel_n: Value = None,
           channel_slope: Value = None, credit_exit_velocity: bool = False, crest: Value = None,
           crest_length: Value = None, weir_coefficient: Value = None) -> Culvert: ...

class Profile:
    """A computed or opened profile, as the window shows it; numbers in the case's units."""
    @property
    def normal_depth(self) -> Optional[float]:
        """The normal depth (ft or m); None where the window shows ---- or nothing."""
    @property
    def normal_area(self) -> Optional[float]:
        """The flow area at the normal depth (ft2 or m2); None where the window shows ---- or nothing."""
    @property
    def beyond_capacity(self) -> bool:
        """True where the discharge exceeds a conduit's full-flow capacity: it flows full, under pressure, and normal_depth is None."""
    @property
    def full_flow_capacity(self) -> Optional[float]:
        """That capacity (ft3/s or m3/s) where the discharge exceeds it; None otherwise."""
    @property
    def critical_depth(self) -> Optional[float]:
        """The critical depth (ft or m); None without a result."""
    @property
    def critical_area(self) -> Optional[float]:
        """The flow area at the critical depth (ft2 or m2); None without a result."""
    @property
    def control(self) -> Optional[Literal["upstream", "downstream"]]:
        """Where the control lies; None without a result."""
    @property
    def units(self) -> Optional[Units]:
        """english (ft, ft3/s) or si (m, m3/s); None for a case that could not be read."""
    @property
    def shape(self) -> Optional[str]:
        """The shape, one of SHAPES; None when none was chosen."""
    @property
    def title(self) -> Optional[str]:
        """The channel's title, as the report and the profile file show it."""
    @property
    def crown(self) -> Optional[float]:
        """A closed conduit's crown above its invert (ft or m); None for an open channel."""
    @property
    def inputs(self) -> dict[str, Optional[float]]:
        """The number each box reads (length, discharge, width, n, slope, control, side)."""
    @property
    def rows(self) -> tuple[Row, ...]:
        """The table: the engine's values of a compute, the file's own of an opened profile."""
    @property
    def texts(self) -> dict[str, Any]:
        """A new dict of corvane-cli's JSON at each read."""
    @property
    def messages(self) -> tuple[Message, ...]:
        """The messages the window showed."""
    @property
    def analysis(self) -> Optional[Analysis]:
        """The long-section analysis; None without a profile."""
    @property
    def error(self) -> Optional[str]:
        """The usage error of a sweep's case that could not be computed; None otherwise."""
    def to_flo(self) -> Optional[bytes]:
        """The bytes of the profile file the window would save (Windows-1252); None without a profile."""
    def save(self, path: PathLike) -> tuple[Message, ...]:
        """Saves the profile file; returns the program's messages, none when saved; raises OSError."""
    def to_csv(self) -> str: ...
    def to_dataframe(self) -> pandas.DataFrame: ...
    def plot(self, kind: Literal["profile", "long"] = "profile", ax: Optional[Axes] = None) -> Axes: ...
    def _repr_html_(self) -> str: ...
    def __eq__(self, other: object) -> bool: ...

class Rating:
    """A rating curve: discharges in ft3/s or m3/s, depths in ft or m."""
    @property
    def rows(self) -> tuple[RatingRow, ...]: ...
    @property
    def texts(self) -> dict[str, Any]: ...
    @property
    def messages(self) -> tuple[Message, ...]: ...
    @property
    def units(self) -> Optional[Units]: ...
    @property
    def shape(self) -> Optional[str]: ...
    def to_csv(self) -> str: ...
    def to_dataframe(self) -> pandas.DataFrame: ...
    def plot(self, ax: Optional[Axes] = None) -> Axes: ...
    def _repr_html_(self) -> str: ...
    def __eq__(self, other: object) -> bool: ...

class Jump:
    """A hydraulic jump between a gate and the tailwater; depths in ft or m."""
    @property
    def outcome(self) -> Optional[Literal["jump", "swept out", "drowned"]]: ...
    @property
    def jump(self) -> Optional[HydraulicJump]: ...
    @property
    def critical_depth(self) -> Optional[float]: ...
    @property
    def normal_depth(self) -> Optional[float]: ...
    @property
    def units(self) -> Optional[Units]: ...
    @property
    def texts(self) -> dict[str, Any]: ...
    @property
    def messages(self) -> tuple[Message, ...]: ...
    def report(self) -> str: ...
    def _repr_html_(self) -> str: ...
    def __eq__(self, other: object) -> bool: ...

@overload
def compute(*, shape: Optional[str], length: Value, discharge: Value, width: Value, n: Value, slope: Value,
            control: Value = None, side: Value = None, units: Optional[str] = "english",
            title: Optional[str] = None) -> Profile:
    """A profile, as corvane-cli compute.

    shape: one of SHAPES; length: channel length, ft or m; discharge: ft3/s or m3/s; width: bottom
    width of the trapezoid, the pipe's diameter or the box's span, ft or m; n: Manning's n (no unit); slope: invert
    slope, ft/ft or m/m; control: depth at the control, ft or m; side: the trapezoid's side slope
    (horizontal per vertical, no unit) the elongated pipe's side height or the box's rise, ft or m; units: english
    or si, any case; title: one line of Windows-1252 characters.
    """
@overload
def compute(case: Mapping[str, Value], /) -> Profile: ...
def open(path: PathLike) -> Profile:
    """What the window shows after opening a profile file; OSError when the path cannot be read."""
def rating(*, shape: Optional[str], width: Value, n: Value, slope: Value, side: Value = None,
           units: Optional[str] = "english", start: Value, stop: Value, steps: Value) -> Rating:
    """A rating curve from discharge start to stop (ft3/s or m3/s) in steps equal steps."""
def jump(*, shape: Optional[str], length: Value, discharge: Value, width: Value, n: Value, slope: Value,
         side: Value = None, units: Optional[str] = "english", upstream: Value, downstream: Value) -> Jump:
    """Where a jump stands between the depth below a gate (upstream) and the tailwater (downstream), ft or m."""
@overload
def sweep(cases: Union[Iterable[Mapping[str, Value]], pandas.DataFrame], jobs: Optional[int] = None) -> list[Profile]:
    """Many cases on jobs C++ threads, one Profile each in input order."""
@overload
def sweep(cases: None = None, jobs: Optional[int] = None, **arrays: Any) -> pandas.DataFrame:
    """compute's keywords as arrays or scalars, broadcast by numpy: the frame of to_dataframe."""
def isweep(cases: Union[Iterable[Mapping[str, Value]], pandas.DataFrame], jobs: Optional[int] = None,
           chunk: Optional[int] = None) -> Iterator[Profile]:
    """The Profiles of the cases in input order, chunk cases at a time: bounded memory."""
def to_dataframe(results: Iterable[Profile], index: Any = None) -> pandas.DataFrame:
    """One row per Profile with the batch CSV's columns and explicit dtypes; units in attrs["units"]."""
