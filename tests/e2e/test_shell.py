"""The main frame, its language, and a stage with its questions."""

import subprocess

import pytest

from desktop import IDOK, PATIENCE, VK_END, VK_ESCAPE, VK_RETURN, VK_TAB, wait_for
from desktop import desktop  # noqa: F401

TITLE = "PDF-Korrin 3.5"
SETTINGS = r"HKCU\Software\Morvane Software\PDFVarnel3"
SELECT_TOOL, PREFERENCES, NEXT = 1007, 1008, 1009
REGIONAL_SETTINGS, LANGUAGE_LIST, SET_LANGUAGE = 1201, 1202, 1203
PASSWORD, NO_TO_ALL, ABORT, RETRY, CANCEL_STAGE = 1152, 1169, 3, 4, 32894


def registry(*arguments):
    subprocess.run(["wine", "reg", *arguments, "/f"], capture_output=True)


@pytest.fixture(autouse=True)
def fresh_settings():
    registry("delete", SETTINGS)
    yield
    registry("delete", SETTINGS)


def test_one_instance_keeps_its_bounds_over_a_restart(desktop):
    first = desktop.start("PDFKorrin3")
    frame = desktop.window(TITLE)
    assert desktop.start("PDFKorrin3").wait(PATIENCE) == 0
    assert len(desktop.windows(TITLE)) == 1

    frame.move(100, 120, 700, 500)
    wait_for(lambda: frame.now().rect == [100, 120, 800, 620], "the move")
    frame.close()
    assert first.wait(PATIENCE) == 1

    desktop.start("PDFKorrin3")
    frame = desktop.window(TITLE)
    wait_for(lambda: frame.now().rect == [100, 120, 800, 620], "the stored bounds")


def test_a_language_file_changes_the_open_windows(desktop, tmp_path):
    lines = ["$langname=Deutsch", "$productID=PDFVarnel3", "$langid=0x407"]
    lines += ['"Select Tool"="Werkzeug"', '"Close"="Schließen"']
    (tmp_path / "german.qvl").write_text("\r\n".join(lines) + "\r\n", encoding="utf-16")
    key = SETTINGS + r"\Settings\Application\Localization"
    registry("add", key, "/v", "LanguagesPath", "/d", "Z:" + str(tmp_path).replace("/", "\\"))

    desktop.start("PDFKorrin3")
    frame = desktop.window(TITLE)
    frame.press(PREFERENCES)
    dialog = desktop.window("Preferences...")
    dialog.check(REGIONAL_SETTINGS, False)
    dialog.control(LANGUAGE_LIST, enabled=True).key(VK_END)
    dialog.press(SET_LANGUAGE)
    dialog.control(IDOK, text="Schließen")
    frame.control(SELECT_TOOL, text="Werkzeug")


def answer_the_questions(desktop):
    program = desktop.start("gallery", "stage")
    frame = desktop.window(TITLE)
    frame.press(NEXT)
    dialog = desktop.window("Enter Password")
    dialog.type(PASSWORD, "sesame")
    dialog.control(PASSWORD).key(VK_RETURN)
    desktop.window("Confirm File Replace").control(NO_TO_ALL).click(10, 10)
    dialog = desktop.window("Error Writing File")
    dialog.control(RETRY).key(VK_ESCAPE)
    dialog.control(ABORT).key(VK_TAB)
    dialog.control(RETRY).key(VK_RETURN)
    dialog.wait_until_gone()
    return program, frame


ANSWERS = ["password sesame", f"replace {NO_TO_ALL}", f"write error {RETRY}", "cancelled"]


def test_cancel_ends_a_stage_and_gives_the_frame_back(desktop):
    program, frame = answer_the_questions(desktop)
    progress = desktop.window("Working")
    assert not frame.now().enabled
    progress.press(CANCEL_STAGE)
    progress.wait_until_gone()
    assert frame.now().enabled
    frame.close()
    assert program.communicate(timeout=PATIENCE)[0].splitlines() == ANSWERS


def test_closing_in_mid_run_waits_for_the_worker(desktop):
    program, frame = answer_the_questions(desktop)
    frame.close()
    assert program.communicate(timeout=PATIENCE)[0].splitlines() == ANSWERS
    assert program.returncode == 0
