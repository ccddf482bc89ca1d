import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = pathlib.Path(os.environ.get("VOST_EXAMPLES", ROOT / "examples"))
EXAMPLE_NAMES = ["cantilever", "simply-supported-beam", "plate-with-hole"]


@pytest.fixture
def batch():
    path = os.environ.get("VOST_BATCH", str(ROOT / "build" / "tools" / "vost-batch"))
    # The comparisons with vost-batch are the point of these tests: a missing program fails.
    assert os.path.exists(path), f"vost-batch not found: {path}"
    return path


def example(name):
    return str(EXAMPLES / f"{name}.model")
