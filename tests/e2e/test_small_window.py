"""The window at 640 x 480: every control of a tab page can be scrolled into view, and Tab shows it."""

import time

import pytest
from desktop import desktop, press_until, wait_for  # noqa: F401
from wizard import *  # noqa: F403

TAB_KEYS = 0xE811
PAGE_TITLE, VIEWPORT, WM_HSCROLL, WM_VSCROLL, SB_TOP, SB_BOTTOM = 901, 0xE810, 0x114, 0x115, 6, 7
SETUP_PDF = ["General", "Compression", "Graphics", "Security", "Information", "Advanced"]


def scroll(viewport, vertical, horizontal):
    viewport.send(WM_VSCROLL, vertical)
    viewport.send(WM_HSCROLL, horizontal)
    return viewport.children()  # the page comes first


def covered(spans, length):
    """Whether the spans, from the start of a control, cover all of its length."""
    reached = 0
    for start, end in sorted(spans):
        if start > reached:
            break
        reached = max(reached, end)
    return reached >= length


def unreachable(wizard, name):
    """Scrolls the selected page to each corner; returns the controls of which a part never shows."""
    viewport = wizard.window.control(VIEWPORT)
    # Scrolled to its end, the page ends where the scroll bars begin.
    page = scroll(viewport, SB_BOTTOM, SB_BOTTOM)[0]
    view = [*viewport.rect[:2], *page.rect[2:]]
    seen = {}
    for vertical in (SB_TOP, SB_BOTTOM):
        for horizontal in (SB_TOP, SB_BOTTOM):
            _, *controls = scroll(viewport, vertical, horizontal)
            wizard.look(f"{name} {vertical}{horizontal}")
            for control in controls:
                spans = seen.setdefault(control.handle, ([], []))
                for axis in (0, 1):
                    low, high = control.rect[axis], control.rect[axis + 2]
                    spans[axis].append((max(low, view[axis]) - low, min(high, view[axis + 2]) - low))
    return sorted(str(c.text or c.id) for c in controls if not all(
        covered(seen[c.handle][axis], c.rect[axis + 2] - c.rect[axis]) for axis in (0, 1)))


def shown(control, area):
    """Whether the whole control is in the area, or its start where it is larger."""
    for low, high in ((0, 2), (1, 3)):
        start, end = control.rect[low], control.rect[high]
        if end - start <= area[high] - area[low]:
            if start < area[low] or end > area[high]:
                return False
        elif not area[low] <= start < area[high]:
            return False
    return True


def focused_out_of_sight(window, viewport):
    """Tabs through the controls of the viewport's page; returns those that had the focus unseen."""
    inside = {control.handle for control in viewport.children()}
    unseen = []
    focus = press_until(window, "tab", lambda f: f.handle in inside, "the focus in the page", most=40)
    while focus.handle in inside:
        # The viewport scrolls just after the focus has moved.
        deadline = time.monotonic() + 1
        while not shown(focus.now(), viewport.client()) and time.monotonic() < deadline:
            time.sleep(0.02)
        if not shown(focus.now(), viewport.client()):
            unseen.append(focus.text or focus.id)
        focus = press_until(window, "tab", lambda f: True, "the next control")
    return unseen


def reach_page(wizard, tool, tmp_path, title):
    window = wizard.start(tool)
    window.move(0, 0, 640, 480)
    if tool == IMAGES_TO_PDF:
        output_of("convert", "rose:", tmp_path / "a.png")
        wizard.add_files(tmp_path / "a.png")
    elif tool == TEXT_TO_PDF:
        (tmp_path / "a.txt").write_text("text\n")
        wizard.add_files(tmp_path / "a.txt")
    elif tool in (TEXT_FROM_PDF, OPTIMIZE):
        wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    else:
        wizard.open_file(numbered_pdf(tmp_path / "a.pdf", 1))
    while not any(child.id == PAGE_TITLE and child.text == title for child in window.children()):
        wizard.leave(window.control(PAGE_TITLE).text)
    wizard.at(title)
    return window


