"""Save and restore: a camera's settings in the default settings file.

    PYTHONPATH=build/default/python python3 examples/python/save_and_restore.py [camera]

The file is ~/.config/Morvane/ZYRA/default.zyra ($XDG_CONFIG_HOME/Morvane/
ZYRA when that is set). The demonstration camera's document names the camera
and nothing else; other families save their acquisition settings too.
"""

import sys

import zyra

name = sys.argv[1] if len(sys.argv) > 1 else "MorvaneCorporationDemonstration"

with zyra.Session() as session, session.open(name) as cam:
    cam.exposure = 0.25
    cam.save_settings()
    print("saved; the document:")
    print(cam.settings.document())

# A later session opens the camera the file names, with its settings.
with zyra.Session() as later, later.restore() as cam:
    print("restored:", cam.name, "exposure in seconds:", cam.exposure)
