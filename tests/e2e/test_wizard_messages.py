"""What the window tells a user who meets a failure, and how it looks when it is small."""

import pytest
from desktop import desktop, wait_for  # noqa: F401
from wizard import *  # noqa: F403

DOCUMENTS = "Documents Selection List"
LIST, REMOVE, IMPORT, HELP = 1165, 1026, 1030, 57670
BOX_RIGHT, BOX_TEXT = 1126, 1127
PROMPT, PASSWORD = 1038, 1152
DETAIL, IDABORT = 1170, 3


def message(wizard):
    """Waits for a message box and returns it with its text."""

    def boxes():
        others = [w for w in wizard.desktop.windows() if w.handle != wizard.window.handle]
        return [(w, c.text) for w in others for c in w.children() if c.id == BOX_TEXT and c.text]

    return wait_for(boxes, "the message")[0]


def answer(box, button):
    box.press(button)
    box.wait_until_gone()


def test_an_unreadable_input_is_named_and_can_be_skipped(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    broken = tmp_path / "broken.pdf"
    broken.write_bytes(b"%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n")
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "A"), broken)
    wizard.leave(DOCUMENTS)
    box, text = message(wizard)
    file_line, error_line = text.split("\n", 1)
    assert file_line == windows_path(broken)
    assert error_line.startswith("Error: ")
    wizard.look("Named file in a question")
    answer(box, BOX_RIGHT)  # Ignore
    wizard.leave("Select Method to Group Pages in Target File", "Preview and Edit the Documents List", "Setup PDF")
    (merged,) = wizard.save("all")
    assert words_of(merged) == ["A1"]


def test_a_name_too_long_for_the_system_is_called_so(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "A"))
    wizard.leave(DOCUMENTS, "Select Method to Group Pages in Target File", "Preview and Edit the Documents List", "Setup PDF")
    wizard.at("Save Setup")
    wizard.window.type(FOLDER, windows_path(wizard.output))
    wizard.window.type(FILE_NAME, "n" * 300)
    wizard.window.check(VIEW_AFTERWARDS, False)
    wizard.window.press(NEXT)
    dialog = wizard.desktop.window("Error Writing File")
    assert dialog.control(DETAIL).text.strip() == "Error: [Operating system] File name is too long."
    wizard.look("Name too long")
    answer(dialog, IDABORT)
    assert not list(wizard.output.iterdir())


def test_a_wrong_password_is_said_to_be_refused(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    locked = tmp_path / "locked.pdf"
    output_of("qpdf", "--allow-weak-crypto", "--encrypt", "right", "owner", "128", "--use-aes=n", "--",
              numbered_pdf(tmp_path / "plain.pdf", 1, "Locked"), locked)
    wizard.add_files(locked)
    prompts = []
    for password in ("wrong", "right"):
        dialog = wizard.desktop.window("Enter Password")
        prompts.append(dialog.control(PROMPT).text)
        if password == "right":
            wizard.look("Refused password")
        dialog.type(PASSWORD, password)
        answer(dialog, IDOK)
    assert prompts == ["Please enter a Document Open Password:", "The password was not accepted. Try again:"]
    wizard.leave(DOCUMENTS, "Select Method to Group Pages in Target File", "Preview and Edit the Documents List", "Setup PDF")
    (merged,) = wizard.save("opened")
    assert words_of(merged) == ["Locked1"]


def test_help_and_import_send_the_user_nowhere_unusable(wizard):
    window = wizard.start(IMAGES_TO_PDF)
    window.press(HELP)
    box, text = message(wizard)
    assert text.endswith("The help file is not installed.")
    wizard.look("No help file")
    answer(box, BOX_RIGHT)

    window.press(IMPORT)
    box, text = message(wizard)
    assert "import sources are not found" in text and "Select" not in text
    wizard.look("No import source")
    answer(box, BOX_RIGHT)


@pytest.mark.parametrize("tool", [SPLIT_MERGE, IMAGES_TO_PDF])  # without and with Import...
def test_a_small_window_keeps_the_list_buttons_whole(wizard, tool):
    window = wizard.start(tool)
    window.move(0, 0, 640, 480)
    list_right = wait_for(lambda: (r := window.control(LIST).rect)[2] - r[0] < 600 and r[2], "the new size")
    assert window.control(REMOVE).rect[2] <= list_right
    wizard.look(f"Small window {tool}")
