"""ZYRA from Python: the camera module hosted in this process, frames as NumPy arrays.

The module (``libzyra.so``) is loaded once per process and hosted exactly as
the data-analysis host does it: every call runs one of its 65 registered
operations through the host library, with its parameter block, variables and
waves.

Two layers:

- :func:`operations`, :func:`call` and :func:`run` reach any operation by
  name, with its inputs in template order, and answer its outputs (status
  included) in template order.
- :class:`Session` and :class:`Camera` are what a camera user expects::

      import zyra
      with zyra.Session() as session, session.open("MorvaneCorporationDemonstration") as cam:
          cam.exposure = 0.01
          frames = cam.sequence(10)          # uint16, shaped (10, rows, columns)

A refused operation raises :class:`ZyraError` with its status code and text;
a refusal of the host itself raises :class:`HostError` with its number.

Calls take turns: the module runs one operation at a time per process, as its
host application calls it; threads that call at once wait for each other,
and other threads run while a call waits for frames. ``ZYRA_MODULE`` names
another module file to load instead of the one beside the package.
"""

import atexit as _atexit

from ._host import (HostError, Operation, Parameter, ZyraError, call, operation, operations, run,
                    status_text, _zyra)
from ._camera import (Camera, ExposureRange, Orientation, Sensor, Session, SetPointRange, Settings,
                      Temperature, close_all as _close_all)

__all__ = [
    "Camera", "ExposureRange", "HostError", "Operation", "Orientation", "Parameter", "Sensor",
    "Session", "SetPointRange", "Settings", "Temperature", "ZyraError", "call", "operation",
    "operations", "run", "status_text",
]


def _shutdown() -> None:
    _close_all()
    _zyra.unload()


_atexit.register(_shutdown)
