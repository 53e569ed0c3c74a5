"""The generic layer: the module's operations, called by name.

Every operation is registered by the module with a template such as
``"ZYRAExposureTimeSet number:camera_handle,number:value,varName:status"``.
Its ``number`` and ``string`` parameters are the inputs of a call; its
``varName`` and ``dataFolderAndName`` parameters are the outputs, read back
after the call in template order (a ``dataFolderAndName`` output is the wave
the module filled, as a NumPy array).
"""

from __future__ import annotations

import collections
import os
import sys
import threading
from typing import Any, NamedTuple, Optional, Tuple

_flags = sys.getdlopenflags()
# The module binds the host functions when it is loaded; they are the
# extension's, so the extension must be in the global scope.
sys.setdlopenflags(_flags | os.RTLD_GLOBAL)
try:
    from . import _zyra
finally:
    sys.setdlopenflags(_flags)


class ZyraError(Exception):
    """An operation that did not succeed.

    ``status`` is the code the operation stored in its status variable (None
    for a host error), ``text`` what the status-text operations make of it,
    ``operation`` the operation's name.
    """

    def __init__(self, operation: str, status: Optional[int], text: str) -> None:
        self.operation = operation
        self.status = status
        self.text = text
        code = f"status {status}" if status is not None else "error"
        super().__init__(f"{operation}: {text.strip()} ({code})")


class HostError(ZyraError):
    """The host refused a call: its ``number`` is the host error the
    operation's handler answered (94 a parameter is absent, 185 a string is
    missing, 2006 a string is longer than its buffer, 1 out of memory); no
    status was stored."""

    def __init__(self, operation: str, number: int, problem: str = "") -> None:
        words = _zyra.host_error_text(number) or f"host error {number}"
        if problem:
            words += f" ({problem})"
        self.number = number
        super().__init__(operation, None, words)
        self.args = (f"{operation}: host error {number}: {words}",)


class Parameter(NamedTuple):
    """One parameter of a template: its kind (``number``, ``string``,
    ``varName`` or ``dataFolderAndName``) and its name."""

    kind: str
    name: str


class Operation(NamedTuple):
    """A registered operation: its name, its template text and parameters."""

    name: str
    template: str
    parameters: Tuple[Parameter, ...]

    @property
    def inputs(self) -> Tuple[str, ...]:
        """Names of the parameters a call passes, in order."""
        return tuple(p.name for p in self.parameters if p.kind in ("number", "string"))

    @property
    def outputs(self) -> Tuple[str, ...]:
        """Names of the values a call answers, in order."""
        return tuple(p.name for p in self.parameters if p.kind in ("varName", "dataFolderAndName"))


def _module_path() -> str:
    chosen = os.environ.get("ZYRA_MODULE")
    if chosen:
        return chosen
    return os.path.join(os.path.dirname(os.path.abspath(_zyra.__file__)), "libzyra.so")


_problem = _zyra.load(_module_path())
if _problem:
    raise ImportError(f"zyra: {_problem}")

_operations = tuple(
    Operation(name, text, tuple(Parameter(kind, parameter) for kind, parameter in parameters))
    for name, text, parameters in _zyra.operations()
)
_by_key = {operation.name.lower(): operation for operation in _operations}
_results: dict = {}
_results_lock = threading.Lock()


def operations() -> Tuple[Operation, ...]:
    """The operations the module registered, in registration order."""
    return _operations


def operation(name: str) -> Operation:
    """The operation of that name (letter case does not matter)."""
    found = _by_key.get(name.lower())
    if found is None:
        raise ValueError(f"no operation {name}")
    return found


def _result_type(found: Operation) -> type:
    with _results_lock:
        made = _results.get(found.name)
        if made is None:
            made = collections.namedtuple(found.name, found.outputs)
            _results[found.name] = made
        return made


def call(name: str, *inputs: Any, **named: Any) -> tuple:
    """Runs one operation and answers its outputs, status included.

    Positional values fill the operation's ``number`` and ``string``
    parameters in template order; a keyword names any parameter, an input or
    a variable to set before the call (``ZYRASettingsOpenCamera`` reads its
    ``settings`` variable). The answer is a named tuple of the ``varName``
    and ``dataFolderAndName`` parameters in template order: numbers as
    floats, texts as str, waves as NumPy arrays, None for a variable the
    operation did not write. A nonzero status is answered, not raised (see
    :func:`run`); a host error raises :class:`HostError`.

    >>> zyra.call("ZYRAOpen")
    ZYRAOpen(handle=9.0, status=0.0)
    """
    found = operation(name)
    error, problem, outputs = _zyra.call(found.name, inputs, named)
    if error:
        raise HostError(found.name, error, problem)
    return _result_type(found)(*outputs)


def status_text(status: int, camera: Optional[float] = None, session: Optional[float] = None) -> str:
    """The text a user reads for a status: the camera's (with the detail of
    its last failure, which it then forgets) when a camera handle is given,
    else the session's."""
    if camera is not None:
        return call("ZYRACameraGetStatusText", camera, status).status
    return call("ZYRAGetStatusText", session or 0, status).message_name


def run(name: str, *inputs: Any, **named: Any) -> tuple:
    """:func:`call`, raising :class:`ZyraError` for a nonzero status.

    The error's text comes from ``ZYRACameraGetStatusText`` for an operation
    on a camera handle, from ``ZYRAGetStatusText`` otherwise.
    """
    found = operation(name)
    result = call(found.name, *inputs, **named)
    status = getattr(result, "status", None)
    if isinstance(status, float) and status != 0:
        first = found.parameters[0].name if found.parameters else ""
        handle = inputs[0] if inputs else named.get(first, 0)
        if first == "camera_handle":
            text = status_text(int(status), camera=handle)
        else:
            text = status_text(int(status), session=handle if first == "zyra_handle" else 0)
        raise ZyraError(found.name, int(status), text)
    return result
