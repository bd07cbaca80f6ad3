"""The scan tool's window, with the scanner doubles installed in the Wine prefix."""

import os
import pathlib
import shutil
import subprocess

import pytest

from desktop import BIN, VK_RETURN, desktop, wait_for  # noqa: F401
from wizard import NEXT, output_of, wizard  # noqa: F401

SCAN_TO_PDF, SOURCES, MESSAGE_OK, VK_RIGHT = 260, 1163, 1126, 0x27


@pytest.fixture
def scanners():
    manager = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c/windows/system32/twaindsm.dll"
    shutil.copy(BIN / "scanners/TWAINDSM.dll", manager)
    yield
    manager.unlink()


def dismiss_message(wizard, name):
    def boxes():
        others = [w for w in wizard.desktop.windows() if w.handle != wizard.window.handle]
        return [w for w in others if any(child.id == MESSAGE_OK for child in w.children())]

    box = wait_for(boxes, "the message")[0]
    wizard.look(name)
    box.press(MESSAGE_OK)
    box.wait_until_gone()


def save_and_list_pictures(wizard):
    """The page, colours and depth of each."""
    wizard.leave("Images Selection List", "Image(s) Conversion Setup", "Setup PDF")
    (document,) = wizard.save("scan")
    rows = map(str.split, output_of("pdfimages", "-list", document).splitlines()[2:])
    return [f"{row[0]} {row[5]} {row[7]}" for row in rows]


def test_scanned_sheets_become_pages(scanners, wizard):
    wizard.start(SCAN_TO_PDF)
    wizard.leave("Select Scan Source")
    assert save_and_list_pictures(wizard) == ["1 gray 1", "2 gray 8", "3 rgb 8"]


def test_a_jam_is_reported_and_keeps_the_sheets_before_it(scanners, wizard):
    window = wizard.start(SCAN_TO_PDF)
    window.control(SOURCES).key(VK_RIGHT)
    window.control(SOURCES).key(VK_RETURN)
    dismiss_message(wizard, "Jam")
    assert save_and_list_pictures(wizard) == ["1 gray 1", "2 gray 8"]


def test_without_a_source_the_list_stays_empty(wizard):
    window = wizard.start(SCAN_TO_PDF)
    dismiss_message(wizard, "No source")
    window.control(text="Images Selection List")
    window.control(NEXT, enabled=False)


def test_a_killed_wizard_leaves_no_scanned_picture_once_the_program_starts_again(scanners, wizard, tmp_path):
    echoed = subprocess.run(["wine", "cmd", "/c", "echo %TEMP%"], capture_output=True, text=True).stdout
    temp = pathlib.Path(output_of("winepath", "-u", echoed.strip()).strip())
    before = set(temp.rglob("img*.tmp"))
    wizard.start(SCAN_TO_PDF)
    wizard.leave("Select Scan Source")
    wait_for(lambda: set(temp.rglob("img*.tmp")) - before, "the scanned pictures in files")
    wizard.program.kill()
    wizard.program.wait()

    (tmp_path / "a.txt").write_text("a")
    wizard.desktop.start("PDFKorrin3", "TextToPDF", "/i:a.txt", "/o:a.pdf", cwd=tmp_path).wait()
    assert not set(temp.rglob("img*.tmp")) - before
