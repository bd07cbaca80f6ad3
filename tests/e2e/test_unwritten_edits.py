"""What the user arranged by hand stays until it is written, or until the user agrees to lose it."""

import pytest

from desktop import desktop, wait_for  # noqa: F401
from test_changed_inputs import rename_away_and_back, turn_right
from test_wizard import BEHIND_LAST_PAGE, DOCUMENTS, DOCUMENTS_LIST, EXPANDER, FIRST_PAGE, PRESET, ROTATION, TARGETS
from test_wizard_editors import (EDITOR, LEAVE, answer, bookmarked_pdf, delete_gone, leave_by_cancel, leave_by_closing,
                                 open_editor, question)
from test_wizard_messages import answer as answer_box
from test_wizard_messages import message
from wizard import *  # noqa: F403

WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE = 0x201, 0x202, 0x200
PREVIOUS, PAGE_TITLE = 1011, 901
GROUPING = "Select Method to Group Pages in Target File"
SELECT_PAGES, EXTRACT_GROUPING = "Select Pages for Extraction", 1208


def move_first_page_last(wizard, tmp_path):
    """Split/Merge of three pages, the first dragged behind the last in the documents list."""
    source = numbered_pdf(tmp_path / "a.pdf", 3)
    wizard.start(SPLIT_MERGE)
    wizard.add_files(source)
    wizard.leave(DOCUMENTS, GROUPING)
    drag_first_page_last(wizard)
    return source


def drag_first_page_last(wizard):
    """Of the only document on the documents list."""
    wizard.at(DOCUMENTS_LIST)
    documents = wizard.window.control(TARGETS)
    steps = [(WM_LBUTTONDOWN, EXPANDER), (WM_LBUTTONUP, EXPANDER), (WM_LBUTTONDOWN, FIRST_PAGE),
             (WM_MOUSEMOVE, BEHIND_LAST_PAGE), (WM_MOUSEMOVE, BEHIND_LAST_PAGE), (WM_LBUTTONUP, BEHIND_LAST_PAGE)]
    for message, (x, y) in steps:
        documents.send(message, int(message != WM_LBUTTONUP), y << 16 | x)


def turn_odd_pages(wizard, tmp_path):
    """Page Setup with its odd pages turned."""
    source = numbered_pdf(tmp_path / "a.pdf", 3)
    wizard.start(PAGES_SETUP)
    wizard.open_file(source)
    wizard.leave("Open PDF File")
    wizard.at("Page(s) Setup")
    wizard.window.choose(PRESET, 2)  # the odd pages
    wizard.window.choose(ROTATION, 1)
    return source


def turn_picture(wizard, tmp_path):
    """Images to PDF with its picture turned in the Edit Image dialog."""
    picture = tmp_path / "a.png"
    output_of("convert", "-size", "30x20", "xc:red", picture)
    wizard.start(IMAGES_TO_PDF)
    wizard.add_files(picture)
    turn_right(wizard, picture)
    return picture


def test_a_hand_arranged_documents_list_stays_across_previous_and_next(wizard, tmp_path):
    move_first_page_last(wizard, tmp_path)
    wizard.window.press(PREVIOUS)
    wizard.at(GROUPING)
    wizard.window.press(NEXT)
    wizard.leave(DOCUMENTS_LIST, "Setup PDF")
    assert words_of(wizard.save("moved")[0]) == ["Page2", "Page3", "Page1"]


def test_a_hand_arranged_extraction_stays_across_previous_and_next(wizard, tmp_path):
    wizard.start(EXTRACT_PAGES)
    wizard.open_file(numbered_pdf(tmp_path / "a.pdf", 3))
    wizard.leave("Open PDF File")
    wizard.at(SELECT_PAGES)
    wizard.window.choose(EXTRACT_GROUPING, 2)  # all pages into one document
    wizard.leave(SELECT_PAGES)
    drag_first_page_last(wizard)
    wizard.window.press(PREVIOUS)
    wizard.at(SELECT_PAGES)
    wizard.window.press(NEXT)
    wizard.leave(DOCUMENTS_LIST, "Setup PDF")
    assert words_of(wizard.save("moved")[0]) == ["Page2", "Page3", "Page1"]


# Each way out of a tool asks while its edits are unwritten: No stays, Yes goes.
@pytest.mark.parametrize("edit", [move_first_page_last, turn_odd_pages, turn_picture])
@pytest.mark.parametrize("leave", [leave_by_cancel, leave_by_closing])
def test_leaving_unwritten_edits_asks_first(wizard, tmp_path, edit, leave):
    source = edit(wizard, tmp_path)
    before = source.read_bytes()
    leave(wizard)
    wait_for(lambda: question(wizard), "the question")
    wizard.look(f"Leaving unwritten edits {edit.__name__}")
    answer(wizard, LEAVE, "No")
    assert wizard.window.now() and wizard.window.control(NEXT, enabled=True)
    leave(wizard)
    answer(wizard, LEAVE, "Yes")
    if leave is leave_by_closing:
        wait_for(lambda: not wizard.window.now(), "the program to end")
    else:
        wizard.window.control(IDOK, text="Start")  # the tool selection
    assert source.read_bytes() == before


