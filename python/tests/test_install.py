"""The package installs with pip from Debian's packages alone, into a virtual
environment that sees the system's NumPy, and runs from there."""

import os
import subprocess
import sys

from conftest import BUILD, ROOT


def test_pip_installs_the_package_that_then_runs_an_example(tmp_path):
    environment = {key: value for key, value in os.environ.items() if key not in ("PYTHONPATH", "ZYRA_MODULE")}
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True,
                   env=environment, capture_output=True)
    python = venv / "bin" / "python"
    # The build of this test run is reused rather than made anew. Nothing of
    # the build runs in pip, so a sanitizer's runtime stays out of its tools.
    building = {key: value for key, value in environment.items() if key != "LD_PRELOAD"}
    installed = subprocess.run([str(python), "-m", "pip", "install", "--no-build-isolation", "--no-index",
                                "--no-cache-dir", str(ROOT / "python")],
                               env={**building, "ZYRA_BUILD_DIR": str(BUILD)}, capture_output=True, text=True,
                               timeout=300)
    assert installed.returncode == 0, installed.stdout + installed.stderr
    ran = subprocess.run([str(python), str(ROOT / "examples" / "python" / "first_frames.py")], cwd=tmp_path,
                         env=environment, capture_output=True, text=True, timeout=120)
    assert ran.returncode == 0, ran.stderr
    assert "ten frames, shape: (10, 10, 100) uint16" in ran.stdout
    where = subprocess.run([str(python), "-c", "import zyra, zyra._zyra as z; print(zyra.__file__, z.module_path())"],
                           cwd=tmp_path, env=environment, capture_output=True, text=True, check=True)
    package, module = where.stdout.split()
    assert package.startswith(str(venv)) and module.startswith(str(venv))
