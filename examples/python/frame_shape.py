"""Frame shape: binning and orientation decide the shape of the arrays.

    PYTHONPATH=build/default/python python3 examples/python/frame_shape.py
"""

import zyra

with zyra.Session() as session, session.open("MorvaneCorporationDemonstration") as cam:
    # 400 x 100 pixels binned 2 x 2: frames of 200 columns and 50 rows, whose
    # rows read 0, 2, 4, ... (gain 1 x binning 2 x column).
    cam.region = (0, 0, 399, 99)
    cam.binning = 2
    binned = cam.sequence(1)[0]
    print("binned 2 x 2:", binned.shape, "row:", *binned[0, :5], "...")

    # A quarter turn clockwise exchanges rows and columns: the ramp now runs
    # down the first column.
    cam.binning = 1
    cam.region = (100, 0, 199, 9)
    cam.orientation = zyra.Orientation(turns=1)
    turned = cam.sequence(1)[0]
    print("turned a quarter:", turned.shape, "first column:", *turned[:4, 0], "...")

    # Mirrored left to right: the same shape, each row reversed.
    cam.orientation = zyra.Orientation(turns=0, mirror=True)
    mirrored = cam.sequence(1)[0]
    print("mirrored:", mirrored.shape, "row:", *mirrored[0, :4], "...")
