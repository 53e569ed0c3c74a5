"""First frames: the demonstration camera from opening to a NumPy array.

The demonstration camera needs no hardware; its frames are a ramp along
every row, (gain x binning x column) modulo 4095. From the build tree:

    PYTHONPATH=build/default/python python3 examples/python/first_frames.py
"""

import zyra

# A session, then the camera by its name. A refused operation raises
# zyra.ZyraError, whose status and text tell what went wrong.
with zyra.Session() as session, session.open("MorvaneCorporationDemonstration") as cam:
    print("camera:", cam.name)

    # Columns 100 to 199 of rows 0 to 9 (the corners count, so 100 x 10
    # pixels) and the second gain: index 1, which is 1000 on this camera. A
    # row then reads 1720, 2720, 3720, 625, ... as the ramp wraps at 4095.
    cam.region = (100, 0, 199, 9)
    cam.gain = 1
    cam.exposure = 0.02
    print("gains:", cam.gains, "current:", cam.gain)

    # Ten frames in one uint16 array shaped (frames, rows, columns): the
    # memory the camera wrote them into.
    frames = cam.sequence(10)
    print("ten frames, shape:", frames.shape, frames.dtype)
    print("first row:", *frames[0, 0, :8], "...")
    print("milliseconds from the start to the read:", cam.elapsed)

    # One focus frame: focus mode is for watching the camera while adjusting
    # it; each frame is the latest. A frame alone is (rows, columns).
    focus = next(cam.frames(focus=True))
    print("focus frame, shape:", focus.shape)

# The arrays stay valid after the camera and the session are closed.
print("the last pixel of the last frame:", frames[-1, -1, -1])
