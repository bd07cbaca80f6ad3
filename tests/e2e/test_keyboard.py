"""The keyboard alone reaches every tab of a tab strip and every control of its pages."""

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
