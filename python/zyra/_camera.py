"""The Pythonic layer: sessions, cameras, settings and frames.

Each method runs one or a few of the module's operations through
:func:`zyra.run`; what the camera does, and every refusal, is the module's.
"""

from __future__ import annotations

import contextlib
import threading
import time
import weakref
from typing import Iterator, List, NamedTuple, Optional, Tuple, Union

import numpy as np

from ._host import ZyraError, call, run

Region = Tuple[int, int, int, int]


class Sensor(NamedTuple):
    """The sensor: pixels across and down, and the largest pixel value."""

    width: int
    height: int
    pixel_depth: int


class ExposureRange(NamedTuple):
    """Exposure times the camera takes, in seconds."""

    minimum: float
    maximum: float
    resolution: float


class Temperature(NamedTuple):
    """The sensor's temperature in degrees Celsius, whether it has settled
    at the set point, and whether the camera has temperature hardware."""

    celsius: float
    locked: bool
    hardware: bool


class SetPointRange(NamedTuple):
    """The set points the camera takes, in degrees Celsius."""

    minimum: float
    maximum: float


class Orientation(NamedTuple):
    """How frames are delivered: turned clockwise by ``turns`` quarter turns,
    then, with ``mirror``, flipped left to right."""

    turns: int = 0
    mirror: bool = False


_open_sessions: "weakref.WeakSet[Session]" = weakref.WeakSet()


class Session:
    """A session of the module: the catalogue of attached cameras, and the
    cameras opened through it.

    >>> with zyra.Session() as s:
    ...     s.cameras()
    ['MorvaneCorporationDemonstration']

    Closing the session closes its cameras; so does dropping the last
    reference to it. Several sessions may be open in one process; each opens
    its own cameras.
    """

    def __init__(self) -> None:
        """Opens a session (``ZYRAOpen``)."""
        result = run("ZYRAOpen")
        self._handle = int(result.handle)
        if self._handle == 0:
            raise ZyraError("ZYRAOpen", None, "the module made no session")
        _open_sessions.add(self)

    @property
    def handle(self) -> int:
        """The session handle the operations take (0 once closed)."""
        return self._handle

    @property
    def closed(self) -> bool:
        """True once :meth:`close` ran."""
        return self._handle == 0

    def close(self) -> None:
        """Closes the session with its cameras (``ZYRAClose``). Closing twice
        does nothing."""
        if self._handle:
            call("ZYRAClose", self._handle)
            self._handle = 0
            _open_sessions.discard(self)

    def __enter__(self) -> "Session":
        return self

    def __del__(self) -> None:
        # A session nothing refers to any more is closed, as a file would be.
        if getattr(self, "_handle", 0):
            self.close()

    def __exit__(self, *exception: object) -> None:
        self.close()

    def __repr__(self) -> str:
        return f"<zyra.Session {self._handle or 'closed'}>"

    def cameras(self) -> List[str]:
        """The camera strings of the attached cameras, refreshed now
        (``ZYRAGetCameraCount``, ``ZYRAGetCameraName``). Each opens with
        :meth:`open`."""
        count = int(run("ZYRAGetCameraCount", self._handle).count_name)
        return [run("ZYRAGetCameraName", self._handle, i).camera_name for i in range(count)]

    def open(self, name: str = "") -> "Camera":
        """Opens a camera by its camera string, such as
        ``"MorvaneCorporationDemonstration"`` (``ZYRACameraOpen``). The empty
        string opens the camera that the default settings file names, with
        its settings."""
        return Camera(self, int(run("ZYRACameraOpen", self._handle, name).camera_handle_name))

    def restore(self) -> "Camera":
        """Opens the camera that the default settings file names, with its
        settings (``ZYRASettingsRestoreCamera``; see :meth:`Camera.save_settings`)."""
        return Camera(self, int(run("ZYRASettingsRestoreCamera", self._handle).camera_handle_name))

    def open_settings(self, document: str) -> "Camera":
        """Opens the camera that a settings document names, with its settings
        (``ZYRASettingsOpenCamera``); the empty document reads the default
        settings file."""
        result = run("ZYRASettingsOpenCamera", self._handle, settings=document)
        return Camera(self, int(result.camera_handle_name))

    def select(self) -> Optional["Camera"]:
        """Lets the user pick a camera in the camera selector dialog
        (``ZYRADialogCameraSelector``); None when the user cancels."""
        result = run("ZYRADialogCameraSelector", self._handle)
        if result.canceled_name:
            return None
        return Camera(self, int(result.camera_handle_name))


