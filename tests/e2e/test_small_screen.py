"""A screen of 640 x 480: each dialog fits it, keeps OK and Cancel in sight, and Tab shows every control."""

import os
import pathlib
import subprocess
import time

import pytest
from desktop import IDCANCEL, IDOK, Desktop, press_until, wait_for
from documents import work_folder  # noqa: F401
from test_converter import CLASSES, IDYES, NOT_INSTALLED, PREFERENCES, TITLE, machine  # noqa: F401
from test_picture_messages import GOOD, pictures_pdf
from test_run_account import CUT_FLATE, in_the_window, on_the_command_line
from test_wizard_messages import BOX_RIGHT, OUTCOMES_LIST
from wizard import *  # noqa: F403

SCREEN = (0, 0, 640, 480)
SIZES = pytest.mark.parametrize("screen", [(640, 480), (800, 600)], indirect=True, ids=["640x480", "800x600"])
WM_HSCROLL, WM_VSCROLL, SB_TOP, SB_BOTTOM, EM_POSFROMCHAR = 0x114, 0x115, 6, 7, 0xD6
FAILURES_LIST = 1203
SIGN, SIGN_SETUP, WATERMARKS_ADD, WATERMARK_NAME, USE_GLOBAL = 1107, 1354, 1024, 1014, 1340
APP_DEFAULTS = "HKCU\\Software\\Wine\\AppDefaults"
DESKTOPS = "HKCU\\Software\\Wine\\Explorer\\Desktops"
PROGRAMS = ["PDFKorrin3.exe", "Brenna2PDF.exe", "window_driver.exe"]


def wine_reg(*arguments):
    subprocess.run(["wine", "reg", *arguments], capture_output=True, check=True)


@pytest.fixture
def screen(request):
    """The screen as left, top, right, bottom: 640 x 480 unless a test names another size."""
    width, height = getattr(request, "param", SCREEN[2:])
    return (0, 0, width, height)


@pytest.fixture
def desktop(screen):
    """The program and the driver on a desktop of their own, which is to them a screen of that
    size whatever the display's size."""
    wine_reg("add", DESKTOPS, "/v", "Small", "/d", f"{screen[2]}x{screen[3]}", "/f")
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


def box_fits(desktop, box, screen, name):
    """The box has its title and lies on the screen, and each control it shows lies in its
    client area."""
    if folder := os.environ.get("KORRIN_SCREENSHOTS"):
        desktop.screenshot(pathlib.Path(folder) / f"Small screen {name} {screen[2]}x{screen[3]}.png")
    assert box.text == TITLE
    assert within(box.rect, screen), box.rect
    client = box.client()
    assert [c.text or c.id for c in box.children() if not within(c.rect, client)] == []


@SIZES
def test_the_converters_boxes_and_report_of_many_documents_fit_a_small_screen(machine, screen):
    machine.edit_registry(remove=[rf"{CLASSES}\Excel.Application"])
    names = [f"broken{n:02}.doc" for n in range(30)]
    for name in [*names, "sheet.xls"]:
        (machine.inbox / name).touch()
    machine.program = machine.desktop.start("Brenna2PDF", cwd=machine.folder)
    question = machine.box("contains files that may be processed")
    box_fits(machine.desktop, question, screen, "converter question")
    question.press(IDYES)
    missing = machine.box("MS Excel application is not installed")
    box_fits(machine.desktop, missing, screen, "converter application missing")
    missing.close()
    missing.wait_until_gone()
    report = machine.box("These documents could not be converted:")
    box_fits(machine.desktop, report, screen, "converter report")
    listing = report.control(FAILURES_LIST)
    assert sorted(line.split("\\")[-1] for line in listing.text.splitlines() if line) == [
        *(f"{name} (the application could not open it)" for name in names), f"sheet.xls {NOT_INSTALLED}"]
    # Each reason is read without scrolling sideways: the first document's line ends in sight.
    first = listing.text.split("\n")[0]
    assert listing.send(EM_POSFROMCHAR, len(first) - 1) & 0xFFFF < listing.rect[2] - listing.rect[0]
    assert report.focus().id == IDOK
    report.press(IDOK)
    report.wait_until_gone()
    machine.exit()


@SIZES
def test_the_converters_box_without_its_driver_fits_a_small_screen(machine, screen):
    machine.edit_registry(remove=[PREFERENCES])
    machine.program = machine.desktop.start("Brenna2PDF", cwd=machine.folder)
    box = machine.box("printer driver is not installed")
    box_fits(machine.desktop, box, screen, "converter without its driver")
    # The program's only window: the keyboard is on it.
    focus = wait_for(box.focus, "the focus")
    assert focus.id == IDOK
    box.close()
    assert machine.program.wait(60) == 0


@SIZES
def test_the_wizards_outcomes_of_many_pictures_fit_a_small_screen(wizard, screen):
    """Thirty damaged pictures: the box of the stage's outcomes lies on the screen with OK in
    sight and the keyboard on it, and its list holds each line the command line writes."""
    for n in range(30):
        pictures_pdf(f"p{n:02}.pdf", [GOOD, CUT_FLATE])
    sources = sorted(pathlib.Path().absolute().glob("p*.pdf"))
    lines, written = on_the_command_line(sources, IMAGES_FROM_PDF, "i<Auto Number>.bmp")
    assert len(lines) == 30
    lists = []

    def on_box(box, text):
        if not any(c.id == OUTCOMES_LIST for c in box.children()):
            return
        wizard.look(f"Small screen outcomes {screen[2]}x{screen[3]}")
        assert box.text == "PDF-Korrin 3.5"
        assert within(box.rect, screen), box.rect
        assert within(box.control(OUTCOMES_LIST).rect, box.client())
        assert within(box.control(BOX_RIGHT).rect, box.client())
        assert box.focus().id == BOX_RIGHT
        lists.append([line for line in text.split("\n") if line])

    wizard.output.mkdir()
    said, written_here = in_the_window(wizard, sources, IMAGES_FROM_PDF, "i<Auto Number>.bmp", on_box)
    assert lists == [lines]
    assert written_here == written
