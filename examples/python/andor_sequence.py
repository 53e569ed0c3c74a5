"""An Andor camera's sequence: frames whose numbers run in order.

The Andor library's folder must be recorded in the registry first:

    build/default/tools/zyrareg/zyrareg add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' \\
        /v Andor_Driver_Path /d /opt/andor/lib

With the simulated library of the build (its folder build/default/simulators/
andor instead) each image carries its number in its first pixel (the README
shows the commands).

    PYTHONPATH=build/default/python python3 examples/python/andor_sequence.py
"""

import zyra

with zyra.Session() as session:
    print("cameras:", session.cameras())
    with session.open("AndorTechnology") as cam:
        print("sensor:", cam.sensor)
        cam.exposure = 0.01
        frames = cam.sequence(10, timeout=30)
        print("ten frames, shape:", frames.shape)
        print("frame numbers:", *frames[:, 0, 0])
