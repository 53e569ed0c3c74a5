"""Threads: waits let other threads run, calls take turns, Ctrl-C ends an
acquisition cleanly."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import zyra
from conftest import ANDOR_SIMULATOR, BUILD, DEMO


def test_another_thread_makes_progress_while_a_sequence_waits(andor, session):
    cam = session.open("AndorTechnology")
    cam.exposure = 0.05
    counted = [0]
    calls = []
    done = threading.Event()

    def count():
        while not done.is_set():
            counted[0] += 1

    def call_other_camera():
        # A camera of its own session, called while the sequence waits.
        with zyra.Session() as other, other.open(DEMO) as demo:
            while not done.is_set():
                demo.exposure = 0.5
                calls.append((time.monotonic(), demo.exposure))

    threads = [threading.Thread(target=count), threading.Thread(target=call_other_camera)]
    for thread in threads:
        thread.start()
    started = time.monotonic()
    before = counted[0]
    frames = cam.sequence(10, timeout=30)
    during = counted[0] - before
    ended = time.monotonic()
    done.set()
    for thread in threads:
        thread.join()
    assert frames[:, 0, 0].tolist() == list(range(1, 11))
    assert ended - started > 0.5  # the exposures, and the settling of a fresh camera
    assert during > 10000
    # The other camera's calls went on between the polls (not while the fresh
    # camera settled inside its begin, which holds the turn).
    assert len([t for t, _ in calls if started < t < ended]) > 10
    assert all(exposure == 0.5 for _, exposure in calls)


def test_calls_from_many_threads_take_turns():
    failures = []

    def work(region):
        try:
            with zyra.Session() as s, s.open(DEMO) as cam:
                for _ in range(20):
                    cam.region = region
                    frames = cam.sequence(2)
                    assert frames.shape == (2, region[3] + 1, region[2] + 1)
                    assert frames[1, -1].tolist() == list(range(region[2] + 1))
        except Exception as error:  # noqa: BLE001 - reported below
            failures.append(error)

    threads = [threading.Thread(target=work, args=((0, 0, 9 + i, i),)) for i in range(6)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []


CHILD = textwrap.dedent("""
    import ctypes, sys, zyra
    simulator = ctypes.CDLL(sys.argv[1])
    simulator.ZyraSimAndor_ClockRealTime(1)
    with zyra.Session() as s, s.open("AndorTechnology") as cam:
        cam.exposure = 0.4
        try:
            for frame in cam.frames(timeout=60):
                print("frame", int(frame[0, 0]), flush=True)
        except KeyboardInterrupt:
            cam.exposure = 0.1   # refused unless the acquisition ended
            print("ended", cam.exposure, simulator.ZyraSimAndor_CallCountNamed(b"AbortAcquisition"), flush=True)
""")


def test_ctrl_c_while_frames_are_awaited_stops_and_ends_the_acquisition(andor):
    environment = {"PYTHONPATH": str(BUILD / "python"), "PYTHONDONTWRITEBYTECODE": "1"}
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(ANDOR_SIMULATOR)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True,
                             env={**os.environ, **environment})
    try:
        assert child.stdout.readline() == "frame 1\n"
        time.sleep(0.1)  # into the wait for the second frame
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        child.kill()
    assert child.returncode == 0, err
    lines = out.splitlines()
    assert lines[-1].startswith("ended 0.1 ")
    assert int(lines[-1].split()[-1]) >= 1
    assert all(line.startswith("frame ") for line in lines[:-1])
