import os
import pathlib
import re

import pytest

import vost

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


def in_catalog_words(code, language, text):
    """Whether the text ends in the message catalog's text of the code ("ja" or "en") with its
    values filled in; lines before it (what could not be done) are joined by a line break in
    Japanese, a space in English."""
    template = vost._core.message_catalog()[code][0 if language == "ja" else 1].lstrip("\n")
    pattern = "(?:.*[\n ])?" + re.sub(r"\\\{\d\\\}", "(.*)", re.escape(template))
    return re.fullmatch(pattern, text, re.S) is not None
