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
import re
from typing import Dict, Optional, Tuple, Type

# Japanese text (a part of it that names the message) -> code and English text. The
# values a text names (a record, a file) are added to the English text as the Japanese
# one shows them.
_MESSAGES = [
    ("設計領域をはじめに入力してください", "domain_first", "Set up the design domain first."),
    ("選ばれた要素は設計領域にありません", "cell_outside_domain",
     "The chosen cell is not in the design domain."),
    ("選ばれた節点は設計領域にありません", "node_outside_domain",
     "The chosen node is not in the design domain."),
    ("表示領域の幅が正しくありません", "width_range",
     "The shown width is not valid: give a number above 0 in mm."),
    ("要素サイズが正しくありません", "element_size_range",
     "The element size is not valid: give a number above 0 in mm."),
    ("材料定数の値が大きすぎて扱えません", "material_not_finite",
     "A material value is too large to be used: give a finite number."),
    ("荷重成分の値が大きすぎて扱えません", "load_not_finite",
     "A load component is too large to be used: give a finite number."),
    ("目標応力の値が大きすぎます", "target_not_finite",
     "The target stress is too large: give a finite number."),
    ("しきい値 Epsilon は -32768 から 32767", "epsilon_range",
     "The threshold Epsilon must be a whole number from -32768 to 32767."),
    ("忘却係数 Lambda は 0 より大きく 1 以下", "lambda_range",
     "The forget coefficient Lambda must be above 0 and at most 1."),
    ("角が原点から32767格子以上離れています", "corner_too_far",
     "A corner lies 32767 grid lines or more from the origin."),
    ("二つの角が同じ格子線の上にあります", "domain_too_thin",
     "The two corners lie on the same grid line: the domain needs at least one row and "
     "one column."),
    ("セル数が1048576を超えます", "too_many_cells",
     "The domain would have more than 1048576 cells (1024 x 1024)."),
    ("設計領域を作成できません", "domain_not_made", "The design domain cannot be made."),
    ("すでに履歴を記録しています", "history_recording", "The history is being recorded already."),
    ("最適化のステップ数が上限の32767に達しました", "step_limit",
     "The step counter has reached its limit of 32767."),
    ("解析結果がありません", "no_results",
     "There are no results yet: analyse (FEA) before exporting."),
    ("ファイルがありません", "file_missing", "The file does not exist."),
    ("ファイルではありません", "not_a_file", "Not a file."),
    ("ファイルを開けません", "file_not_opened", "The file cannot be opened."),
    ("ファイルを読めません", "file_not_read", "The file cannot be read."),
    ("レコードの途中で終わっています", "file_ends_early", "The file ends inside a record."),
    ("は数値ではありません", "not_a_number_text", "A value is not a number."),
    ("は整数の範囲", "integer_range", "A value lies outside the whole numbers -32768..32767."),
    ("は単精度の実数の範囲を超えています", "single_range",
     "A value lies outside the single-precision range."),
    ("は倍精度の実数の範囲を超えています", "double_range",
     "A value lies outside the double-precision range."),
    ("に値がありません", "value_missing", "A value is missing (two commas in a row)."),
    ("が正ではありません", "not_positive", "A length that must be positive is not."),
    ("のいずれでもありません", "cell_state_unknown", "A cell state is none of 0, 1, 2, -3."),
    ("の範囲外です", "node_number_range", "A node number lies outside the node table."),
    ("が合いません", "counts_mismatch", "The counts of rows, columns, nodes and elements do "
     "not fit together."),
    ("メモリが足りません", "out_of_memory", "Not enough memory."),
    # Writing files.
    ("シンボリックリンクをたどれません", "link_loop", "Symbolic links lead in a circle."),
    ("書き込み禁止", "write_protected", "The file is write-protected."),
    ("ファイルを作成できません", "cannot_create", "The file cannot be created."),
    ("フォルダを作成できません", "cannot_create_folder", "The folder cannot be created."),
    ("途中で失敗しました", "left_incomplete", "The write failed part-way."),
    ("ファイルを書き込めませんでした", "not_written", "The file could not be written."),
    ("履歴ファイル", "history_file", "The history file could not be written."),
]

_WHERE = re.compile(r"第(\d+)レコード \((\d+)行目\)")


def describe(text_ja: str, default_code: str) -> Tuple[str, str]:
    """The code and English text of a Japanese message (the first that names it)."""
    for part, code, english in _MESSAGES:
        if part in text_ja:
            return code, english
    return default_code, text_ja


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
              error: int, text_en: str = "", record: Optional[int] = None,
              line: Optional[int] = None) -> Error:
    """The exception for a failure of the compiled core: the message catalog's code and
    English text when the core gives them, else those the Japanese text names."""
    found, english = describe(text_ja, code or ("model_file" if kind == "model_file" else
                                                "refused"))
    code = code or found
    english = text_en or english
    if kind == "system":
        return _file_error(error, os.strerror(error) if error else "I/O error", filename,
                           "os_" + (errnos.errorcode.get(error, "error").lower()), text_ja,
                           title)
    if kind == "model_file":
        where = _WHERE.search(text_ja)
        if record is None and where:
            record, line = int(where.group(1)), int(where.group(2))
            english = f"{english} (record {record}, line {line})"
        if filename:
            english = f"{filename}: {english}"
        return ModelFileError(english, code, text_ja, title, filename, line, record)
    if kind == "value":
        return InvalidValueError(english, code, text_ja, title)
    return RefusalError(english, code, text_ja, title)
