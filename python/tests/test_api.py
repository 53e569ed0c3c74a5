"""The public API documents itself: help(zyra.Camera) reads as a user guide."""

import inspect
import pydoc

import zyra


def public_members(cls):
    for name, member in vars(cls).items():
        if name.startswith("_") and name not in ("__init__", "__getitem__", "__setitem__"):
            continue
        if isinstance(member, (property, staticmethod, classmethod)) or inspect.isfunction(member):
            yield name, member


def test_every_public_function_class_method_and_property_has_a_docstring():
    missing = []
    for name in zyra.__all__:
        obj = getattr(zyra, name)
        if not inspect.getdoc(obj):
            missing.append(name)
        if inspect.isclass(obj) and not issubclass(obj, tuple):
            missing += [f"{name}.{member}" for member, value in public_members(obj)
                        if not inspect.getdoc(value)]
    assert missing == []
    assert inspect.getdoc(zyra)


def test_help_on_camera_tells_how_to_use_it():
    text = pydoc.render_doc(zyra.Camera, renderer=pydoc.plaintext)
    for words in ('session.open(name)', "cam.sequence(10)", "(frames, rows, columns)", "cam.frames()",
                  "Ctrl-C", "take turns", 'cam.settings["AndorEMGainCurrent"]', "exposure_range",
                  "Acquires ``count`` frames", "Shows the image dialog"):
        assert words in text, words
