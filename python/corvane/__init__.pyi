# SPDX-License-Identifier: GPL-3.0-or-later
import os
from typing import Any, Iterable, Literal, Mapping, NamedTuple, Optional, Sequence, Union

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
    rows: list[AnalysisRow]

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

class Profile:
    @property
    def normal_depth(self) -> Optional[float]: ...
    @property
    def normal_area(self) -> Optional[float]: ...
    @property
    def critical_depth(self) -> Optional[float]: ...
    @property
    def critical_area(self) -> Optional[float]: ...
    @property
    def control(self) -> Optional[Literal["upstream", "downstream"]]: ...
    @property
    def rows(self) -> list[Row]: ...
    @property
    def texts(self) -> dict[str, Any]: ...
    @property
    def messages(self) -> list[Message]: ...
    @property
    def analysis(self) -> Optional[Analysis]: ...
    @property
    def error(self) -> Optional[str]: ...
    def to_flo(self) -> Optional[str]: ...
    def save(self, path: PathLike) -> list[Message]: ...
    def to_csv(self) -> str: ...
    def to_dataframe(self) -> pandas.DataFrame: ...
    def plot(self, ax: Optional[Axes] = None, kind: Literal["profile", "long"] = "profile") -> Axes: ...
    def _repr_html_(self) -> str: ...

class Rating:
    @property
    def rows(self) -> list[RatingRow]: ...
    @property
    def texts(self) -> dict[str, Any]: ...
    @property
    def messages(self) -> list[Message]: ...
    def to_csv(self) -> str: ...
    def to_dataframe(self) -> pandas.DataFrame: ...
    def plot(self, ax: Optional[Axes] = None) -> Axes: ...

class Jump:
    @property
    def outcome(self) -> Optional[Literal["jump", "swept out", "drowned"]]: ...
    @property
    def jump(self) -> Optional[HydraulicJump]: ...
    @property
    def critical_depth(self) -> Optional[float]: ...
    @property
    def normal_depth(self) -> Optional[float]: ...
    @property
    def texts(self) -> dict[str, Any]: ...
    @property
    def messages(self) -> list[Message]: ...
    def report(self) -> str: ...

class Culvert:
    @property
    def rows(self) -> list[CulvertRow]: ...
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
    def messages(self) -> list[Message]: ...
    @property
    def table(self) -> pandas.DataFrame: ...
    def profile(self, row: int) -> list[BarrelPoint]: ...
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
def compute(*, shape: Optional[str], length: Value, discharge: Value, width: Value, n: Value, slope: Value,
            control: Value = None, side: Value = None, units: Optional[str] = "english",
            title: Optional[str] = None) -> Profile: ...
def open(path: PathLike) -> Profile: ...
def rating(*, shape: Optional[str], width: Value, n: Value, slope: Value, side: Value = None,
           units: Optional[str] = "english", start: Value, stop: Value, steps: Value) -> Rating: ...
def jump(*, shape: Optional[str], length: Value, discharge: Value, width: Value, n: Value, slope: Value,
         side: Value = None, units: Optional[str] = "english", upstream: Value, downstream: Value) -> Jump: ...
def sweep(cases: Union[Iterable[Mapping[str, Value]], pandas.DataFrame], jobs: Optional[int] = None) -> list[Profile]: ...
def to_dataframe(results: Sequence[Profile], index: Any = None) -> pandas.DataFrame: ...
