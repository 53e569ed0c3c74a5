"""The examples in examples/python run as the README shows and print what
their comments promise."""

from conftest import ROOT, run_python

EXAMPLES = ROOT / "examples" / "python"


def run_example(name, *arguments, environment=None):
    outcome = run_python(EXAMPLES / name, *arguments, environment=environment)
    assert outcome.returncode == 0, outcome.stderr
    return outcome.stdout.splitlines()


def test_first_frames_prints_the_ramp_and_the_shape():
    lines = run_example("first_frames.py")
    assert "ten frames, shape: (10, 10, 100) uint16" in lines
    assert "first row: 1720 2720 3720 625 1625 2625 3625 530 ..." in lines
    assert "focus frame, shape: (10, 100)" in lines


def test_frame_shape_bins_turns_and_mirrors():
    assert run_example("frame_shape.py") == [
        "binned 2 x 2: (50, 200) row: 0 2 4 6 8 ...",
        "turned a quarter: (100, 10) first column: 100 101 102 103 ...",
        "mirrored: (10, 100) row: 199 198 197 196 ...",
    ]


def test_save_and_restore_writes_the_settings_file(sandbox):
    lines = run_example("save_and_restore.py")
    assert lines[-1] == "restored: MorvaneCorporationDemonstration exposure in seconds: 0.01"
    assert (sandbox / "appdata" / "Morvane" / "ZYRA" / "default.zyra").is_file()


def test_a_continuous_run_prints_mean_and_maximum_per_frame():
    lines = run_example("continuous.py", "MorvaneCorporationDemonstration", 4)
    assert len(lines) == 4
    assert all(line.startswith(f"frame {n}: mean 127.5, maximum 255, ") for n, line in enumerate(lines, 1))


def test_the_andor_example_gives_frames_whose_numbers_run_in_order(andor):
    lines = run_example("andor_sequence.py")
    assert lines[0] == "cameras: ['AndorTechnology', 'MorvaneCorporationDemonstration']"
    assert "ten frames, shape: (10, 512, 512)" in lines
    assert lines[-1] == "frame numbers: 1 2 3 4 5 6 7 8 9 10"