def test_written_edits_leave_without_a_question(wizard, tmp_path):
    move_first_page_last(wizard, tmp_path)
    wizard.leave(DOCUMENTS_LIST, "Setup PDF")
    wizard.save("moved")
    wizard.window.press(IDCANCEL)  # "Finish"
    wizard.window.control(IDOK, text="Start")
    assert question(wizard) is None


def test_opening_another_file_asks_before_the_bookmark_edits_go(wizard, tmp_path):
    source = bookmarked_pdf(tmp_path / "a.pdf")
    delete_gone(wizard, open_editor(wizard, tmp_path, source))
    wizard.window.press(PREVIOUS)
    wizard.leave("Open PDF File")  # the same file keeps the edits without a question
    wizard.at(EDITOR)
    assert question(wizard) is None
    wizard.window.press(PREVIOUS)
    wizard.at("Open PDF File")
    wizard.open_file(numbered_pdf(tmp_path / "b.pdf", 2, "B"))
    wizard.window.press(NEXT)
    wait_for(lambda: question(wizard), "the question")
    wizard.look("Another file after unwritten bookmark edits")
    answer(wizard, LEAVE, "No")
    assert wizard.window.control(PAGE_TITLE).text == "Open PDF File"
    wizard.window.press(NEXT)
    answer(wizard, LEAVE, "Yes")
    wizard.leave(EDITOR, "Setup PDF")
    assert words_of(wizard.save("other")[0]) == ["B1", "B2"]


GROUP_ONE_TO_ONE = 1195
LOSE = "The files to be written were arranged by hand."


def add_a_file(wizard, tmp_path):
    """Back to the inputs, where another file is added."""
    wizard.window.press(PREVIOUS)
    wizard.at(GROUPING)
    wizard.window.press(PREVIOUS)
    wizard.at(DOCUMENTS)
    wizard.add_files(numbered_pdf(tmp_path / "b.pdf", 1, "B"))
    wizard.window.press(NEXT)
    return DOCUMENTS, [["Page1", "Page2", "Page3", "B1"]]


def one_file_a_page(wizard, tmp_path):
    """Back to the grouping, where each page is to be a file of its own."""
    wizard.window.press(PREVIOUS)
    wizard.at(GROUPING)
    wizard.window.check(GROUP_ONE_TO_ONE)
    wizard.window.press(NEXT)
    return GROUPING, [["Page1"], ["Page2"], ["Page3"]]


# A change that makes the documents list anew asks before the arrangement made by hand is lost: No
# stays on the page, with the grouping that the arrangement has, and Yes makes the list anew.
@pytest.mark.parametrize("change, button", [(add_a_file, "Yes"), (one_file_a_page, "No"), (one_file_a_page, "Yes")])
def test_a_change_that_makes_the_list_anew_asks_before_the_arrangement_goes(wizard, tmp_path, change, button):
    move_first_page_last(wizard, tmp_path)
    page, anew = change(wizard, tmp_path)
    box, text = message(wizard)
    assert text == (f"{LOSE} Going on makes them anew from the sources and the grouping chosen, and that "
                    "arrangement is lost.\n\nGo on and lose it?")
    wizard.look(f"Arrangement lost by {change.__name__}")
    answer_box(box, box.control(text=button).id)
    if button == "No":
        wizard.at(page)
        wizard.window.press(NEXT)
        wizard.leave(DOCUMENTS_LIST, "Setup PDF")
        assert words_of(wizard.save("kept")[0]) == ["Page2", "Page3", "Page1"]
        return
    if page == DOCUMENTS:
        wizard.leave(GROUPING)
    wizard.leave(DOCUMENTS_LIST, "Setup PDF")
    assert [words_of(path) for path in wizard.save("anew")] == anew


def arrange_extraction(wizard, tmp_path):
    """All pages of a.pdf extracted into one document, the first dragged behind the last."""
    source = numbered_pdf(tmp_path / "a.pdf", 3)
    wizard.start(EXTRACT_PAGES)
    wizard.open_file(source)
    wizard.leave("Open PDF File")
    wizard.at(SELECT_PAGES)
    wizard.window.choose(EXTRACT_GROUPING, 2)
    wizard.leave(SELECT_PAGES)
    drag_first_page_last(wizard)
    return source


# An arrangement rests on what the source held, which a source that was only renamed away and back
# still holds: the next run writes it again, where it named the source as changed.
@pytest.mark.parametrize("arrange", [move_first_page_last, arrange_extraction])
def test_a_hand_arrangement_outlives_a_rename_of_its_source_away_and_back(wizard, tmp_path, arrange):
    source = arrange(wizard, tmp_path)
    wizard.leave(DOCUMENTS_LIST, "Setup PDF")
    [first] = wizard.save("first")
    assert words_of(first) == ["Page2", "Page3", "Page1"]
    rename_away_and_back(source)
    wizard.window.press(PREVIOUS)
    second = [path for path in wizard.save("second") if path != first]
    assert [words_of(path) for path in second] == [["Page2", "Page3", "Page1"]]
