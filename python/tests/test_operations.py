"""The generic layer: operations by name, inputs and outputs in template order."""

import subprocess

import numpy as np
import pytest

import zyra
from conftest import DEMO, ZYRASH


def test_the_operations_are_the_templates_the_module_registers():
    listed = subprocess.run([str(ZYRASH), "--list"], capture_output=True, text=True, check=True).stdout
    templates = [operation.template for operation in zyra.operations()]
    assert templates == listed.splitlines()
    assert len(templates) == 65
    exposure = zyra.operation("zyraexposuretimeset")
    assert exposure.name == "ZYRAExposureTimeSet"
    assert exposure.parameters == (zyra.Parameter("number", "camera_handle"),
                                   zyra.Parameter("number", "value"), zyra.Parameter("varName", "status"))
    assert exposure.inputs == ("camera_handle", "value") and exposure.outputs == ("status",)
    frames = zyra.operation("ZYRAAcquisitionGetFrames")
    assert frames.outputs == ("new_data_folder", "time_name", "status")


def test_outputs_come_back_in_template_order_with_their_names(demo):
    result = zyra.call("ZYRAExposureTimeGetRange", demo.handle)
    assert result == (0.0, 65535.0, 0.001, 0.0)
    assert result._fields == ("minimum", "maximu", "resolution", "status")
    assert type(result).__name__ == "ZYRAExposureTimeGetRange"
    assert zyra.call("ZYRAExposureTimeSet", demo.handle, 0.25) == (0.0,)
    assert zyra.call("ZYRAExposureTimeGet", camera_handle=demo.handle).exposure == 0.25
    assert zyra.call("ZYRAGainGet", demo.handle, 1) == ("1000", 0.0)
    assert zyra.call("ZYRACameraClose", 0) == ()


def test_a_wave_output_is_an_array_and_a_variable_left_unwritten_is_none(demo):
    handle = demo.handle
    zyra.run("ZYRAROISet", handle, 0, 0, 9, 1)
    zyra.run("ZYRAAcquisitionBeginFocus", handle)
    zyra.run("ZYRAAcquisitionStart", handle)
    assert zyra.run("ZYRAAcquisitionFramesAvailable", handle).frames == 1
    wave, elapsed, status = zyra.call("ZYRAAcquisitionGetFrames", handle, 1, 0)
    zyra.call("ZYRAAcquisitionEnd", handle)
    assert status == 0 and elapsed >= 0
    assert wave.dtype == np.uint16 and wave.shape == (2, 10)
    assert wave.tolist() == [list(range(10))] * 2
    # Frame count 0 is refused before any wave is made.
    assert zyra.call("ZYRAAcquisitionGetFrames", handle, 0, 0) == (None, None, 1002.0)


def test_a_status_is_answered_by_call_and_raised_by_run(demo):
    assert zyra.call("ZYRAExposureTimeSet", demo.handle, -1).status == 3
    with pytest.raises(zyra.ZyraError) as refused:
        zyra.run("ZYRAExposureTimeSet", demo.handle, -1)
    assert (refused.value.status, refused.value.operation) == (3, "ZYRAExposureTimeSet")
    assert refused.value.text == "ZYRA: The parameter(s) specified is invalid. "


def test_a_variable_the_operation_reads_is_given_by_its_name(session):
    cam = session.open(DEMO)
    document = zyra.run("ZYRASettingsGet", cam.handle).settings_name
    other = zyra.Session()
    try:
        opened = zyra.call("ZYRASettingsOpenCamera", other.handle, settings=document)
        assert opened.status == 0
        assert opened.settings == document  # the variable is an output too, unchanged
        assert zyra.run("ZYRACameraGetName", opened.camera_handle_name).value_name == DEMO
        # Without it the operation finds no string variable to read.
        with pytest.raises(zyra.HostError) as missing:
            zyra.call("ZYRASettingsOpenCamera", other.handle)
        assert missing.value.number == 185 and missing.value.status is None
        assert missing.value.text == "a string handle is missing"
    finally:
        other.close()


@pytest.mark.parametrize("inputs, named, error, words", [
    ((1,), {}, TypeError, "no value for value"),
    ((1, 2, 3), {}, TypeError, "takes 2 inputs, 3 given"),
    ((1, "0.1"), {}, TypeError, "value takes a number, not text"),
    ((1,), {"valu": 2}, TypeError, "has no parameter 'valu'"),
    ((1, 2), {"value": 2}, TypeError, "value is given twice"),
    ((1, None), {}, TypeError, "must be real number"),
])
def test_inputs_that_do_not_fit_the_template_are_refused_before_the_call(inputs, named, error, words):
    with pytest.raises(error, match=words):
        zyra.call("ZYRAExposureTimeSet", *inputs, **named)


@pytest.mark.parametrize("tag, error, words", [
    (5, TypeError, "tag takes a str, not int"),
    ("a\0b", ValueError, "tag holds a NUL character"),
    ("\udcff", UnicodeEncodeError, "surrogates not allowed"),
])
def test_texts_go_over_as_utf8_without_nul(demo, tag, error, words):
    with pytest.raises(error, match=words):
        zyra.call("ZYRASettingSet", demo.handle, tag, "1")


def test_unknown_operations_and_outputs_given_as_inputs():
    with pytest.raises(ValueError, match="no operation ZYRANoSuch"):
        zyra.call("ZYRANoSuch")
    with pytest.raises(TypeError, match="new_data_folder is an output"):
        zyra.call("ZYRAAcquisitionGetFrames", 1, 1, 0, new_data_folder="w")


def test_host_errors_carry_their_number_and_no_status(session):
    with pytest.raises(zyra.HostError) as long_name:
        zyra.call("ZYRACameraOpen", session.handle, "x" * 300)
    error = long_name.value
    assert isinstance(error, zyra.ZyraError)
    assert (error.number, error.status, error.operation) == (2006, None, "ZYRACameraOpen")
    assert error.text == "a string is longer than its buffer"
    assert str(error) == "ZYRACameraOpen: host error 2006: a string is longer than its buffer"
    # 260 bytes fit; so do 260 bytes of two-byte characters.
    assert zyra.call("ZYRACameraOpen", session.handle, "é" * 130).status != 0


def test_status_texts_of_camera_and_session(demo, session):
    assert zyra.status_text(0, camera=demo.handle) == "ZYRA error: No error!"
    assert zyra.status_text(0, session=session.handle) == "ZYRA: no error."
    assert zyra.status_text(1001, session=session.handle) == "ZYRA XOP error: Invalid camera handle!"
    assert zyra.status_text(5, camera=0) == "ZYRA XOP error: Invalid camera handle!"
