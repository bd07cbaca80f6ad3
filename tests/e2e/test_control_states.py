"""What the buttons of the window offer, by what is open and what is selected."""

from desktop import IDOK, TB_ISBUTTONENABLED, wait_for, desktop  # noqa: F401
from test_wizard_messages import BOX_RIGHT, answer, message
from wizard import *  # noqa: F403

TOOLBAR, GENERATE = 0xE800, 32945
FILES, UP, DOWN, SAVE_AS, PREVIOUS = 1165, 1027, 1028, 1029, 1011
TOOL_LIST, TOOL_TITLE = 1019, 900


def test_generate_needs_a_document(wizard, tmp_path):
    (broken := tmp_path / "broken.pdf").write_text("not a document")
    wizard.start(EDIT_BOOKMARKS)
    wizard.open_file(broken)
    wizard.window.press(NEXT)
    box, text = message(wizard)
    assert "broken.pdf" in text
    answer(box, BOX_RIGHT)  # Ignore
    wizard.window.control(text="Preview and Edit the Bookmarks Tree")
    wizard.look("Bookmarks without a document")
    toolbar = wizard.window.control(TOOLBAR)
    assert not toolbar.send(TB_ISBUTTONENABLED, GENERATE)


def previewed(window, name):
    """Whether the preview pane beside the list of inputs names the file."""
    return any(child.text.endswith(name) for child in window.children())


def test_a_selected_input_is_previewed_again_after_previous(wizard, tmp_path):
    window = wizard.start(IMAGES_TO_PDF)
    for name in ("a", "b"):
        output_of("convert", "rose:", tmp_path / f"{name}.png")
    wizard.add_files(tmp_path / "a.png", tmp_path / "b.png")
    window.control(FILES).click(60, 30)  # the first row
    wait_for(lambda: window.control(DOWN).enabled, "the selection")
    wizard.leave("Images Selection List")
    wizard.at("Image(s) Conversion Setup")
    window.press(PREVIOUS)
    wizard.at("Images Selection List")
    wizard.look("Selection after Previous")
    assert window.control(DOWN).enabled and window.control(SAVE_AS).enabled
    wait_for(lambda: previewed(window, "a.png"), "the preview of the selected row")


def test_the_tool_list_opens_unscrolled_when_its_tool_is_in_view(wizard, tmp_path):
    # The selected tool lies in the list's lower half; a click on the first row must still
    # find the first tool there.
    window = wizard.start(IMAGES_FROM_PDF)
    window.press(IDCANCEL)
    window.control(IDOK, text="Start")
    wizard.look("Tool list after Cancel")
    window.control(TOOL_LIST).click(60, 45)
    window.press(IDOK)
    window.control(TOOL_TITLE, text="Create a New PDF Document From Images")
