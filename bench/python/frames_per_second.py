"""Frames per second through the Python host against zyrash, on the same
acquisitions of the demonstration camera: a continuous run read frame by
frame, and a sequence read at once, for a small region (where the cost of a
call shows) and for the whole sensor (where copying frames does).

    python3 bench/python/frames_per_second.py [build folder, build/default by default]

Each side's time covers the acquisition's calls only: zyrash's start-up and
the module's loading are measured with an empty run and taken off.
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "default").resolve()
sys.path.insert(0, str(BUILD / "python"))

import zyra  # noqa: E402

CAMERA = "MorvaneCorporationDemonstration"
CASES = [  # name, region, frames, continuous
    ("continuous, 100 x 10", (100, 0, 199, 9), 5000, True),
    ("continuous, 1650 x 1650", None, 200, True),
    ("sequence, 100 x 10", (100, 0, 199, 9), 5000, False),
    ("sequence, 1650 x 1650", None, 100, False),
]


def zyrash_script(region, frames, continuous):
    lines = ["Variable zyra, status, cam, frames, elapsed",
             "ZYRAOpen zyra, status",
             f'ZYRACameraOpen zyra, "{CAMERA}", cam, status']
    if region:
        lines.append("ZYRAROISet cam, {}, {}, {}, {}, status".format(*region))
    if continuous:
        lines += ["ZYRAAcquisitionBeginContinuous cam, status", "ZYRAAcquisitionStart cam, status"]
        lines += ["ZYRAAcquisitionFramesAvailable cam, frames, status\n"
                  "ZYRAAcquisitionGetFrames cam, 1, 0, root:frame, elapsed, status"] * frames
    elif frames:
        lines += [f"ZYRAAcquisitionBeginSequence cam, {frames}, status", "ZYRAAcquisitionStart cam, status"]
        lines += ["ZYRAAcquisitionFramesAvailable cam, frames, status"] * frames
        lines += ["ZYRAAcquisitionStop cam", f"ZYRAAcquisitionGetFrames cam, {frames}, 0, root:frames, elapsed, status"]
    lines += ["ZYRAAcquisitionEnd cam", "ZYRAClose zyra"]
    return "\n".join(lines) + "\n"


def zyrash_seconds(folder, region, frames, continuous):
    def run(count):
        script = pathlib.Path(folder) / "bench.zyra"
        script.write_text(zyrash_script(region, count, continuous))
        started = time.perf_counter()
        subprocess.run([str(BUILD / "tools" / "zyrash" / "zyrash"), str(script)], check=True,
                       stdout=subprocess.DEVNULL, cwd=folder)
        return time.perf_counter() - started
    return min(run(frames) for _ in range(3)) - min(run(0) for _ in range(3))


def python_seconds(region, frames, continuous):
    best = None
    with zyra.Session() as session, session.open(CAMERA) as cam:
        cam.region = region
        for _ in range(3):
            started = time.perf_counter()
            if continuous:
                for count, _frame in enumerate(cam.frames(), 1):
                    if count == frames:
                        break
            else:
                cam.sequence(frames)
            elapsed = time.perf_counter() - started
            best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    with tempfile.TemporaryDirectory() as folder:
        os.environ["XDG_CONFIG_HOME"] = folder
        print(f"{'acquisition':<26}{'frames':>8}{'zyrash fps':>14}{'Python fps':>14}{'Python / zyrash':>18}")
        for name, region, frames, continuous in CASES:
            shell = frames / zyrash_seconds(folder, region, frames, continuous)
            python = frames / python_seconds(region, frames, continuous)
            print(f"{name:<26}{frames:>8}{shell:>14.0f}{python:>14.0f}{python / shell:>18.2f}")


if __name__ == "__main__":
    main()
