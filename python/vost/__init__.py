"""VOST: stress-driven topology optimisation of flat plates, from Python.

The compiled core runs the same functions as the desktop program and vost-batch, so the
numbers are the same to the last bit. Every exception is a vost.Error with a stable
``code``, the window's Japanese text as ``text_ja`` and an English str(): RefusalError for
refused input (InvalidValueError, also a ValueError, for a refused value), ModelFileError
for a model file that reads wrongly, and FileError, also the matching OSError, for a file
the system refuses.
"""

from ._core import Outcome, RunResult
from ._errors import Error, FileError, InvalidValueError, ModelFileError, RefusalError
from ._model import Model

for _kind in (Outcome, RunResult, Error, FileError, InvalidValueError, ModelFileError,
              RefusalError, Model):
    _kind.__module__ = "vost"
del _kind

__all__ = ["Error", "FileError", "InvalidValueError", "Model", "ModelFileError", "Outcome",
           "RefusalError", "RunResult"]
