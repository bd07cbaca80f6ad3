"""A screen of 640 x 480: each dialog fits it, keeps OK and Cancel in sight, and Tab shows every control."""

import os
import pathlib
import subprocess
import time

import pytest
from desktop import IDCANCEL, IDOK, Desktop, press_until
from test_converter import TITLE, machine  # noqa: F401
from wizard import *  # noqa: F403

SCREEN = (0, 0, 640, 480)
WM_HSCROLL, WM_VSCROLL, SB_TOP, SB_BOTTOM = 0x114, 0x115, 6, 7
FAILURES_LIST = 1203
SIGN, SIGN_SETUP, WATERMARKS_ADD, WATERMARK_NAME, USE_GLOBAL = 1107, 1354, 1024, 1014, 1340
APP_DEFAULTS = "HKCU\\Software\\Wine\\AppDefaults"
DESKTOPS = "HKCU\\Software\\Wine\\Explorer\\Desktops"
PROGRAMS = ["PDFKorrin3.exe", "Brenna2PDF.exe", "window_driver.exe"]


def wine_reg(*arguments):
    subprocess.run(["wine", "reg", *arguments], capture_output=True, check=True)


@pytest.fixture
def desktop():
    """The program and the driver on a desktop of their own, which is to them a screen of 640 x 480
    whatever the display's size."""
    wine_reg("add", DESKTOPS, "/v", "Small", "/d", "640x480", "/f")
    try:
        for program in PROGRAMS:
            wine_reg("add", f"{APP_DEFAULTS}\\{program}\\Explorer", "/v", "Desktop", "/d", "Small", "/f")
        instance = Desktop()
        yield instance
        instance.end()
    finally:
        for program in PROGRAMS:
            subprocess.run(["wine", "reg", "delete", f"{APP_DEFAULTS}\\{program}", "/f"], capture_output=True)
        wine_reg("delete", DESKTOPS, "/v", "Small", "/f")


def within(rect, area):
    return area[0] <= rect[0] and area[1] <= rect[1] and rect[2] <= area[2] and rect[3] <= area[3]


def covered(spans, length):
    """Whether the spans, from the start of a control, cover all of its length."""
    reached = 0
    for start, end in sorted(spans):
        if start > reached:
            break
        reached = max(reached, end)
    return reached >= length


def out_of_reach(dialog, area, row):
    """Scrolls the dialog by its bars to each corner; returns the controls above the button row of
    which a part never shows in the area."""
    names, lengths, spans = {}, {}, {}
    for vertical in (SB_TOP, SB_BOTTOM):
        for horizontal in (SB_TOP, SB_BOTTOM):
            dialog.send(WM_VSCROLL, vertical)
            dialog.send(WM_HSCROLL, horizontal)
            for control in (c for c in dialog.children() if c.handle not in row):
                names[control.handle] = control.text or control.id
                lengths[control.handle] = [control.rect[axis + 2] - control.rect[axis] for axis in (0, 1)]
                for axis in (0, 1):
                    low, high = control.rect[axis], control.rect[axis + 2]
                    shown = (max(low, area[axis]) - low, min(high, area[axis + 2]) - low)
                    spans.setdefault((control.handle, axis), []).append(shown)
    dialog.send(WM_VSCROLL, SB_TOP)
    dialog.send(WM_HSCROLL, SB_TOP)
    return sorted(str(name) for handle, name in names.items()
                  if not all(covered(spans[handle, axis], lengths[handle][axis]) for axis in (0, 1)))


def check_fits(wizard, dialog, name):
    """The dialog lies on the screen with OK and Cancel in its client area; its scroll bars bring
    every part of the rest into sight above the button row, and so does Tab each control it
    focuses. Returns the ids of the controls Tab went through, and those it left out of sight."""
    wizard.look(f"Small screen {name}")
    assert within(dialog.rect, SCREEN), dialog.rect
    client = dialog.client()
    ok, cancel = dialog.control(IDOK), dialog.control(IDCANCEL)
    assert within(ok.rect, client) and within(cancel.rect, client), (ok.rect, cancel.rect, client)
    above_row = [*client[:3], ok.rect[1]]
    row = {control.handle for control in dialog.children() if control.rect[1] >= ok.rect[1] - 4}
    assert out_of_reach(dialog, above_row, row) == []
    seen, unseen = {}, []
    # OK may be disabled until the dialog is filled in, so the round starts after Cancel.
    press_until(dialog, "tab", lambda f: f.id == IDCANCEL, "the focus on Cancel", most=60)
    while True:
        focus = press_until(dialog, "tab", lambda f: True, "the next control")
        if focus.handle in seen:
            break
        seen[focus.handle] = focus.id
        area = client if focus.handle in row else above_row
        # The dialog scrolls just after the focus has moved.
        deadline = time.monotonic() + 1
        while not within(focus.now().rect, area) and time.monotonic() < deadline:
            time.sleep(0.02)
        if not within(focus.now().rect, area):
            unseen.append(focus.text or focus.id)
    wizard.look(f"Small screen {name} tabbed")
    return seen, unseen


def at_setup_pdf(wizard, tmp_path):
    window = wizard.start(IMAGES_TO_PDF)
    output_of("convert", "rose:", tmp_path / "a.png")
    wizard.add_files(tmp_path / "a.png")
    wizard.leave(wizard.window.control(901).text, "Image(s) Conversion Setup")
    wizard.at("Setup PDF")
    return window


def open_signature_setup(wizard, window):
    select_tab(window, 3)  # Security
    window.check(SIGN)
    window.press(SIGN_SETUP)
    return wizard.desktop.window("Digital Signature Setup")


def open_watermark_editor(wizard, window):
    wizard.desktop.window("Watermarks List Setup").press(WATERMARKS_ADD)
    return wizard.desktop.window("Add New Watermark")


@pytest.mark.parametrize("title, opened, reached", [
    ("Digital Signature Setup", [open_signature_setup], {IDCANCEL, USE_GLOBAL}),
    ("Watermarks List Setup", [lambda wizard, window: open_watermarks_list(wizard)],
     {IDOK, IDCANCEL, USE_GLOBAL, WATERMARKS_ADD}),
    ("Add New Watermark", [lambda wizard, window: open_watermarks_list(wizard), open_watermark_editor],
     {IDOK, IDCANCEL, WATERMARK_NAME}),
])
def test_a_dialog_fits_a_small_screen(wizard, tmp_path, title, opened, reached):
    window = at_setup_pdf(wizard, tmp_path)
    for step in opened:
        dialog = step(wizard, window)
    seen, unseen = check_fits(wizard, dialog, title)
    assert unseen == []
    assert reached <= set(seen.values())


def test_the_converters_report_of_many_documents_fits_a_small_screen(machine):
    names = [f"broken{n:02}.doc" for n in range(30)]
    machine.start(*names)
    report = machine.box("These documents could not be converted:")
    if folder := os.environ.get("KORRIN_SCREENSHOTS"):
        machine.desktop.screenshot(pathlib.Path(folder) / "Small screen converter report.png")
    assert report.text == TITLE
    assert within(report.rect, SCREEN), report.rect
    assert within(report.control(IDOK).rect, report.client())
    listing = report.control(FAILURES_LIST)
    assert within(listing.rect, report.client())
    assert [line.split("\\")[-1] for line in listing.text.splitlines()] == [
        f"{name} (the application could not open it)" for name in names]
    report.press(IDOK)
    report.wait_until_gone()
    machine.exit()
