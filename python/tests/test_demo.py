"""The demonstration camera from Python, end to end: its ramp along every
row is (gain x binning x column) modulo 4095."""

import threading

import numpy as np
import pytest

import zyra
from conftest import DEMO


def ramp(first_column, columns, gain=1, binning=1):
    return [(gain * binning * (first_column + c)) % 4095 for c in range(columns)]


def test_a_session_lists_and_opens_the_demonstration_camera(session):
    assert session.cameras() == [DEMO]
    with session.open(DEMO) as cam:
        assert (cam.name, cam.is_vendor(1), cam.is_vendor(0)) == (DEMO, True, False)
        assert cam.sensor == zyra.Sensor(1650, 1650, 4095)
        assert cam.exposure == 0.01
        assert cam.exposure_range == zyra.ExposureRange(0.0, 65535.0, 0.001)
        assert (cam.gains, cam.gain) == (["1", "1000"], 0)
        assert not cam.closed
    assert cam.closed


def test_ten_frames_of_a_region_with_the_second_gain(demo):
    demo.region = (100, 0, 199, 9)
    demo.gain = 1
    demo.exposure = 0.02
    frames = demo.sequence(10)
    assert frames.shape == (10, 10, 100) and frames.dtype == np.uint16
    assert frames[0, 0, :5].tolist() == [1720, 2720, 3720, 625, 1625]
    assert (frames == np.array(ramp(100, 100, gain=1000), dtype=np.uint16)).all()
    assert demo.elapsed >= 0
    assert (demo.region, demo.gain, demo.exposure) == ((100, 0, 199, 9), 1, 0.02)


def test_frame_shape_follows_binning_and_orientation(demo):
    demo.region = (0, 0, 399, 99)
    demo.binning = 2
    binned = demo.sequence(1)
    assert binned.shape == (1, 50, 200)
    assert binned[0, 7].tolist() == ramp(0, 200, binning=2)
    demo.binning = (1, 1)
    demo.region = (100, 0, 199, 9)
    demo.orientation = zyra.Orientation(turns=1)
    turned = demo.sequence(1)[0]
    assert turned.shape == (100, 10)
    assert turned[:, 0].tolist() == ramp(100, 100)
    demo.orientation = (0, True)
    mirrored = demo.sequence(1)[0]
    assert mirrored.shape == (10, 100)
    assert mirrored[3].tolist() == ramp(100, 100)[::-1]
    assert demo.orientation == zyra.Orientation(0, True)
    demo.orientation = (-1, False)
    assert demo.orientation == zyra.Orientation(3, False)
    assert demo.sequence(1).shape == (1, 100, 10)


def test_settings_that_are_only_set_read_back_as_set(demo):
    assert (demo.region, demo.binning, demo.orientation, demo.cooling) == (None, None, None, None)
    demo.region = (1, 2, 3, 4)
    demo.binning = (2, 1)
    assert (demo.region, demo.binning) == ((1, 2, 3, 4), (2, 1))
    demo.region = None  # the whole sensor
    assert demo.region is None
    with pytest.raises(zyra.ZyraError):
        demo.binning = 0
    assert demo.binning == (2, 1)  # a refusal changes nothing
    assert demo.binning_available(4, 2)
    with pytest.raises(zyra.ZyraError) as refused:  # the camera's "no" to binning by 0
        demo.binning_available(0)
    assert refused.value.status == 3


def test_temperature_trigger_and_shutter(demo):
    demo.set_point = -40
    assert demo.set_point == -40
    assert demo.set_point_range == zyra.SetPointRange(-125.0, 50.0)
    assert demo.temperature == zyra.Temperature(-40.0, True, False)
    assert (demo.trigger, demo.shutter) == (0, 0)
    assert demo.trigger_available(0) and not demo.trigger_available(1)
    assert demo.shutter_available(0) and not demo.shutter_available(2)
    demo.trigger = 0
    demo.shutter = 0
    with pytest.raises(zyra.ZyraError) as refused:
        demo.cooling = True
    assert refused.value.status == 13
    assert demo.cooling is None


def test_continuous_frames_until_the_loop_ends_or_stop(demo):
    demo.region = (0, 0, 19, 4)
    seen = []
    for frame in demo.frames():
        assert frame.shape == (5, 20)
        seen.append(frame[2].tolist())
        if len(seen) == 3:
            break
    assert seen == [ramp(0, 20)] * 3
    # The acquisition ended with the loop: settings can be changed again.
    demo.exposure = 0.05
    count = 0
    for frame in demo.frames(focus=True):
        count += 1
        if count == 4:
            threading.Thread(target=demo.stop).start()
    assert count >= 4
    demo.exposure = 0.01


def test_a_sequence_of_one_frame_is_three_dimensional_too(demo):
    demo.region = (0, 0, 3, 2)
    assert demo.sequence(1).shape == (1, 3, 4)
