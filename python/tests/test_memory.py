"""Frames are the wave memory the camera wrote, lent to the array for good."""

import gc

import numpy as np

import zyra
from zyra import _zyra
from conftest import DEMO


def test_an_array_outlives_its_camera_and_session():
    with zyra.Session() as s, s.open(DEMO) as cam:
        cam.region = (0, 0, 99, 4)
        frames = cam.sequence(3)
        focus = next(cam.frames(focus=True))
    del s, cam
    gc.collect()
    assert frames.shape == (3, 5, 100) and focus.shape == (5, 100)
    assert frames[2, 4].tolist() == list(range(100)) == focus[0].tolist()
    frames[:] = 7  # its own memory, writeable
    assert int(frames.sum()) == 7 * frames.size


def test_each_read_lends_one_block_which_goes_with_its_last_array(demo):
    gc.collect()
    lent = _zyra.lent_blocks()
    demo.region = (0, 0, 9, 9)
    frames = demo.sequence(4)
    assert _zyra.lent_blocks() == lent + 1
    assert not frames.flags.owndata and frames.flags.writeable and frames.flags.c_contiguous
    assert type(frames.base).__name__ == "PyCapsule"  # no copy in between
    first = frames[0]
    del frames
    assert _zyra.lent_blocks() == lent + 1  # a view keeps the block
    del first
    assert _zyra.lent_blocks() == lent
    kept = [frame for frame, _ in zip(demo.frames(), range(3))]
    assert _zyra.lent_blocks() == lent + 3
    del kept
    assert _zyra.lent_blocks() == lent


def test_calls_leave_nothing_in_the_host(demo):
    demo.region = (0, 0, 9, 9)
    demo.sequence(2)
    before = _zyra.heap_use()
    for _ in range(3):
        demo.sequence(2)
        demo.settings.document()
        demo.settings["Tag"] = "value"
        zyra.call("ZYRAAcquisitionGetFrames", demo.handle, 1, 0)  # refused: no acquisition
    assert _zyra.heap_use() == before
    # A wave of a refused read is not lent either.
    assert zyra.call("ZYRAAcquisitionGetFrames", demo.handle, 1, 0).new_data_folder is None


def test_frames_are_uint16_in_row_order():
    with zyra.Session() as s, s.open(DEMO) as cam:
        cam.region = (0, 0, 2, 1)
        frames = cam.sequence(2)
    assert frames.dtype == np.dtype("uint16")
    assert frames.strides == (12, 6, 2)
    assert frames.tolist() == [[[0, 1, 2], [0, 1, 2]]] * 2
