"""Settings documents: saved to the default settings file, restored from it
or from a document's text."""

import pytest

import zyra
from conftest import DEMO

HEADER = '<?xml version="1.0"?>\n<!DOCTYPE zyra>\n<ZYRA version="2">\n'


def test_the_demonstration_camera_is_restored_with_its_default_settings(sandbox, demo):
    demo.exposure = 0.3
    demo.save_settings()
    saved = (sandbox / "appdata" / "Morvane" / "ZYRA" / "default.zyra").read_text()
    assert saved.startswith(HEADER) and "<MorvaneCorporationDemonstration>" in saved
    assert demo.settings.document() == saved
    with zyra.Session() as later:
        with later.restore() as cam:
            # Its document names the camera and nothing else.
            assert (cam.name, cam.exposure) == (DEMO, 0.01)
        with later.open("") as cam:
            assert cam.name == DEMO


def test_an_andor_camera_comes_back_with_its_acquisition_settings(andor, session):
    with session.open("AndorTechnology") as cam:
        cam.exposure = 0.25
        cam.settings["AndorEMGainMode"] = 2
        cam.settings["AndorEMGainCurrent"] = 40
        cam.save_settings()
        document = cam.settings.document()
    assert 'Exposure="0.250000"' in document
    with zyra.Session() as later:
        with later.restore() as cam:
            assert cam.exposure == 0.25
            assert cam.settings["AndorEMGainCurrent"] == "40"
    with zyra.Session() as other:
        with other.open_settings(document.replace('Exposure="0.250000"', 'Exposure="0.125000"')) as cam:
            assert cam.exposure == 0.125


def test_a_document_that_names_no_camera(session):
    with pytest.raises(zyra.ZyraError) as refused:
        session.open_settings(HEADER + "</ZYRA>")
    assert refused.value.status == 1006
    assert refused.value.text == "ZYRA XOP error: Operation canceled!"
