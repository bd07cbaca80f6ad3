"""The window at 640 x 480: every control of a tab page can be scrolled into view."""

import pytest
from desktop import VK_DOWN, VK_HOME, desktop, wait_for  # noqa: F401
from wizard import *  # noqa: F403

VIEWPORT, WM_HSCROLL, WM_VSCROLL, SB_TOP, SB_BOTTOM = 0xE810, 0x114, 0x115, 6, 7
BAR = 17  # at most the width of a scroll bar
SETUP_PDF = ["General", "Compression", "Graphics", "Security", "Information", "Advanced"]


def select_tab(window, index):
    for child in window.children():
        if child.id == 0:  # the tab strip is among them
            child.key(VK_HOME)
            for _ in range(index):
                child.key(VK_DOWN)


def unreachable(wizard, name):
    """Scrolls the selected page to each corner; returns the controls that are never whole in view."""
    viewport = wizard.window.control(VIEWPORT)
    left, top, right, bottom = viewport.rect
    shown = {}
    for vertical in (SB_TOP, SB_BOTTOM):
        for horizontal in (SB_TOP, SB_BOTTOM):
            viewport.send(WM_VSCROLL, vertical)
            viewport.send(WM_HSCROLL, horizontal)
            wizard.look(f"{name} {vertical}{horizontal}")
            _, *controls = viewport.children()  # the page comes first
            for control in controls:
                x0, y0, x1, y1 = control.rect
                inside = x0 >= left and y0 >= top and x1 <= right - BAR and y1 <= bottom - BAR
                shown[control.handle] = shown.get(control.handle, False) or inside
    # A caption as wide as the page cannot be whole in a narrower view.
    fits = [c for c in viewport.children()[1:] if c.rect[2] - c.rect[0] <= right - left - BAR]
    texts = {c.handle: c.text or c.id for c in fits}
    return sorted(str(texts[h]) for h, whole in shown.items() if h in texts and not whole)


@pytest.mark.parametrize("tool, title, tabs", [
    (IMAGES_TO_PDF, "Image(s) Conversion Setup", ["Page Settings", "Image(s) Layout Rules"]),
    (IMAGES_TO_PDF, "Setup PDF", SETUP_PDF),
    (TEXT_TO_PDF, "Text Conversion Setup", ["Page Settings", "Text Conversion"]),
])
def test_a_small_window_scrolls_its_tab_pages(wizard, tmp_path, tool, title, tabs):
    window = wizard.start(tool)
    window.move(0, 0, 640, 480)
    if tool == IMAGES_TO_PDF:
        wizard.add_files(picture(tmp_path / "a.png"))
    else:
        (tmp_path / "a.txt").write_text("text\n")
        wizard.add_files(tmp_path / "a.txt")
    while not window.children() or not any(child.text == title for child in window.children()):
        wizard.leave(next(c.text for c in window.children() if c.id == 901))
    wizard.at(title)
    for index, tab in enumerate(tabs):
        select_tab(window, index)
        assert unreachable(wizard, f"Small {title} {tab}") == [], tab


def picture(path):
    output_of("convert", "rose:", path)
    return path
