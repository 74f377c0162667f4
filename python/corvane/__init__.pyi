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

class Profile:
    @property
    def normal_depth(self) -> Optional[float]: ...
    @property
    def normal_area(self) -> Optional[float]: ...
    @property
    def beyond_capacity(self) -> bool: ...
    @property
    def full_flow_capacity(self) -> Optional[float]: ...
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
