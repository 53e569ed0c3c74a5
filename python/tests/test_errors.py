"""Refusals as exceptions: the status each operation stored, with the text
the status-text operations give for it; nothing that a user does crashes."""

import pytest

import zyra
from conftest import DEMO

INVALID_CAMERA = "ZYRA XOP error: Invalid camera handle!"


@pytest.mark.parametrize("act, operation, status, text", [
    (lambda cam: setattr(cam, "exposure", -1), "ZYRAExposureTimeSet", 3,
     "ZYRA: The parameter(s) specified is invalid. "),
    (lambda cam: setattr(cam, "region", (0, 0, 1650, 9)), "ZYRAROISet", 3,
     "ZYRA: The parameter(s) specified is invalid. "),
    (lambda cam: setattr(cam, "gain", 2), "ZYRAGainSet", 3, "ZYRA: The parameter(s) specified is invalid. "),
    (lambda cam: cam.modes, "ZYRAModeGetCount", 13, "ZYRA: the requested operation is invalid. "),
    (lambda cam: setattr(cam, "set_point", -125.5), "ZYRATemperatureSetSetpoint", 3,
     "ZYRA: The parameter(s) specified is invalid. "),
    (lambda cam: cam.settings.__setitem__("DemoTag", ""), "ZYRASettingSet", 1002,
     "ZYRA XOP error: Invalid parameter(s)!"),
    (lambda cam: cam.session.open(DEMO), "ZYRACameraOpen", 11, "ZYRA: the camera is already open."),
    (lambda cam: cam.session.restore(), "ZYRASettingsRestoreCamera", 19,
     "ZYRA: file reading failed (2) - No such file or directory."),
])
def test_a_refusal_raises_with_its_status_and_text(demo, act, operation, status, text):
    with pytest.raises(zyra.ZyraError) as refused:
        act(demo)
    error = refused.value
    assert (error.operation, error.status, error.text) == (operation, status, text)
    assert str(error) == f"{operation}: {text.strip()} (status {status})"


def test_a_camera_refuses_settings_while_it_acquires(demo):
    frames = demo.frames()
    next(frames)
    with pytest.raises(zyra.ZyraError) as refused:
        demo.exposure = 0.1
    assert refused.value.status == 7
    assert refused.value.text == "ZYRA error: The camera is running."
    frames.close()
    demo.exposure = 0.1


def test_a_camera_after_its_session_closed(session):
    cam = session.open(DEMO)
    session.close()
    assert cam.closed and session.closed
    for act in (lambda: cam.exposure, lambda: cam.sequence(2), lambda: cam.settings["Tag"]):
        with pytest.raises(zyra.ZyraError) as refused:
            act()
        assert (refused.value.status, refused.value.text) == (1001, INVALID_CAMERA)
    cam.close()  # closing what is gone does nothing
    session.close()
    with pytest.raises(zyra.ZyraError) as refused:
        session.cameras()
    assert (refused.value.status, refused.value.text) == (1000, "ZYRA XOP error: Invalid ZYRA handle!")


def test_a_closed_camera_handle_no_longer_translates(session):
    cam = session.open(DEMO)
    cam.close()
    with pytest.raises(zyra.ZyraError) as refused:
        cam.gains
    assert refused.value.status == 1001
    # The camera can be opened again, under another handle.
    with session.open(DEMO) as again:
        assert again.handle != cam.handle and again.gains == ["1", "1000"]


def test_two_sessions_each_open_their_own_camera():
    with zyra.Session() as first, zyra.Session() as second:
        assert first.handle != second.handle
        a, b = first.open(DEMO), second.open(DEMO)
        a.region = (0, 0, 9, 0)
        b.region = (0, 0, 4, 0)
        first.close()
        assert b.sequence(1).shape == (1, 1, 5)
        with pytest.raises(zyra.ZyraError):
            a.sequence(1)


@pytest.mark.parametrize("name", ["Kamera→ü", "MorvaneCorporationDemonstratiön", "アンドール"])
def test_non_ascii_camera_names_are_refused_plainly(session, name):
    with pytest.raises(zyra.ZyraError) as refused:
        session.open(name)
    assert refused.value.status == 15
    assert refused.value.text == "ZYRA: invalid format. The parameter(s) is in invalid format."


def test_non_ascii_tags_and_values_reach_the_camera(demo):
    # The demonstration camera takes any tag and keeps none.
    demo.settings["Tägü"] = "wért ✓"
    assert demo.settings["Tägü"] == ""


def test_a_camera_or_session_nothing_refers_to_is_closed():
    session = zyra.Session()
    handle = session.handle
    session.open(DEMO)
    session.open(DEMO).region = (0, 0, 1, 1)  # the one before was closed when dropped
    del session
    with pytest.raises(zyra.ZyraError) as refused:
        zyra.run("ZYRAGetCameraCount", handle)
    assert refused.value.status == 1000
