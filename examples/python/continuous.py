"""A continuous run: frames as they come, with their mean and maximum.

    PYTHONPATH=build/default/python python3 examples/python/continuous.py [camera] [frames]

The loop ends after the frames asked for (Ctrl-C ends it earlier); either
way the acquisition is stopped and ended.
"""

import sys

import zyra

name = sys.argv[1] if len(sys.argv) > 1 else "MorvaneCorporationDemonstration"
count = int(sys.argv[2]) if len(sys.argv) > 2 else 10

with zyra.Session() as session, session.open(name) as cam:
    cam.exposure = 0.02
    sensor = cam.sensor
    cam.region = (0, 0, min(sensor.width, 256) - 1, min(sensor.height, 64) - 1)
    for number, frame in enumerate(cam.frames(timeout=10), 1):
        print(f"frame {number}: mean {frame.mean():.1f}, maximum {frame.max()}, "
              f"{cam.elapsed} ms after the start")
        if number == count:
            break