class Settings:
    """A camera's vendor setting tags, read and written as text.

    >>> cam.settings["AndorEMGainCurrent"] = 200
    >>> cam.settings["AndorEMGainCurrent"]
    '200'

    Tags are the family prefix and a name; a tag the camera does not know is
    refused with a :class:`ZyraError`. :meth:`document` is the whole settings
    document.
    """

    def __init__(self, camera: "Camera") -> None:
        """The tags of one camera; each camera has its ``settings``."""
        self._camera = camera

    def __getitem__(self, tag: str) -> str:
        """The tag's value (``ZYRASettingGet``)."""
        return self._camera._run("ZYRASettingGet", tag).value

    def __setitem__(self, tag: str, value: object) -> None:
        """Sets the tag to ``str(value)`` (``ZYRASettingSet``)."""
        self._camera._run("ZYRASettingSet", tag, value if isinstance(value, (str, bytes)) else str(value))

    def document(self) -> str:
        """The camera's settings document, the XML text that
        :meth:`Camera.save_settings` writes (``ZYRASettingsGet``)."""
        return self._camera._run("ZYRASettingsGet").settings_name


class Camera:
    """A camera opened in a :class:`Session`.

    Open one with ``session.open(name)``, ``session.restore()`` or
    ``session.select()``; use it as a context manager to close it at the end
    (dropping the last reference to it closes it too).

    Settings (each a property; setting one runs the module's operation, which
    may refuse it with a :class:`ZyraError`):

    - ``exposure``: seconds (``exposure_range`` tells the limits)
    - ``region``: (x1, y1, x2, y2), corners included, in sensor pixels;
      None sets the whole sensor
    - ``binning``: (x, y), or one number for both
    - ``gain``: an index into ``gains``, the camera's gain labels
    - ``trigger``, ``shutter``: mode numbers of the camera's family
    - ``cooling``: True or False; ``temperature`` reads the sensor
    - ``set_point``: the cooling target in degrees Celsius
    - ``orientation``: :class:`Orientation` (quarter turns, mirror)
    - ``settings``: the vendor tags, ``cam.settings["AndorEMGainCurrent"]``

    The module reads region, binning, orientation and cooling back through no
    operation; those properties answer what was last set through this object
    since it was opened (None when nothing was, or a dialog may have changed
    it).

    Frames arrive as NumPy ``uint16`` arrays in the wave memory the camera
    wrote, one copy from the camera, shaped (frames, rows, columns):

    >>> with zyra.Session() as s, s.open("MorvaneCorporationDemonstration") as cam:
    ...     cam.exposure = 0.01
    ...     cam.region = (100, 0, 199, 9)
    ...     frames = cam.sequence(10)
    >>> frames.shape
    (10, 10, 100)

    ``cam.frames()`` runs a continuous acquisition (``focus=True``: focus
    mode) and yields one frame (rows, columns) at a time until the loop ends
    or ``cam.stop()`` is called. ``cam.elapsed`` holds the milliseconds from
    the start of the acquisition to its last read. The arrays stay valid
    after the camera and the session close. While a call waits, other Python threads run; calls
    into the module take turns, one at a time per process. Ctrl-C during an
    acquisition stops and ends it.
    """

    def __init__(self, session: Session, handle: int) -> None:
        """A camera comes from :meth:`Session.open`, :meth:`Session.restore`,
        :meth:`Session.open_settings` or :meth:`Session.select`."""
        self._session = session
        self._handle = handle
        self._closed = False
        self._stop = threading.Event()
        self._region: Optional[Region] = None
        self._binning: Optional[Tuple[int, int]] = None
        self._orientation: Optional[Orientation] = None
        self._cooling: Optional[bool] = None
        self.elapsed: Optional[int] = None

    def _run(self, name: str, *inputs: object, **named: object) -> tuple:
        return run(name, self._handle, *inputs, **named)

    @property
    def handle(self) -> int:
        """The camera handle the operations take."""
        return self._handle

    @property
    def settings(self) -> Settings:
        """The camera's vendor tags: ``cam.settings["AndorEMGainCurrent"] = 200``."""
        return Settings(self)

    @property
    def session(self) -> Session:
        """The session that opened the camera."""
        return self._session

    @property
    def closed(self) -> bool:
        """True once the camera or its session was closed."""
        return self._closed or self._session.closed

    def close(self) -> None:
        """Closes the camera (``ZYRACameraClose``), ending an acquisition that
        still runs. Closing twice does nothing."""
        if not self._closed:
            call("ZYRACameraClose", self._handle)
            self._closed = True

    def __enter__(self) -> "Camera":
        return self

    def __del__(self) -> None:
        if not getattr(self, "_closed", True) and not self._session.closed:
            self.close()

    def __exit__(self, *exception: object) -> None:
        self.close()

    def __repr__(self) -> str:
        return f"<zyra.Camera {self._handle}{' closed' if self.closed else ''}>"

    # --- What the camera is ------------------------------------------------

    @property
    def name(self) -> str:
        """The camera's name (``ZYRACameraGetName``)."""
        return self._run("ZYRACameraGetName").value_name

    def is_vendor(self, vendor: int) -> bool:
        """Whether the camera is of the vendor with that number (``ZYRACameraIsVendor``)."""
        return bool(self._run("ZYRACameraIsVendor", vendor).is_vendor_name)

    @property
    def sensor(self) -> Sensor:
        """Sensor width, height and pixel depth (``ZYRASensorGetParameters``)."""
        r = self._run("ZYRASensorGetParameters")
        return Sensor(int(r.x_name), int(r.y_name), int(r.pixel_depth_name))

    # --- Settings ------------------------------------------------------------

    @property
    def exposure(self) -> float:
        """Exposure time in seconds (``ZYRAExposureTimeGet``, ``ZYRAExposureTimeSet``)."""
        return self._run("ZYRAExposureTimeGet").exposure

    @exposure.setter
    def exposure(self, seconds: float) -> None:
        self._run("ZYRAExposureTimeSet", seconds)

    @property
    def exposure_range(self) -> ExposureRange:
        """Shortest and longest exposure and its step (``ZYRAExposureTimeGetRange``)."""
        r = self._run("ZYRAExposureTimeGetRange")
        return ExposureRange(r.minimum, r.maximu, r.resolution)

    @property
    def region(self) -> Optional[Region]:
        """The region of interest (x1, y1, x2, y2), corners included, as last
        set (``ZYRAROISet``); None sets the whole sensor (``ZYRAROIClear``)."""
        return self._region

    @region.setter
    def region(self, region: Optional[Region]) -> None:
        if region is None:
            self._run("ZYRAROIClear")
            self._region = None
            return
        x1, y1, x2, y2 = (int(v) for v in region)
        self._run("ZYRAROISet", x1, y1, x2, y2)
        self._region = (x1, y1, x2, y2)

    @property
    def binning(self) -> Optional[Tuple[int, int]]:
        """Horizontal and vertical binning as last set (``ZYRABinningSet``);
        one number sets both."""
        return self._binning

    @binning.setter
    def binning(self, binning: Union[int, Tuple[int, int]]) -> None:
        x, y = (binning, binning) if isinstance(binning, (int, np.integer)) else binning
        self._run("ZYRABinningSet", int(x), int(y))
        self._binning = (int(x), int(y))

    def binning_available(self, x: int, y: Optional[int] = None) -> bool:
        """Whether the camera bins by x across (and y down, when given)
        (``ZYRABinningXAvailable``, ``ZYRABinningYAvailable``)."""
        if not self._run("ZYRABinningXAvailable", x).valid_name:
            return False
        return y is None or bool(self._run("ZYRABinningYAvailable", y).valid_name)

    @property
    def gain(self) -> int:
        """The index of the current gain in :attr:`gains` (``ZYRAGainGetCurrent``, ``ZYRAGainSet``)."""
        return int(self._run("ZYRAGainGetCurrent").gain_name)

    @gain.setter
    def gain(self, index: int) -> None:
        self._run("ZYRAGainSet", index)

    @property
    def gains(self) -> List[str]:
        """The camera's gains as it labels them (``ZYRAGainGetCount``, ``ZYRAGainGet``)."""
        return self._labels("ZYRAGainGetCount", "ZYRAGainGet")

    @property
    def mode(self) -> int:
        """The index of the current readout mode in :attr:`modes` (``ZYRAModeGetCurrent``, ``ZYRAModeSet``)."""
        return int(self._run("ZYRAModeGetCurrent").mode_name)

    @mode.setter
    def mode(self, index: int) -> None:
        self._run("ZYRAModeSet", index)

    @property
    def modes(self) -> List[str]:
        """The camera's readout modes (``ZYRAModeGetCount``, ``ZYRAModeGet``)."""
        return self._labels("ZYRAModeGetCount", "ZYRAModeGet")

    def _labels(self, count: str, label: str) -> List[str]:
        # Both operations answer their value first.
        return [self._run(label, i)[0] for i in range(int(self._run(count)[0]))]

    @property
    def trigger(self) -> int:
        """The trigger mode (``ZYRATriggerGet``, ``ZYRATriggerSet``); 0 is the camera's own."""
        return int(self._run("ZYRATriggerGet").mode)

    @trigger.setter
    def trigger(self, mode: int) -> None:
        self._run("ZYRATriggerSet", mode)

    def trigger_available(self, mode: int) -> bool:
        """Whether the camera has that trigger mode (``ZYRATriggerModeAvailable``)."""
        return bool(self._run("ZYRATriggerModeAvailable", mode).available)

    @property
    def shutter(self) -> int:
        """The shutter mode (``ZYRAShutterGet``, ``ZYRAShutterSet``)."""
        return int(self._run("ZYRAShutterGet").mode_name)

    @shutter.setter
    def shutter(self, mode: int) -> None:
        self._run("ZYRAShutterSet", mode)

    def shutter_available(self, mode: int) -> bool:
        """Whether the camera has that shutter mode (``ZYRAShutterModeAvailable``)."""
        return bool(self._run("ZYRAShutterModeAvailable", mode).available_name)

    @property
    def cooling(self) -> Optional[bool]:
        """Whether the cooler runs, as last set (``ZYRATemperaturePowerOnCooling``,
        ``ZYRATemperaturePowerOffCooling``)."""
        return self._cooling

    @cooling.setter
    def cooling(self, on: bool) -> None:
        self._run("ZYRATemperaturePowerOnCooling" if on else "ZYRATemperaturePowerOffCooling")
        self._cooling = bool(on)

    @property
    def temperature(self) -> Temperature:
        """The sensor's temperature now (``ZYRATemperatureGet``)."""
        r = self._run("ZYRATemperatureGet")
        return Temperature(r.temperature_name, bool(r.lock_name), bool(r.hardware_name))

    @property
    def set_point(self) -> float:
        """The cooling set point in degrees Celsius (``ZYRATemperatureGetSetpoint``,
        ``ZYRATemperatureSetSetpoint``)."""
        return self._run("ZYRATemperatureGetSetpoint").setpoint_name

    @set_point.setter
    def set_point(self, celsius: float) -> None:
        self._run("ZYRATemperatureSetSetpoint", celsius)

    @property
    def set_point_range(self) -> Optional[SetPointRange]:
        """The set points the camera takes; None when it tells no range."""
        r = self._run("ZYRATemperatureGetSetpoint")
        return SetPointRange(r.minimum_name, r.maximum_name) if r.range_name else None

    @property
    def orientation(self) -> Optional[Orientation]:
        """How frames are turned and mirrored, as last set (``ZYRARotateReset``,
        ``ZYRARotateSet``, ``ZYRARotateMirrorX``). A quarter turn exchanges
        the frames' rows and columns."""
        return self._orientation

    @orientation.setter
    def orientation(self, orientation: Union[Orientation, Tuple[int, bool]]) -> None:
        turns, mirror = orientation
        self._orientation = None
        self._run("ZYRARotateReset")
        if turns % 4:
            self._run("ZYRARotateSet", int(turns))
        if mirror:
            self._run("ZYRARotateMirrorX")
        self._orientation = Orientation(int(turns) % 4, bool(mirror))

    def save_settings(self) -> None:
        """Writes the camera's settings to the default settings file, from
        which :meth:`Session.restore` opens it again (``ZYRASettingsSaveCamera``)."""
        self._run("ZYRASettingsSaveCamera")

    def dialog(self) -> bool:
        """Shows the camera's settings dialog (``ZYRADialogCamera``); False
        when the user cancelled it."""
        accepted = not self._run("ZYRADialogCamera").canceled_name
        self._forget_settings()
        return accepted

    def image_dialog(self) -> bool:
        """Shows the image dialog: region, binning, orientation
        (``ZYRADialogImage``); False when the user cancelled it."""
        accepted = not self._run("ZYRADialogImage").canceled_name
        self._forget_settings()
        return accepted

    def _forget_settings(self) -> None:
        self._region = self._binning = self._orientation = self._cooling = None

    # --- Frames --------------------------------------------------------------

    def sequence(self, count: int, timeout: Optional[float] = None, poll: float = 0.001) -> np.ndarray:
        """Acquires ``count`` frames and answers them as one ``uint16`` array
        shaped (count, rows, columns).

        Begins a sequence, starts it, waits until the camera has the frames
        (at most ``timeout`` seconds, else :class:`TimeoutError`; polling
        every ``poll`` seconds while none come), stops it, reads the frames
        and ends it. An error or Ctrl-C ends the acquisition too.
        """
        deadline = None if timeout is None else time.monotonic() + timeout
        with self._acquisition("ZYRAAcquisitionBeginSequence", count):
            ready = 0
            while ready < count:
                # Each poll tells the frames it made ready; a camera that
                # delivers its sequence whole tells them all at once.
                ready += self._ready(deadline, poll, f"{ready} of {count} frames came within {timeout} s")
            call("ZYRAAcquisitionStop", self._handle)
            result = self._run("ZYRAAcquisitionGetFrames", count, 0)
        self.elapsed = int(result.time_name)
        frames = result.new_data_folder
        return frames[np.newaxis] if frames.ndim == 2 else frames

    def frames(self, focus: bool = False, timeout: Optional[float] = None,
               poll: float = 0.001) -> Iterator[np.ndarray]:
        """Runs a continuous acquisition (``focus=True``: a focus
        acquisition, which hands out the latest frame) and yields each frame
        as a ``uint16`` array shaped (rows, columns).

        It runs until the loop ends, :meth:`stop` is called (from any
        thread), an error occurs, Ctrl-C is pressed, or no frame came for
        ``timeout`` seconds (:class:`TimeoutError`); then the acquisition is
        ended.
        """
        self._stop.clear()
        with self._acquisition("ZYRAAcquisitionBeginFocus" if focus else "ZYRAAcquisitionBeginContinuous"):
            while True:
                deadline = None if timeout is None else time.monotonic() + timeout
                ready = self._ready(deadline, poll, f"no frame came within {timeout} s", self._stop)
                if not ready:
                    return
                result = self._run("ZYRAAcquisitionGetFrames", 1 if focus else ready, 0)
                self.elapsed = int(result.time_name)
                read = result.new_data_folder
                yield from (read,) if read.ndim == 2 else read

    def stop(self) -> None:
        """Ends the acquisition that :meth:`frames` runs, after the frames
        already read."""
        self._stop.set()

    @contextlib.contextmanager
    def _acquisition(self, begin: str, *inputs: object) -> Iterator[None]:
        # Begun, the acquisition is ended however the block ends.
        self._run(begin, *inputs)
        try:
            self._run("ZYRAAcquisitionStart")
            yield
        finally:
            if not self.closed:  # closing ended it, or the module is gone
                call("ZYRAAcquisitionEnd", self._handle)

    def _ready(self, deadline: Optional[float], poll: float, late: str,
               stop: Optional[threading.Event] = None) -> int:
        # Polls until frames are ready and answers how many; 0 once stop is set.
        while stop is None or not stop.is_set():
            frames = int(self._run("ZYRAAcquisitionFramesAvailable").frames)
            if frames:
                return frames
            if deadline is not None and time.monotonic() > deadline:
                raise TimeoutError(late)
            time.sleep(poll)
        return 0


def close_all() -> None:
    """Closes every session still open (at the interpreter's exit)."""
    for session in list(_open_sessions):
        session.close()
