"""What the window says is spelt right, and names what the user sees rather than the options file."""

import pathlib

import pytest

from desktop import desktop  # noqa: F401
from documents import work_folder  # noqa: F401
from test_run_account import in_the_window
from test_wizard_runs import reg_add
from desktop import VK_END
from wizard import *  # noqa: F403

PROMPT = 1038
NUMBERING = rf"{REGISTRY}\Settings\TextToPDF\Document\Pages\Numbering"


def numbering_past_the_end(wizard):
    """Numbers for pages 1 and 9 of a one-page file."""
    reg_add(NUMBERING, "Enable", "REG_DWORD", "1")
    reg_add(NUMBERING, "Mode", "REG_DWORD", "1")
    reg_add(rf"{NUMBERING}\Ranges", "Kind", "REG_DWORD", "6")
    reg_add(rf"{NUMBERING}\Ranges", "ExactlyText", "REG_SZ", "1,9")


def numbering_with_an_unknown_macro(wizard):
    reg_add(NUMBERING, "Enable", "REG_DWORD", "1")
    reg_add(NUMBERING, "Mode", "REG_DWORD", "1")
    reg_add(NUMBERING, "Text", "REG_SZ", "Page <PAGE> of <TOTAL>")


# What the settings hold, and the line that the window shows of the run.
OUTCOMES = {
    "pages to number past the end": (
        numbering_past_the_end,
        "Setup PDF, Advanced, Page Re/Numbering Setup, Place to: Warning: [Application] Pages to be numbered lie "
        "past the last page of the document, which is numbered without them. '9' of \"{source}\", whose last page "
        "is 1."),
    "an unknown macro in the page number": (
        numbering_with_an_unknown_macro,
        "Setup PDF, Advanced, Page Re/Numbering Setup, Number Format: Warning: [Application] The text holds what "
        "names none of its macros, and it is printed as it stands. '<TOTAL>' in \"Page <PAGE> of <TOTAL>\" is none "
        "of <Page Number>, <PAGE>, <PAGES>, <Date>"),
}


@pytest.mark.parametrize("case", OUTCOMES)
def test_an_outcome_of_a_setting_names_its_page_and_field(wizard, case):
    preset, line = OUTCOMES[case]
    preset(wizard)
    pathlib.Path("a.txt").write_text("Some words.\n")
    wizard.output.mkdir()
    said, written = in_the_window(wizard, [pathlib.Path("a.txt").absolute()], TEXT_TO_PDF, "n.pdf")
    assert written == ["n.pdf"]
    expected = line.format(source=windows_path(pathlib.Path("a.txt").absolute()))
    assert any(text.startswith(expected) for text in said), said
    assert not any("Document.Pages" in text or "Ranges.ExactlyText" in text for text in said), said


def test_the_advanced_tab_of_setup_pdf_names_its_watermarks(wizard):
    pathlib.Path("a.txt").write_text("Some words.\n")
    wizard.start(TEXT_TO_PDF)
    wizard.add_files(pathlib.Path("a.txt").absolute())
    wizard.leave("Text Files Selection List", "Text Conversion Setup")
    wizard.at("Setup PDF")
    for child in wizard.window.children():
        if child.id == 0:  # the tab strip, whose last tab is "Advanced"
            child.key(VK_END)
    wizard.window.control(text="Watermarks", id=PROMPT)
    wizard.look("Setup PDF, Advanced")
