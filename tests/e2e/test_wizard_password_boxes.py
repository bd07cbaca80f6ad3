"""What another program can take of a password typed in the window: what the shortcuts for copying and
cutting put on the clipboard, and what the box tells a program that asks it for its text."""

import pytest
from desktop import desktop, wait_for  # noqa: F401
from test_wizard_protected import ASKED, PASSWORD, PROMPT, locked_pdf, NEED_OWNER, NEED_USER, OWNER, USER, optimization_security
from wizard import *  # noqa: F403

EM_GETSEL, EM_SETSEL = 0xB0, 0xB1
SEND_MODE, FTP, HTTP, PROXY_TYPE, BY_PROXY = 1145, 3, 4, 1157, 2
FTP_USER, FTP_PASSWORD, PROXY_PASSWORD = 1151, 1152, 1153
# Ctrl+C, Ctrl+Insert, Ctrl+X and Shift+Delete, by their virtual keys.
SHORTCUTS = ["ctrl+67", "ctrl+45", "ctrl+88", "shift+46"]


def shortcut_on(wizard, box, chord, window=None):
    """Selects the whole text of the box, presses the chord in it and gives what the clipboard holds."""
    window = window or wizard.window
    control = window.control(box, enabled=True)
    control.click(3, 3)
    wait_for(lambda: (focus := window.focus()) and focus.handle == control.handle, "the focus in the box")
    control.send(EM_SETSEL, 0, -1)
    wizard.desktop.clipboard(empty=True)
    wait_for(lambda: (ends := control.send(EM_GETSEL)) & 0xFFFF != ends >> 16, "the selection")
    window.type_keys(chord)
    # The keys come in order: once the End key after the chord has ended the selection, the chord's
    # work is done.
    window.type_keys("end")
    wait_for(lambda: (ends := control.send(EM_GETSEL)) & 0xFFFF == ends >> 16, "the keys")
    return wizard.desktop.clipboard()


def security_boxes(wizard, tmp_path):
    optimization_security(wizard, tmp_path)
    for box, check in ((USER, NEED_USER), (OWNER, NEED_OWNER)):
        wizard.window.check(check)
        wizard.window.type(box, f"Zs3cret{box}")
    return USER, OWNER


def send_boxes(wizard, tmp_path):
    wizard.start(SEND_FILES)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Files Selection List")
    wizard.window.choose(SEND_MODE, HTTP)
    wizard.window.choose(PROXY_TYPE, BY_PROXY)
    wizard.window.type(PROXY_PASSWORD, f"Zs3cret{PROXY_PASSWORD}")
    wizard.window.choose(SEND_MODE, FTP)
    for box in (FTP_USER, FTP_PASSWORD):
        wizard.window.type(box, f"Zs3cret{box}")
    return FTP_PASSWORD


# A password box keeps its text, where the system's edit control would copy or move it to the
# clipboard; a box of another kind copies as ever.
@pytest.mark.parametrize("page", [security_boxes, send_boxes])
def test_a_password_box_gives_nothing_to_the_clipboard(wizard, tmp_path, page):
    boxes = page(wizard, tmp_path)
    for box in boxes if isinstance(boxes, tuple) else (boxes,):
        for chord in SHORTCUTS:
            assert "Zs3cret" not in shortcut_on(wizard, box, chord), (box, chord)
    if page is send_boxes:
        assert shortcut_on(wizard, FTP_USER, "ctrl+67") == f"Zs3cret{FTP_USER}"
        assert wizard.window.control(FTP_USER).line() == f"Zs3cret{FTP_USER}"


# The question for a source's password is a dialog of its own, whose keys the frame does not see.
def test_the_question_for_a_password_gives_nothing_to_the_clipboard(wizard, tmp_path):
    wizard.start(OPTIMIZE)
    wizard.add_files(locked_pdf(tmp_path / "locked.pdf"))
    wizard.window.press(NEXT)
    dialog = wait_for(lambda: next((w for w in wizard.desktop.windows("Enter Password")
                                    if any(c.id == PROMPT and c.text == ASKED for c in w.children())), None), ASKED)
    dialog.type(PASSWORD, "Zs3cret")
    for chord in SHORTCUTS:
        assert "Zs3cret" not in shortcut_on(wizard, PASSWORD, chord, dialog), chord
    dialog.type(PASSWORD, "open")
    dialog.press(IDOK)
    dialog.wait_until_gone()


# The program itself reads the box as ever: the file opens with the password typed.
def test_a_password_box_tells_another_program_nothing(wizard, tmp_path):
    boxes = security_boxes(wizard, tmp_path)
    for box in boxes:
        assert (wizard.window.control(box).text, wizard.window.control(box).line()) == ("", ""), box
    wizard.window.type(USER, "Zs3cret")
    wizard.leave("Setup PDF")
    (written,) = wizard.save("out")
    assert "Supplied password is user password" in output_of("qpdf", "--password=Zs3cret", "--show-encryption", written)
