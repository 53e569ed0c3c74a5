"""The simulated Andor camera through the registry, as a user's machine has
it. Its image n (from 1) holds n in pixel (0, 0) and (7n + x + 3y) mod 4096
elsewhere."""

import pytest

import zyra

ANDOR = "AndorTechnology"


def simulated(n, x, y):
    return n if (x, y) == (0, 0) else (7 * n + x + 3 * y) % 4096


def test_frames_arrive_in_order_in_a_sequence_and_a_continuous_run(andor, session):
    assert session.cameras() == [ANDOR, "MorvaneCorporationDemonstration"]
    with session.open(ANDOR) as cam:
        assert cam.name == ANDOR and cam.sensor.width == 512
        cam.exposure = 0.01
        cam.region = (0, 0, 511, 99)
        frames = cam.sequence(12, timeout=30)
        assert frames.shape == (12, 100, 512)
        assert frames[:, 0, 0].tolist() == list(range(1, 13))
        assert [int(frames[k, 7, 5]) for k in range(12)] == [simulated(k + 1, 5, 7) for k in range(12)]
        numbers = []
        for frame in cam.frames(timeout=30):
            numbers.append(int(frame[0, 0]))
            if len(numbers) == 15:
                break
        assert numbers == list(range(1, 16))
        latest = [int(frame[0, 0]) for frame, _ in zip(cam.frames(focus=True, timeout=30), range(3))]
        assert latest == sorted(set(latest)) and len(latest) == 3


def test_vendor_tags_are_read_and_written_as_text(andor, session):
    with session.open(ANDOR) as cam:
        for tag, value in [("AndorHorizontalSpeedCurrent", 2), ("AndorEMGainMode", 2),
                           ("AndorEMGainCurrent", 40)]:
            cam.settings[tag] = value
        assert cam.settings["AndorEMGainCurrent"] == "40"
        assert 'ElectronMultiplierGain="40"' in cam.settings.document()
        with pytest.raises(zyra.ZyraError) as refused:
            cam.settings["AndorEMGainCurrent"] = 100000
        assert refused.value.status == 3
        assert "EM gain (100000) is outside of the range" in refused.value.text
        with pytest.raises(zyra.ZyraError) as unknown:
            cam.settings["AndorÉMGain"] = 1
        assert unknown.value.text == "ZYRA: The parameter(s) specified is invalid. Unknown tag: AndorÉMGain."
        # The detail went with the text: the next refusal tells its own.
        with pytest.raises(zyra.ZyraError) as again:
            cam.exposure = -1
        assert "Unknown tag" not in again.value.text


def test_cooling_and_temperature(andor, session):
    with session.open(ANDOR) as cam:
        assert cam.set_point_range == zyra.SetPointRange(-100.0, 20.0)
        cam.set_point = -20
        cam.cooling = True
        assert cam.cooling is True
        assert cam.set_point == -20
        assert cam.temperature.hardware
        cam.cooling = False
