"""What a notebook user meets: the example notebook runs, the model draws itself, the
stubs check the example study under mypy --strict."""
import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

import vost
from conftest import EXAMPLES, ROOT, example

PACKAGE = pathlib.Path(vost.__file__).resolve().parents[1]


def test_the_example_notebook_runs(tmp_path):
    env = dict(os.environ, PYTHONPATH=str(PACKAGE), VOST_EXAMPLES=str(EXAMPLES),
               PYDEVD_DISABLE_FILE_VALIDATION="1", JUPYTER_PLATFORM_DIRS="1")
    subprocess.run(["jupyter-nbconvert", "--to", "notebook", "--execute", "--output-dir",
                    str(tmp_path), str(EXAMPLES / "study.ipynb")],
                   check=True, capture_output=True, text=True, env=env, timeout=300)
    import nbformat

    executed = nbformat.read(str(tmp_path / "study.ipynb"), as_version=4)
    outputs = [o for cell in executed.cells if cell.cell_type == "code" for o in cell.outputs]
    assert not [o for o in outputs if o.output_type == "error"]
    assert sum("image/png" in o.get("data", {}) for o in outputs) >= 3


def test_the_example_study_passes_mypy_strict(tmp_path):
    done = subprocess.run(["mypy", "--strict", "--cache-dir", str(tmp_path),
                           str(ROOT / "examples" / "study.py")],
                          capture_output=True, text=True, env=dict(os.environ,
                                                                   MYPYPATH=str(PACKAGE)))
    assert done.returncode == 0, done.stdout


def test_a_model_shows_as_its_map_and_plots_with_the_origin_at_the_bottom():
    import matplotlib

    matplotlib.use("Agg")
    m = vost.Model.read(example("cantilever"))
    m.analyse()
    png = m._repr_png_()
    assert png.startswith(b"\x89PNG")
    ax = m.plot()
    image = ax.get_images()[0]
    x0, y0 = m.domain[0], m.domain[1]
    assert image.origin == "lower"
    assert list(image.get_extent()) == [x0, x0 + m.col_count * m.element_size,
                                  y0, y0 + m.row_count * m.element_size]
    shown = image.get_array()
    assert np.ma.count_masked(shown) == np.count_nonzero(m.cell_state <= 0)
    assert "MPa" in ax.figure.axes[-1].get_ylabel()
    assert vost.Model()._repr_png_() is None
