from typing import Optional

class Error(Exception):
    code: str
    text_ja: str
    title: str
    def __init__(self, message: str, code: str = ..., text_ja: str = ...,
                 title: str = ...) -> None: ...

class RefusalError(Error): ...
class InvalidValueError(RefusalError, ValueError): ...

class ModelFileError(Error):
    filename: Optional[str]
    line: Optional[int]
    record: Optional[int]
    def __init__(self, message: str, code: str = ..., text_ja: str = ..., title: str = ...,
                 filename: Optional[str] = ..., line: Optional[int] = ...,
                 record: Optional[int] = ...) -> None: ...

class FileError(Error, OSError):
    def __init__(self, errno: int, strerror: str, filename: Optional[str] = ...,
                 code: str = ..., text_ja: str = ..., title: str = ...) -> None: ...
