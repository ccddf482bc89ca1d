from ._core import Outcome as Outcome, RunResult as RunResult
from ._errors import (Error as Error, FileError as FileError,
                      InvalidValueError as InvalidValueError, ModelFileError as ModelFileError,
                      RefusalError as RefusalError)
from ._model import Model as Model

__all__ = ["Error", "FileError", "InvalidValueError", "Model", "ModelFileError", "Outcome",
           "RefusalError", "RunResult"]
