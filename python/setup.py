"""Builds the extension zyra._zyra with the project's CMake build and puts it
into the package with the module libzyra.so beside it.

    pip install --no-build-isolation ./python

ZYRA_BUILD_DIR names a configured build folder (an absolute path) to build in (and reuse);
otherwise a release build is made in setuptools' temporary folder.
"""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent.parent


class CMakeBuild(build_ext):
    def build_extension(self, extension):
        build = os.environ.get("ZYRA_BUILD_DIR")
        if build:
            build = pathlib.Path(build).resolve()
        else:
            build = pathlib.Path(self.build_temp).resolve() / "cmake"
            generator = ["-G", "Ninja"] if shutil.which("ninja") else []
            subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), *generator,
                            "-DCMAKE_BUILD_TYPE=Release", "-DZYRA_BUILD_TESTS=OFF", "-DZYRA_BUILD_BENCH=OFF",
                            f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 2)
        subprocess.run(["cmake", "--build", str(build), "--target", "zyra_python", "-j", jobs],
                       check=True)
        package = build / "python" / "zyra"
        target = pathlib.Path(self.get_ext_fullpath(extension.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        built = next(package.glob("_zyra.*.so"))
        shutil.copyfile(built, target)
        shutil.copyfile(package / "libzyra.so", target.parent / "libzyra.so")  # the file behind the link


setup(packages=["zyra"], ext_modules=[Extension("zyra._zyra", sources=[])], cmdclass={"build_ext": CMakeBuild})
