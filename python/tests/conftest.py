"""The Python host's tests run against one build (ZYRA_BUILD_DIR, by default
build/default): its package in <build>/python, its zyrash, zyrareg and
simulated Andor library. Each test gets its own registry, configuration,
documents and runtime folders."""

import ctypes
import os
import pathlib
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("ZYRA_BUILD_DIR", ROOT / "build" / "default")).resolve()
ZYRASH = BUILD / "tools" / "zyrash" / "zyrash"
ZYRAREG = BUILD / "tools" / "zyrareg" / "zyrareg"
ANDOR_SIMULATOR = BUILD / "simulators" / "andor" / "Atmcd32d.dll"
DEMO = "MorvaneCorporationDemonstration"

sys.path.insert(0, str(BUILD / "python"))
# No dialog answers and no handler for reports unless a test gives them.
os.environ.pop("ZYRA_DIALOGS", None)
os.environ.pop("ZYRA_MODULE", None)
os.environ["ZYRA_OPEN_WITH"] = str(BUILD / "no-such-program")


def sandbox_environment(folder: pathlib.Path) -> dict:
    """The variables that give a process its own registry and user folders."""
    for name in ("appdata", "Documents"):
        (folder / name).mkdir(exist_ok=True)
    return {
        "ZYRA_REGISTRY": str(folder / "registry.reg"),
        "XDG_CONFIG_HOME": str(folder / "appdata"),
        "XDG_DOCUMENTS_DIR": str(folder / "Documents"),
        "XDG_RUNTIME_DIR": str(folder),
    }


@pytest.fixture(autouse=True)
def sandbox(tmp_path, monkeypatch):
    for name, value in sandbox_environment(tmp_path).items():
        monkeypatch.setenv(name, value)
    return tmp_path


@pytest.fixture
def session():
    import zyra
    with zyra.Session() as s:
        yield s


@pytest.fixture
def demo(session):
    with session.open(DEMO) as cam:
        yield cam


def register_andor(registry_environment: dict) -> None:
    """Records the simulated Andor library's folder in the registry, as a
    user records a vendor's library."""
    subprocess.run([str(ZYRAREG), "add", r"HKLM\Software\Morvane\ZYRA\Driver", "/v", "Andor_Driver_Path",
                    "/d", str(ANDOR_SIMULATOR.parent), "/f"],
                   env={**os.environ, **registry_environment}, check=True, capture_output=True)


@pytest.fixture
def andor(sandbox):
    """The simulated Andor camera, powered up afresh, its clock running in
    real time (it stands still unless something drives it)."""
    register_andor({"ZYRA_REGISTRY": os.environ["ZYRA_REGISTRY"]})
    simulator = ctypes.CDLL(str(ANDOR_SIMULATOR))
    simulator.ZyraSimAndor_Reset()
    simulator.ZyraSimAndor_ClockRealTime(1)
    yield simulator
    simulator.ZyraSimAndor_Reset()


def run_python(code_or_path, *arguments, environment=None, timeout=120, **options):
    """Runs this interpreter on a file or a -c program with the build's package."""
    environment = {**os.environ, **(environment or {}),
                   "PYTHONPATH": str(BUILD / "python"), "PYTHONDONTWRITEBYTECODE": "1"}
    command = [sys.executable]
    command += [str(code_or_path)] if isinstance(code_or_path, pathlib.Path) else ["-c", code_or_path]
    return subprocess.run(command + [str(a) for a in arguments], env=environment, timeout=timeout,
                          capture_output=True, text=True, **options)
