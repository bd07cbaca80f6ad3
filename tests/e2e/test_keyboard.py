"""The keyboard alone reaches every tab of a tab strip and every control of its pages."""

import time

import pytest
from desktop import VK_DOWN, VK_HOME, desktop, press_until, wait_for  # noqa: F401
from wizard import *  # noqa: F403

TAB_KEYS, VIEWPORT = 0xE811, 0xE810
SIGN, SIGN_SETUP = 1107, 1354
SETUP_PDF_TABS = 6  # of Image(s) to PDF


def shown_page(window):
    """The page that the visible tab strip of the window shows now."""
    return window.control(VIEWPORT).children()[0].handle


def tab_pages(window, count):
    """The page of each tab, in order; the first tab is shown at the end."""
    keys = window.control(TAB_KEYS)
    keys.key(VK_HOME)
    pages = []
    for index in range(count):
        wait_for(lambda: index == 0 or shown_page(window) != pages[-1], "the next tab")
        pages.append(shown_page(window))
        keys.key(VK_DOWN)
    keys.key(VK_HOME)
    wait_for(lambda: shown_page(window) == pages[0], "the first tab")
    return pages


def inside(child, parent):
    return all(a <= b for a, b in zip(parent.rect[:2], child.rect[:2])) and all(
        a >= b for a, b in zip(parent.rect[2:], child.rect[2:]))


def start_at_setup_pdf(wizard, tmp_path):
    window = wizard.start(IMAGES_TO_PDF)
    output_of("convert", "rose:", tmp_path / "a.png")
    wizard.add_files(tmp_path / "a.png")
    wizard.leave(wizard.window.control(901).text, "Image(s) Conversion Setup")
    wizard.at("Setup PDF")
    return window


def test_tab_reaches_the_strip_whose_keys_change_the_tab(wizard, tmp_path):
    window = start_at_setup_pdf(wizard, tmp_path)
    pages = tab_pages(window, SETUP_PDF_TABS)
    strip = press_until(window, "tab", lambda focus: focus.id == TAB_KEYS, "the focus on the strip", most=20)
    wizard.look("Focus on the tab strip")
    for key, index in [("down", 1), ("down", 2), ("up", 1), ("end", 5), ("right", 5), ("home", 0),
                       ("left", 0), ("ctrl+shift+tab", 5), ("ctrl+tab", 0)]:
        window.type_keys(key)
        wait_for(lambda: shown_page(window) == pages[index], f"tab {index} after {key}")
        assert window.focus().handle == strip.handle, key

    # Into the page, where Ctrl with Tab or the page keys still switch, and the focus follows.
    press_until(window, "tab", lambda focus: focus.id != TAB_KEYS, "the focus in the page")
    for keys, index in [("ctrl+tab", 1), ("ctrl+pagedown", 2), ("ctrl+pageup", 1), ("ctrl+shift+tab", 0)]:
        window.type_keys(keys)
        wait_for(lambda: shown_page(window) == pages[index], f"tab {index} after {keys}")
        page = window.control(VIEWPORT).children()[0]
        focus = wait_for(window.focus, "a focus")
        assert focus.now() and inside(focus, page), (keys, focus.text)
    press_until(window, "shift+tab", lambda focus: focus.id == TAB_KEYS, "the focus back on the strip")


def test_a_dialog_switches_its_tabs_by_keyboard(wizard, tmp_path):
    window = start_at_setup_pdf(wizard, tmp_path)
    select_tab(window, 3)  # Security
    window.check(SIGN)
    window.press(SIGN_SETUP)
    dialog = wizard.desktop.window("Digital Signature Setup")
    pages = tab_pages(dialog, 3)
    for keys, index in [("ctrl+tab", 1), ("ctrl+pagedown", 2), ("ctrl+tab", 0), ("ctrl+pageup", 2)]:
        dialog.type_keys(keys)
        wait_for(lambda: shown_page(dialog) == pages[index], f"tab {index} after {keys}")
    wizard.look("Signature tabs by keyboard")
    dialog.press(IDCANCEL)
    dialog.wait_until_gone()


TOOL_LIST, DOCUMENTS_LIST, PAGE_TITLE, PREVIOUS, PREFERENCES = 1019, 1165, 901, 1011, 1008


def is_inside(window, focus):
    return any(child.handle == focus.handle for child in window.children())


