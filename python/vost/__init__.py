"""VOST: stress-driven topology optimisation of flat plates, from Python.

The compiled core runs the same functions as the desktop program and vost-batch, so the
numbers are the same to the last bit. Refusals raise exceptions carrying the program's
Japanese text: ModelFileError for model files, RefusalError for refused input, Error for
everything else (all subclasses of vost.Error).
"""

from ._core import Error, Model, ModelFileError, Outcome, RefusalError, RunResult

__all__ = ["Error", "Model", "ModelFileError", "Outcome", "RefusalError", "RunResult"]
