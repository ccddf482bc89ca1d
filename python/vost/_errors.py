"""The exceptions of vost, made from the failures of the compiled core.

Every exception is a vost.Error with a stable ``code`` (such as ``"lambda_range"``), the
window's Japanese text as ``text_ja``, the title of the window's message box as ``title``
and an English ``str()``. Refused values are also ValueErrors, files the system refuses
are also the matching OSError (FileNotFoundError, PermissionError, ...) with ``filename``,
and a model file that reads wrongly is a ModelFileError with ``filename``, ``line`` and
``record``.
"""
import builtins
import errno as errnos
import os
from typing import Dict, Optional, Type


class Error(Exception):
    """The base of every vost exception: ``code``, ``text_ja``, ``title``; str() is English."""

    code: str
    text_ja: str
    title: str

    def __init__(self, message: str, code: str = "error", text_ja: str = "", title: str = ""):
        super().__init__(message)
        self.code = code
        self.text_ja = text_ja or message
        self.title = title

    def __reduce__(self):  # type: ignore[override]
        return (type(self), (str(self), self.code, self.text_ja, self.title))


class RefusalError(Error):
    """Refused input, or a command that cannot be done now; the model is unchanged."""


class InvalidValueError(RefusalError, ValueError):
    """A value a setter refuses (also a ValueError); the model is unchanged."""


class ModelFileError(Error):
    """A model file that reads wrongly: ``filename``, and ``line`` and ``record`` (1-based)
    where the reader stopped (None when the fault is not at one place)."""

    filename: Optional[str]
    line: Optional[int]
    record: Optional[int]

    def __init__(self, message: str, code: str = "model_file", text_ja: str = "",
                 title: str = "", filename: Optional[str] = None, line: Optional[int] = None,
                 record: Optional[int] = None):
        super().__init__(message, code, text_ja, title)
        self.filename = filename
        self.line = line
        self.record = record

    def __reduce__(self):  # type: ignore[override]
        return (type(self), (str(self), self.code, self.text_ja, self.title, self.filename,
                             self.line, self.record))


class FileError(Error, OSError):
    """A file the system refused: an OSError with ``errno``, ``strerror`` and ``filename``
    (the one raised is also the matching subclass, such as FileNotFoundError)."""

    def __init__(self, errno: int, strerror: str, filename: Optional[str] = None,
                 code: str = "os_error", text_ja: str = "", title: str = ""):
        OSError.__init__(self, errno, strerror, filename)
        self.code = code
        self.text_ja = text_ja or strerror
        self.title = title

    def __str__(self) -> str:
        return OSError.__str__(self)

    def __reduce__(self):  # type: ignore[override]
        return (_file_error, (self.errno, self.strerror, self.filename, self.code,
                              self.text_ja, self.title))


_FILE_ERRORS: Dict[Type[OSError], Type[FileError]] = {}


def _file_error_class(error: int) -> Type[FileError]:
    """FileError joined with the OSError subclass Python picks for the errno."""
    builtin = type(builtins.OSError(error, ""))
    if builtin is builtins.OSError:
        return FileError
    if builtin not in _FILE_ERRORS:
        _FILE_ERRORS[builtin] = type(builtin.__name__, (FileError, builtin),
                                     {"__module__": "vost", "__doc__": FileError.__doc__})
    return _FILE_ERRORS[builtin]


def _file_error(error: int, strerror: str, filename: Optional[str], code: str, text_ja: str,
                title: str) -> FileError:
    return _file_error_class(error)(error, strerror, filename, code, text_ja, title)


def from_core(kind: str, code: str, title: str, text_ja: str, filename: Optional[str],
              error: int, text_en: str, record: Optional[int] = None,
              line: Optional[int] = None) -> Error:
    """The exception for a failure of the compiled core, with the code and the Japanese and
    English texts of its message catalog."""
    if kind == "system":
        return _file_error(error, os.strerror(error) if error else "I/O error", filename,
                           "os_" + (errnos.errorcode.get(error, "error").lower()), text_ja,
                           title)
    english = text_en
    if kind == "model_file":
        if filename:
            english = f"{filename}: {english}"
        return ModelFileError(english, code, text_ja, title, filename, line, record)
    if kind == "value":
        return InvalidValueError(english, code, text_ja, title)
    return RefusalError(english, code, text_ja, title)