@pytest.mark.parametrize("tool, title", [
    (SPLIT_MERGE, "Select Method to Group Pages in Target File"),
    (IMAGES_FROM_PDF, "Choose a Grouping Action for Images"),
    (TEXT_FROM_PDF, "Select Method to Group Extracted Text"),
])
def test_a_page_reached_by_the_keyboard_has_the_focus_on_its_first_control(wizard, tmp_path, tool, title):
    window = wizard.start(tool)
    source = tmp_path / "a.pdf"
    if tool == IMAGES_FROM_PDF:
        output_of("convert", "rose:", tmp_path / "rose.png")
        output_of("mutool", "convert", "-o", source, tmp_path / "rose.png")
    else:
        numbered_pdf(source, 2)
    wizard.add_files(source)
    wizard.at(window.control(PAGE_TITLE).text)
    press_until(window, "tab", lambda f: f.id == NEXT, "the focus on Next", most=30)
    window.type_keys("space")
    wizard.at(title)
    focus = wait_for(window.focus, "the focus on the page")
    wizard.look(f"Focus on {title}")
    assert focus.id not in (NEXT, PREVIOUS) and is_inside(window, focus)
    # Tab goes on from there, and back.
    after = press_until(window, "tab", lambda f: True, "the next control")
    press_until(window, "shift+tab", lambda f: f.handle == focus.handle, "the first control again", most=3)
    assert after.handle != focus.handle


def test_enter_presses_the_focused_button(wizard, tmp_path):
    window = wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 2))
    wizard.at("Documents Selection List")
    press_until(window, "tab", lambda f: f.id == NEXT, "the focus on Next", most=30)
    window.type_keys("enter")
    wizard.at("Select Method to Group Pages in Target File")
    press_until(window, "tab", lambda f: f.id == PREVIOUS, "the focus on Previous", most=30)
    window.type_keys("enter")
    wizard.at("Documents Selection List")
    press_until(window, "tab", lambda f: f.id == PREFERENCES, "the focus on Preferences", most=30)
    window.type_keys("enter")
    preferences = wizard.desktop.window("Preferences")
    preferences.press(IDOK)
    preferences.wait_until_gone()


def test_the_keys_choose_a_tool_when_none_is_chosen_yet(desktop):
    forget_settings()
    desktop.start("PDFKorrin3")
    window = desktop.window("PDF-Korrin")
    tools = window.control(TOOL_LIST)
    assert not window.control(IDOK).enabled
    press_until(window, "tab", lambda f: f.id == TOOL_LIST, "the focus on the tool list", most=10)
    window.type_keys("down")
    window.control(IDOK, enabled=True)
    press_until(window, "tab", lambda f: f.id == IDOK, "the focus on the start button", most=10)
    window.type_keys("enter")
    window.control(NEXT)
    assert tools.now() is None


def test_enter_opens_the_page_ranges_of_the_selected_document(wizard, tmp_path):
    window = wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 3))
    wizard.at("Documents Selection List")
    press_until(window, "tab", lambda f: f.id == DOCUMENTS_LIST, "the focus on the list", most=30)
    window.type_keys("home", "enter")
    dialog = wizard.desktop.window("Edit the Document's Page Range(s)")
    wizard.look("Page ranges by keyboard")
    dialog.press(IDCANCEL)
    dialog.wait_until_gone()


SEND_MODE, SEND_NEED_AUTH, PROXY_TYPE, COMBO_EDIT = 1145, 1177, 1157, 1001
VK_MENU = 0x12
# Each way of sending, what it needs set for all its fields to be enabled, and the field that each
# access key of its panel takes the keyboard to; a combo box that takes typing gives it to its edit.
ACCESS_KEYS = {
    "mail client": (0, None, {"F": 1147, "T": 1023, "C": 1148, "U": 1021, "N": 1146}),
    "smtp": (2, (SEND_NEED_AUTH, True), {"F": 1147, "T": 1023, "C": 1148, "U": 1021, "N": 1146,
                                         "S": COMBO_EDIT, "R": 1024, "O": 1025, "P": 1152, "L": 1178,
                                         "A": SEND_NEED_AUTH}),
    "ftp": (3, None, {"S": 1149, "O": 1150, "U": 1151, "P": 1152, "M": 1159}),
    "http": (4, (PROXY_TYPE, 2), {"L": 1149, "O": 1150, "U": 1151, "P": 1152, "F": 1158, "T": PROXY_TYPE,
                                  "S": 1156, "R": 1155, "E": 1154, "W": 1153}),
}


@pytest.mark.parametrize("mode", ACCESS_KEYS)
def test_each_access_key_of_a_sending_panel_takes_the_keyboard_to_its_field(wizard, tmp_path, mode):
    row, enable, fields = ACCESS_KEYS[mode]
    window = wizard.start(SEND_FILES)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Files Selection List")
    wizard.at("Send Setup")
    window.choose(SEND_MODE, row)
    if enable and enable[0] == SEND_NEED_AUTH:
        window.check(SEND_NEED_AUTH)
    elif enable:
        window.choose(*enable)
    wizard.look(f"Send Setup access keys {mode}")
    reached = {}
    for letter in fields:
        before = window.focus()
        window.type_keys(f"{VK_MENU}+{ord(letter)}")
        # Where the key moves the focus it does so at once; where it does not, a moment tells.
        deadline = time.monotonic() + 3
        while (focus := window.focus()).handle == before.handle and time.monotonic() < deadline:
            time.sleep(0.05)
        reached[letter] = focus.id
    assert reached == fields