@pytest.mark.parametrize("tool, title, tabs", [
    (IMAGES_TO_PDF, "Image(s) Conversion Setup", ["Page Settings", "Image(s) Layout Rules"]),
    (IMAGES_TO_PDF, "Setup PDF", SETUP_PDF),
    (TEXT_TO_PDF, "Text Conversion Setup", ["Page Settings", "Text Conversion"]),
    (PAGES_SETUP, "Page(s) Setup", ["Pages", "Thumbnails"]),
    (PAGES_SETUP, "Setup PDF", ["General", "Optimization"]),
])
def test_a_small_window_scrolls_its_tab_pages(wizard, tmp_path, tool, title, tabs):
    window = reach_page(wizard, tool, tmp_path, title)
    for index, tab in enumerate(tabs):
        select_tab(window, index)
        assert unreachable(wizard, f"Small {title} {tab}") == [], tab


@pytest.mark.parametrize("tool, title, count", [
    (IMAGES_TO_PDF, "Image(s) Conversion Setup", 2),
    (IMAGES_TO_PDF, "Setup PDF", len(SETUP_PDF)),
    (TEXT_TO_PDF, "Text Conversion Setup", 2),
    (PAGES_SETUP, "Page(s) Setup", 2),
    (TEXT_FROM_PDF, "Save Setup", 2),
])
def test_a_small_window_shows_each_control_that_tab_focuses(wizard, tmp_path, tool, title, count):
    window = reach_page(wizard, tool, tmp_path, title)
    press_until(window, "tab", lambda f: f.id == TAB_KEYS, "the focus on the strip", most=40)
    for index in range(count):
        viewport = window.control(VIEWPORT)
        assert focused_out_of_sight(window, viewport) == [], index
        wizard.look(f"Small {title} focus {index}")
        press_until(window, "tab", lambda f: f.id == TAB_KEYS, "the focus on the strip again", most=40)
        window.type_keys("down")


SEND_MODE, SMTP, FTP, HTTP = 1145, 2, 3, 4
SEND_VIEW, NEED_AUTH = 1310, 1177


@pytest.mark.parametrize("mode", [SMTP, FTP, HTTP])
def test_a_small_window_reaches_each_sending_panel(wizard, tmp_path, mode):
    window = wizard.start(SEND_FILES)
    window.move(0, 0, 640, 480)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Files Selection List")
    wizard.at("Send Setup")
    window.choose(SEND_MODE, mode)
    if mode == SMTP:
        window.check(NEED_AUTH)
    view = window.control(SEND_VIEW)
    press_until(window, "tab", lambda f: f.id == SEND_MODE, "the focus on the way of sending", most=40)
    assert focused_out_of_sight(window, view) == []
    wizard.look(f"Small Send Setup {mode}")


def cut_by_the_button_row(window):
    """The controls that start above the navigation bar and end under it."""
    children = window.children()
    top, next_button = window.control(PAGE_TITLE).rect[3], window.control(NEXT).rect
    bar = min(c.rect[1] for c in children if c.id == 0 and top < c.rect[1] <= next_button[1]
              and c.rect[3] >= next_button[3])
    return [c.text or c.id for c in children if top <= c.rect[1] < bar < c.rect[3]]


@pytest.mark.parametrize("tool, title", [
    (EXTRACT_PAGES, "Select Pages for Extraction"),
    (SPLIT_MERGE, "Select Method to Group Pages in Target File"),
    (TEXT_FROM_PDF, "Select Method to Group Extracted Text"),
])
def test_a_small_window_shows_the_whole_of_a_page_without_tabs(wizard, tmp_path, tool, title):
    if tool == SPLIT_MERGE:
        window = wizard.start(tool)
        window.move(0, 0, 640, 480)
        wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
        wizard.leave(window.control(PAGE_TITLE).text)
        wizard.at(title)
    else:
        window = reach_page(wizard, tool, tmp_path, title)
    wizard.look(f"Small {title}")
    assert cut_by_the_button_row(window) == []



PAGE_VIEW = 0xE812
SMALL_SIZES = [(256, 128), (300, 260), (500, 380)]
SIZE_IDS = ["smallest", "300x260", "500x380"]


def sized(window, size):
    """Moves the window to the size, or to its smallest where that is smaller."""
    window.move(0, 0, *size)
    time.sleep(0.3)  # the page is laid out and painted after the window has taken its size
    return window.now()


