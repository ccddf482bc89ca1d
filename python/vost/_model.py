"""vost.Model: the compiled model with Python's signatures, docstrings, pickling and the
pictures a notebook shows."""
import os
import tempfile
from typing import Any, Optional, Tuple, Union

import numpy as np

from . import _core

PathLike = Union[str, "os.PathLike[str]"]

_CELL_STATES = ("design", "non_design", "empty", "removed")


def _whole(value: Any, name: str) -> Any:
    """A count given as a bool is a mistake, not 0 or 1 steps."""
    if isinstance(value, bool):
        raise TypeError(f"{name} is a whole number, not {value!r}")
    return value


def _unpickle(cls: type, state: bytes) -> "Model":
    m = cls()
    m._unpickle(state)
    return m


class Model(_core.Model):
    """A plate model: design domain, cells, supports, loads, material and optimisation
    parameters, with the results of its last analysis. Lengths are in mm, forces in N,
    stresses and Young's modulus in MPa.

    Cells are indexed [row, col] from 0, row 0 at the bottom (smallest y) and col 0 at the
    left (smallest x): show a cell array with ``origin="lower"``, as plot() does. Every
    method holds the model's lock, so calls from several threads run one after the other.
    """

    def __init__(self) -> None:
        """An empty model with the start values of the window."""
        super().__init__()

    # ---- files --------------------------------------------------------------------------

    @classmethod
    def read(cls, path: PathLike) -> "Model":
        """Reads a model file. A file that cannot be opened raises the matching OSError
        (FileNotFoundError, PermissionError, ...); one that reads wrongly raises
        vost.ModelFileError with the file name, line and record. Potentials are not stored
        in the file: analyse() before stepping."""
        m = cls()
        m._read_into(path)
        return m

    def save(self, path: PathLike) -> None:
        """Writes the model file as the window saves it, by a temporary file renamed over the
        old one (a symbolic link stays a link); a failed write raises OSError and keeps the
        old file."""
        super().save(path)

    def copy(self) -> "Model":
        """An independent copy with the results, potentials and step count (without the
        history file)."""
        m = type(self)()
        self._copy_into(m)
        return m

    def __copy__(self) -> "Model":
        return self.copy()

    def __deepcopy__(self, memo: Any) -> "Model":
        return self.copy()

    def __reduce__(self) -> Tuple[Any, Tuple[type, bytes]]:
        # The stored model, potentials, results and step count: the unpickled model analyses
        # and steps bit for bit as this one would.
        return (_unpickle, (type(self), self._pickle()))

    # ---- analysis and steps -------------------------------------------------------------

    def analyse(self) -> "_core.Outcome":
        """What the FEA command does: the analysis, then step counter 0 and every potential
        10. An analysis that cannot be done is no exception: the outcome says why."""
        return super().analyse()

    def step(self) -> "_core.Outcome":
        """One optimisation step, as the window's. Raises vost.RefusalError
        (code "step.analysis_first") before an analysis."""
        return super().step()

    def run(self, *, steps: Optional[int] = None,
            until_stable: Optional[int] = None) -> "_core.RunResult":
        """Steps as vost-batch --steps N --until-stable K runs them: at most `steps` (as many
        as the step counter allows when only until_stable is given), ending once
        `until_stable` steps in a row switched no cell. Needs an analysis first."""
        return super().run(steps=_whole(steps, "steps"),
                           until_stable=_whole(until_stable, "until_stable"))

    def record_history(self, path: PathLike) -> None:
        """What Record history starts, on a file of any name: the header, the line of the
        present step, then one line a step. Needs an analysis first."""
        super().record_history(path)

    def stop_history(self) -> None:
        """Closes the history file."""
        super().stop_history()

    # ---- pictures and exports -----------------------------------------------------------

    def write_image(self, path: PathLike, *, map: str = "stress",
                    colorbar: Optional[PathLike] = None) -> None:
        """The stress or potential map on the window's first canvas, as PNG, or as SVG with
        its colour scale when the name ends in .svg; `colorbar` names a PNG for the scale."""
        super().write_image(path, map=map, colorbar=colorbar)

    def write_vtu(self, path: PathLike) -> None:
        """The analysed structure as a VTK unstructured grid (.vtu): cells with state, stress
        (MPa) and potential, points with displacement (mm), fixity and load (N)."""
        super().write_vtu(path)

    def write_dxf(self, path: PathLike) -> None:
        """The material outline as closed polylines in a DXF drawing (mm)."""
        super().write_dxf(path)

    def write_svg_outline(self, path: PathLike) -> None:
        """The material outline as an SVG picture sized in millimetres."""
        super().write_svg_outline(path)

    def stress_map(self, map: str = "stress") -> "np.ndarray[Any, np.dtype[np.float64]]":
        """A C-contiguous copy of the cell stresses (MPa) or potentials, NaN where there is
        no value: cells without material for the stresses (and every cell before an
        analysis), cells outside the domain for the potentials."""
        state = self.cell_state
        if map == "stress":
            if not self.has_results:
                return np.full(state.shape, np.nan)
            return np.where(state > 0, self.cell_stress, np.nan)
        if map == "potential":
            return np.where(state == -3, np.nan, self.cell_potential)
        raise ValueError(f"map is 'stress' or 'potential', not {map!r}")

    def plot(self, ax: Any = None, map: str = "stress") -> Any:
        """Draws the map with matplotlib on `ax` (a new figure's axes when None) and returns
        the axes: origin at the bottom, extent in mm, cells without a value left blank,
        a colour bar in MPa for the stresses."""
        import matplotlib.pyplot as plt

        data = np.ma.masked_invalid(self.stress_map(map))
        if ax is None:
            _, ax = plt.subplots()
        x0, y0 = self.domain[0], self.domain[1]
        size = self.element_size
        extent = (x0, x0 + self.col_count * size, y0, y0 + self.row_count * size)
        image = ax.imshow(data, origin="lower", extent=extent, interpolation="nearest",
                          cmap="jet")
        label = "von Mises stress (MPa)" if map == "stress" else "potential"
        ax.figure.colorbar(image, ax=ax, label=label)
        ax.set_xlabel("x (mm)")
        ax.set_ylabel("y (mm)")
        ax.set_aspect("equal")
        return ax

    def _repr_png_(self) -> Optional[bytes]:
        """The stress map as PNG, for Jupyter."""
        if not self.domain_defined:
            return None
        with tempfile.TemporaryDirectory(prefix="vost-") as folder:
            path = os.path.join(folder, "map.png")
            self.write_image(path)
            with open(path, "rb") as file:
                return file.read()

    def __repr__(self) -> str:
        if not self.domain_defined:
            return "<vost.Model without a domain>"
        material = int(np.count_nonzero(self.cell_state > 0))
        analysed = "analysed" if self.has_results else "not analysed"
        return (f"<vost.Model {self.col_count}×{self.row_count} cells, {material} material, "
                f"{analysed}, step {self.step_count}>")

    # ---- building a model, as the dialogs and canvas clicks do --------------------------

    def set_view(self, width: float, element_size: float) -> None:
        """Width and Mesh Density: the shown width and the cell size (mm)."""
        super().set_view(width, element_size)

    def setup_domain(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Setup Design Domain: two opposite corners (mm), snapped to the grid. The new
        mesh has no results."""
        super().setup_domain(x1, y1, x2, y2)

    def add_design(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Add Design Structural Elements: the cells from the one holding (x1, y1) to the one
        holding (x2, y2) (mm)."""
        super().add_design(x1, y1, x2, y2)

    def add_non_design(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Add Non-Design Structural Elements over the rectangle of cells (mm)."""
        super().add_non_design(x1, y1, x2, y2)

    def remove_elements(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Delete Structural Elements: the rectangle of cells becomes empty (mm)."""
        super().remove_elements(x1, y1, x2, y2)

    def delete_domain(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Delete Design Domain: the rectangle of cells leaves the domain for good (mm)."""
        super().delete_domain(x1, y1, x2, y2)

    def set_cells(self, mask: Any, state: str = "design") -> None:
        """Gives every cell where the boolean array `mask` (shape (rows, cols), row 0 at the
        bottom) is true the state "design", "non_design", "empty" or "removed" (outside the
        domain for good), as the cell tools do, in one edit."""
        if state not in _CELL_STATES:
            raise ValueError(f"state is one of {', '.join(_CELL_STATES)}, not {state!r}")
        cells = np.asarray(mask)
        if cells.dtype != np.bool_:
            raise TypeError(f"mask is a boolean array, not {cells.dtype}")
        if cells.shape != (self.row_count, self.col_count):
            raise ValueError(f"mask has the shape {cells.shape}, the cells "
                             f"{(self.row_count, self.col_count)}")
        rows, cols = np.nonzero(cells)
        self._edit_cells(state, (rows + 1).astype(np.intc), (cols + 1).astype(np.intc))

    def cell_centre(self, row: int, col: int) -> Tuple[float, float]:
        """The centre (x, y) of cell (row, col), 1-based as the window counts (mm)."""
        x0, y0 = self.domain[0], self.domain[1]
        size = self.element_size
        return (x0 + (col - 0.5) * size, y0 + (row - 0.5) * size)

    def fix(self, x: float, y: float, directions: str = "xy") -> None:
        """Freedom Conditions on the node nearest to (x, y) (mm): "x", "y", "xy" or "free"."""
        super().fix(x, y, directions)

    def load(self, x: float, y: float, fx: float, fy: float) -> None:
        """Applied Load: the force (fx, fy) in N on the node nearest to (x, y) (mm)."""
        super().load(x, y, fx, fy)

    def set_material(self, *, young_modulus: Optional[float] = None,
                     thickness: Optional[float] = None,
                     poisson_ratio: Optional[float] = None) -> None:
        """Design Property: Young's modulus (MPa, positive), thickness (mm, positive),
        Poisson's ratio (between -1 and 1); the values not given stay. A refused value raises
        vost.InvalidValueError (a ValueError) with its code, and nothing changes."""
        super().set_material(young_modulus=young_modulus, thickness=thickness,
                             poisson_ratio=poisson_ratio)

    def set_parameters(self, *, target: Optional[float] = None,
                       epsilon: Optional[int] = None,
                       lambda_: Optional[float] = None) -> None:
        """Optimization Parameter: target von Mises stress (MPa, positive), threshold
        Epsilon (a whole number) and forget coefficient Lambda (0 < Lambda <= 1); the values
        not given stay. A refused value raises vost.InvalidValueError with its code, and
        nothing changes."""
        super().set_parameters(target=target, epsilon=_whole(epsilon, "epsilon"),
                               lambda_=lambda_)
