"""Dialogs answered from a file named in ZYRA_DIALOGS, as a test or a
script answers them where no terminal shows them."""

import pytest

import zyra
from conftest import DEMO


@pytest.fixture
def answers(sandbox, monkeypatch):
    def give(text):
        path = sandbox / f"answers-{len(list(sandbox.glob('answers-*')))}.txt"
        path.write_text(text)
        monkeypatch.setenv("ZYRA_DIALOGS", str(path))
    return give


def test_the_image_dialog_applies_what_the_user_entered(demo, answers):
    demo.region = (0, 0, 9, 9)
    answers('dialog 508\nset 12 "0.25"\nclick 1\n')
    assert demo.image_dialog() is True
    assert demo.exposure == 0.25
    assert demo.region is None  # the dialog may have changed it
    answers("escape\n")
    assert demo.image_dialog() is False
    assert demo.exposure == 0.25


def test_a_dialog_without_answers_or_terminal_is_refused(demo, monkeypatch):
    monkeypatch.delenv("ZYRA_DIALOGS", raising=False)
    with pytest.raises(zyra.ZyraError) as refused:
        demo.image_dialog()
    assert refused.value.status == 32
    assert "there is no terminal to show it on" in refused.value.text


def test_the_demonstration_camera_has_no_settings_dialog(demo):
    assert demo.dialog() is True


def test_the_camera_selector_opens_the_chosen_camera(session, answers):
    answers("dialog 524\nselect 4 1\nclick 1\n")
    with session.select() as cam:
        assert cam.name == DEMO
    answers("escape\n")
    assert session.select() is None