# A window made smaller than its page scrolls the page in the view between the page title and the
# navigation bar, so that each control that Tab focuses is wholly shown, as the Start button of the
# first page; the smallest window keeps a strip of the page between the bars.
@pytest.mark.parametrize("size", SMALL_SIZES, ids=SIZE_IDS)
def test_a_window_smaller_than_its_page_shows_each_control_that_tab_focuses(wizard, size):
    key = REGISTRY + r"\Settings\SelectWizard\LastSelectedWizar"
    output_of("wine", "reg", "add", key, "/ve", "/t", "REG_DWORD", "/d", str(OPTIMIZE), "/f")
    wizard.desktop.start("PDFKorrin3")
    window = wizard.window = wizard.desktop.window("PDF-Korrin")
    window.control(IDOK, enabled=True)
    sized(window, size)
    view = window.control(PAGE_VIEW)
    assert view.rect[3] > view.rect[1]
    assert focused_out_of_sight(window, view) == []
    wizard.look(f"Small tool selection {size[0]}x{size[1]}")


# One page of every kind, each of a tool that has it: the lists of files, the tab pages of
# settings, the pages of one open file, of its pages, of its optimisation and of its bookmarks, the
# save pages with and without tabs, and a page made from a dialog template.
@pytest.mark.parametrize("size", SMALL_SIZES, ids=SIZE_IDS)
@pytest.mark.parametrize("tool, title", [
    (TEXT_TO_PDF, "Text Files Selection List"),
    (TEXT_TO_PDF, "Text Conversion Setup"),
    (IMAGES_TO_PDF, "Setup PDF"),
    (PAGES_SETUP, "Open PDF File"),
    (PAGES_SETUP, "Page(s) Setup"),
    (OPTIMIZE, "PDF(s) Optimization Setup"),
    # The bookmarks editor reports no height of its own, so where the window is small its tree
    # lies below a page that is no taller than its caption.
    pytest.param(EDIT_BOOKMARKS, "Preview and Edit the Bookmarks Tree", marks=pytest.mark.xfail(
        reason="the bookmarks editor reports no minimum height")),
    (TEXT_FROM_PDF, "Save Setup"),
    (OPTIMIZE, "Save Setup"),
    (EXTRACT_PAGES, "Select Pages for Extraction"),
])
def test_each_kind_of_page_shows_each_control_that_tab_focuses(wizard, tmp_path, tool, title, size):
    window = reach_page(wizard, tool, tmp_path, title)
    window = sized(window, size)
    view = window.control(PAGE_VIEW)
    assert view.rect[3] > view.rect[1], "no room is left for the page"
    wizard.look(f"Small {title} {size[0]}x{size[1]}")
    assert focused_out_of_sight(window, view) == []


COMMAND_BAR = {1007: "Select Tool", 1008: "Preferences...", 57670: "Help"}
NAVIGATION_BAR = {1011: "Previous", NEXT: "Next", IDCANCEL: "Cancel"}


def meet(a, b):
    """Whether two rectangles, as left, top, right, bottom, share some of their area."""
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


# No button of the command bar or of the navigation bar covers another at any width that the
# window takes, down to its narrowest, and each stays within the window; at 300 wide Preferences
# covered Select Tool.
def test_no_button_of_the_bars_covers_another_at_any_width(wizard):
    window = wizard.start(TEXT_TO_PDF)
    window.control(text="Text Files Selection List")
    for width in (256, 300, 420, 640, 900):
        window.move(0, 0, width, 400)
        wait_for(lambda: window.now().rect[2] - window.now().rect[0] == width, f"the window {width} wide")
        client = window.client()
        time.sleep(0.3)  # for the picture: the window paints what a wider size uncovers
        wizard.look(f"Bars {width} wide")
        for bar in (COMMAND_BAR, NAVIGATION_BAR):
            buttons = {name: window.control(id).now().rect for id, name in bar.items()}
            names = list(buttons)
            for i, first in enumerate(names):
                left, _, right, _ = buttons[first]
                assert client[0] <= left < right <= client[2], (width, first, buttons[first], client)
                for second in names[i + 1:]:
                    assert not meet(buttons[first], buttons[second]), (width, first, second, buttons)
