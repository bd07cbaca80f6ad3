"""A run stops from the keyboard and the progress window's close box as it does on its Cancel button."""

import pathlib

import pytest

from desktop import VK_ESCAPE, desktop, wait_for  # noqa: F401
from documents import work_folder  # noqa: F401
from test_wizard_messages import boxes
from wizard import *  # noqa: F403

PROGRESS_CANCEL = 32894
WM_SYSCOMMAND, SC_CLOSE = 0x112, 0xF060
VK_MENU, VK_F4 = 0x12, 0x73


def progress_window(wizard):
    return wizard.desktop.window("Building Document")


STOPS = {
    "Escape": lambda window: window.type_keys(str(VK_ESCAPE)),
    "Enter on the focused Cancel": lambda window: window.type_keys("enter"),
    "Alt+F4": lambda window: window.type_keys(f"{VK_MENU}+{VK_F4}"),
    "the close box": lambda window: window.post(WM_SYSCOMMAND, SC_CLOSE),
    "Cancel": lambda window: window.press(PROGRESS_CANCEL),
}


@pytest.mark.parametrize("stop", STOPS)
def test_a_run_stops_as_cancel_stops_it(wizard, stop):
    # Enough text to keep the run going for many seconds.
    pathlib.Path("long.txt").write_text("Words of a long text that fills many pages.\n" * 400000)
    wizard.start(TEXT_TO_PDF)
    wizard.add_files(pathlib.Path("long.txt").absolute())
    wizard.leave("Text Files Selection List", "Text Conversion Setup", "Setup PDF")
    wizard.start_run("long")
    progress = progress_window(wizard)
    cancel = progress.control(PROGRESS_CANCEL, enabled=True)
    wait_for(lambda: (focus := progress.focus()) and focus.handle == cancel.handle, "the focus on Cancel")
    wizard.look(f"Running, before {stop}")
    STOPS[stop](progress)
    wait_for(lambda: "Stopping" in (progress.now() or progress).text or not progress.now(), "the run to stop")
    said = []

    def ended():
        for box, text in boxes(wizard):
            said.append(text)
            box.close()
            box.wait_until_gone()
        window = wizard.window.now()
        return window and window.enabled and any(c.text == "Finish" for c in wizard.window.children())

    wait_for(ended, "the end of the run")
    wizard.look(f"Stopped by {stop}")
    assert not (wizard.output / "long.pdf").exists()
    assert said == [], said
