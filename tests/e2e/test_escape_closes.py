"""Escape closes each of the window's boxes as its Cancel button does: the box is gone and what the
user changed in it is dropped, whichever control has the keyboard. A box without Cancel takes no
Escape, and on a page Escape is the wizard's Cancel button."""

import pytest
from desktop import BM_GETCHECK, IDOK, VK_END, VK_ESCAPE, VK_HOME, VK_RETURN, desktop, wait_for  # noqa: F401
from test_small_screen import at_setup_pdf, open_signature_setup
from test_values_by_every_door import PARAGRAPH, RULE_TEXT, text_setup
from test_wizard_editors import ADD, GENERATE, TITLE, TOOLBAR, TREE, bookmarked_pdf, delete_gone, open_editor, question, row
from test_wizard_fields import BETWEEN, FONT, NUMBER_PAGES, NUMBERING_SETUP, NUMBERING_START, SIZE
from test_wizard_messages import BOX_RIGHT, answer, boxes, message
from wizard import *  # noqa: F403

PREFERENCES, FIND_BOOKMARK, PAGE_TITLE, EDIT_PICTURE = 1008, 32903, 901, 32942
DOCUMENTS_LIST, RANGES_CUSTOM, SAVE_INPUT_AS, IDNO = 1165, 1197, 1029, 7
RULES_ADD, RULES_LIST, WATERMARKS_LIST = 1380, 1379, 1202
NUMBERING_CORRECTIONS, OFFSET_X, SIGN_LEFT, SIGN_CREATE, ID_NAME = 1339, 1190, 1062, 1377, 1014
PASSWORD, EN_CHANGE, CBN_EDITCHANGE, LVM_GETITEMCOUNT, TVM_GETCOUNT = 1152, 0x300, 5, 0x1004, 0x1105


def shown(dialog):
    """What each control of the box shows: its text, and whether it is checked."""
    return [(c.id, c.text, c.enabled, c.send(BM_GETCHECK)) for c in dialog.children()]


def typed(field, text, report=EN_CHANGE):
    def change(dialog):
        dialog.type(field, text)
        dialog.control(field)._ask("command", report)
        dialog.control(field).click(4, 4)  # the keyboard is where the user typed

    return change


def checked(field):
    return lambda dialog: dialog.press(field)


def button(id, title):
    def opening(wizard):
        wizard.window.press(id)
        return wizard.desktop.window(title)

    return opening


def setup_pdf(wizard, tmp_path):
    wizard.start(OPTIMIZE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 2))
    wizard.leave("Documents Selection List", "PDF(s) Optimization Setup")
    wizard.at("Setup PDF")


def advanced_tab(wizard, tmp_path):
    setup_pdf(wizard, tmp_path)
    for child in wizard.window.children():
        if child.id == 0:  # the tab strip, whose last tab is "Advanced"
            child.key(VK_END)
    wizard.window.check(NUMBER_PAGES)


def documents_list(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 3))
    wizard.at("Documents Selection List")


def page_ranges(wizard):
    wizard.window.control(DOCUMENTS_LIST).key(VK_HOME)
    wizard.window.control(DOCUMENTS_LIST).key(VK_RETURN)
    return wizard.desktop.window("Edit the Document's Page Range(s)")


def within(outer_title, outer, id, title):
    """A box opened from another box, which stays open behind it."""
    def opening(wizard):
        box = next(iter(wizard.desktop.windows(outer_title)), None) or outer(wizard)
        box.press(id)
        return wizard.desktop.window(title)

    return opening


numbering_setup = button(NUMBERING_SETUP, "Page Re/Numbering Setup")
numbering_corrections = within("Page Re/Numbering Setup", numbering_setup, NUMBERING_CORRECTIONS, "Corrections")


def signature_setup(wizard):
    return open_signature_setup(wizard, wizard.window)


def hyperlinks(wizard, tmp_path):
    wizard.start(ADD_HYPERLINK)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Documents Selection List")


def bookmark_added(wizard):
    wizard.window.press_tool(TOOLBAR, ADD)
    return wizard.desktop.window("Add New Bookmark")


def bookmark_edited(wizard):
    tree = wizard.window.control(TREE)
    tree.click(*row(0))
    tree.key(VK_RETURN)
    return wizard.desktop.window("Edit Existing Bookmark")


def pictures_list(wizard, tmp_path):
    wizard.picture = tmp_path / "a.png"
    output_of("convert", "-size", "30x20", "xc:red", wizard.picture)
    wizard.start(IMAGES_TO_PDF)
    wizard.add_files(wizard.picture)


def picture_edited(wizard):
    """From the information pane of the picture selected in the list."""
    wizard.window.control(DOCUMENTS_LIST).key(VK_HOME)
    wizard.window.control(text=windows_path(wizard.picture)).post(WM_COMMAND, EDIT_PICTURE)
    return wizard.desktop.window("Edit Image")


def bookmarks_generated(wizard):
    wizard.window.press_tool(TOOLBAR, GENERATE)
    return wizard.desktop.window("Generate New Bookmarks")


def bookmark_found(wizard):
    wizard.window.press_tool(TOOLBAR, FIND_BOOKMARK)
    return wizard.desktop.window("Find Bookmark")


def locked_document(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    locked = tmp_path / "locked.pdf"
    output_of("qpdf", "--allow-weak-crypto", "--encrypt", "right", "owner", "128", "--use-aes=n", "--",
              numbered_pdf(tmp_path / "plain.pdf", 1, "Locked"), locked)
    wizard.locked = locked


def password_asked(wizard):
    wizard.window.press(ADD_FILES)
    dialog = wizard.file_dialog()
    dialog.type(DIALOG_FILE_NAME, windows_path(wizard.locked))
    dialog.post(WM_COMMAND, IDOK)
    dialog.wait_until_gone()
    return wizard.desktop.window("Enter Password")


def save_setup(wizard, tmp_path):
    text_setup(wizard, tmp_path)
    wizard.leave("Text Conversion Setup", "Setup PDF")
    wizard.at("Save Setup")
    (tmp_path / "file").write_text("")
    wizard.window.type(FOLDER, windows_path(tmp_path / "file" / "written"))
    wizard.window.type(FILE_NAME, "out")
    wizard.window.check(VIEW_AFTERWARDS, False)


def folder_not_made(wizard):
    """The box that asks to try again or to cancel, when the folder to write into cannot be made."""
    wizard.window.press(NEXT)
    return wait_for(lambda: [w for w, text in boxes(wizard) if "creation failed" in text], "the box")[0]


def page_shown(wizard):
    """The page's title, once no box is open on it: Retry would ask again."""
    wait_for(lambda: wizard.window.now().enabled, "the page without a box")
    return wizard.window.control(PAGE_TITLE).text


def watermark_added(wizard):
    listed = open_watermarks_list(wizard)
    listed.press(ADD_WATERMARK)
    return wizard.desktop.window("Add New Watermark")


def count(id, message):
    """The rows of a list of the page, which a box adds to on OK."""
    return lambda wizard: wizard.window.control(id).send(message)


def watermarks(wizard):
    """The watermarks listed, which Escape then closes too."""
    listed = next(iter(wizard.desktop.windows("Watermarks List Setup")), None) or open_watermarks_list(wizard)
    rows = listed.control(WATERMARKS_LIST).send(LVM_GETITEMCOUNT)
    listed.type_keys(str(VK_ESCAPE))
    listed.wait_until_gone()
    return rows


INCLUDE_IMAGES, IMAGES_ADVANCED, COLOR_SCALE = 1321, 1328, 1266
PRESET, CELLS_LIST, RANGES_TEXT, THUMBS_LIST, THUMBS_EDIT, THUMB_FILE = 1160, 1209, 1204, 1202, 1200, 1042
CB_GETCURSEL, LVM_GETSELECTEDCOUNT = 0x147, 0x1032
USE_SEPARATOR, SEPARATOR, LINE_WEIGHT = 1244, 1236, 1078


def separators(wizard, tmp_path):
    text_setup(wizard, tmp_path)
    select_tab(wizard.window, 1)
    if not wizard.window.control(USE_SEPARATOR).send(BM_GETCHECK):
        wizard.window.check(USE_SEPARATOR)


def text_save_type(wizard, tmp_path):
    wizard.start(TEXT_FROM_PDF)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Documents Selection List", "Select Method to Group Extracted Text")
    wizard.at("Save Setup")
    select_tab(wizard.window, 1)
    if not wizard.window.control(INCLUDE_IMAGES).send(BM_GETCHECK):
        wizard.window.check(INCLUDE_IMAGES)


def page_setup(wizard, tmp_path):
    wizard.start(PAGES_SETUP)
    wizard.open_file(numbered_pdf(tmp_path / "a.pdf", 3))
    wizard.leave("Open PDF File")
    wizard.at("Page(s) Setup")
    wizard.window.choose(PRESET, 2)  # the odd pages


def ranges_asked(wizard):
    wizard.window.choose(PRESET, 4)
    return wizard.desktop.window("Edit the Page Range(s)")


def pages_chosen(wizard):
    """How the pages were chosen, and how many are."""
    return wizard.window.control(PRESET).send(CB_GETCURSEL), wizard.window.control(CELLS_LIST).send(LVM_GETSELECTEDCOUNT)


def thumbnails(wizard, tmp_path):
    page_setup(wizard, tmp_path)
    select_tab(wizard.window, 1)
    wizard.window.control(THUMBS_LIST).key(VK_HOME)


# How the page is reached, how the box is opened from it, what the user changes in it, and what
# of the page tells that nothing was taken; without it, the box opened again shows what it did.
PLACES = {
    "Preferences": (documents_list, button(PREFERENCES, "Preferences"), None, None),
    "Font": (lambda wizard, tmp_path: (text_setup(wizard, tmp_path), select_tab(wizard.window, 1)),
             button(FONT, "Font"), typed(SIZE, "31", CBN_EDITCHANGE), None),
    "Paragraph": (lambda wizard, tmp_path: (text_setup(wizard, tmp_path), select_tab(wizard.window, 1)),
                  button(PARAGRAPH, "Paragraph"), typed(BETWEEN, "-150"), None),
    "a separator between texts": (separators, button(SEPARATOR, "Text Separator Tag"), typed(LINE_WEIGHT, "7"), None),
    "a document's page ranges": (documents_list, page_ranges, checked(RANGES_CUSTOM), None),
    "a new bookmark": (lambda wizard, tmp_path: open_editor(wizard, tmp_path), bookmark_added, typed(TITLE, "Marked"),
                       count(TREE, TVM_GETCOUNT)),
    "a bookmark edited": (lambda wizard, tmp_path: open_editor(wizard, tmp_path), bookmark_edited,
                          typed(TITLE, "Renamed"), None),
    "a picture's edits": (pictures_list, picture_edited, None, None),
    "generating bookmarks": (lambda wizard, tmp_path: open_editor(wizard, tmp_path), bookmarks_generated, None,
                             count(TREE, TVM_GETCOUNT)),
    "finding a bookmark": (lambda wizard, tmp_path: open_editor(wizard, tmp_path), bookmark_found, None, None),
    "a document's password": (locked_document, password_asked, typed(PASSWORD, "right"), None),
    "a folder not made": (save_setup, folder_not_made, None, page_shown),
    "a text to search": (hyperlinks, button(RULES_ADD, "Add Text to Search"), typed(RULE_TEXT, "Page1"),
                         count(RULES_LIST, LVM_GETITEMCOUNT)),
    "a new watermark, from its text": (setup_pdf, watermark_added, typed(WATERMARK_TEXT, "Draft"), watermarks),
    "page numbering": (advanced_tab, numbering_setup, typed(NUMBERING_START, "-3"), None),
    "page numbering's corrections": (advanced_tab, numbering_corrections, typed(OFFSET_X, "33"), None),
    "the digital signature": (lambda wizard, tmp_path: at_setup_pdf(wizard, tmp_path), signature_setup,
                              typed(SIGN_LEFT, "33"), None),
    "a self-signed digital ID": (lambda wizard, tmp_path: at_setup_pdf(wizard, tmp_path),
                                 within("Digital Signature Setup", signature_setup, SIGN_CREATE, "Create Self-Signed"),
                                 typed(ID_NAME, "Ann"), None),
    "images insertion": (text_save_type, button(IMAGES_ADVANCED, "Images Insertion Setup"),
                         lambda dialog: dialog.check(COLOR_SCALE), None),
    "page ranges to select": (page_setup, ranges_asked, typed(RANGES_TEXT, "2"), pages_chosen),
    "a page's thumbnail": (thumbnails, button(THUMBS_EDIT, "Edit Thumbnail for Page #1..."), typed(THUMB_FILE, "a.png"),
                           None),
}


@pytest.mark.parametrize("place", PLACES)
def test_escape_closes_a_box_as_its_cancel_button(wizard, tmp_path, place):
    reach, opening, change, state = PLACES[place]
    reach(wizard, tmp_path)
    before = state(wizard) if state else None
    box = opening(wizard)
    if not state:
        before = shown(box)
    if change:
        change(box)
    wizard.look(f"Before Escape in {place}")
    box.type_keys(str(VK_ESCAPE))
    box.wait_until_gone()
    # The page, or the box that the closed one was opened from.
    wait_for(lambda: wizard.window.now().enabled or len(wizard.desktop.windows()) > 1, "the keyboard back")
    if state:
        assert state(wizard) == before
        return
    again = opening(wizard)
    assert shown(again) == before
    again.type_keys(str(VK_ESCAPE))
    again.wait_until_gone()


def unreadable_input(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    broken = tmp_path / "broken.pdf"
    broken.write_bytes(b"%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n")
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "A"), broken)
    wizard.leave("Documents Selection List")
    return message(wizard)[0]


def unwritten_bookmarks(wizard, tmp_path):
    tree = open_editor(wizard, tmp_path, bookmarked_pdf(tmp_path / "a.pdf"))
    delete_gone(wizard, tree)
    wizard.window.press(IDCANCEL)
    return wait_for(lambda: question(wizard), "the question")


def list_file_saved_over(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "A"))
    numbered_pdf(tmp_path / "b.pdf", 1, "B")
    wizard.window.control(DOCUMENTS_LIST).click(60, 30)  # the first row
    wizard.window.press(SAVE_INPUT_AS)
    dialog = wizard.file_dialog()
    dialog.type(DIALOG_FILE_NAME, windows_path(tmp_path / "b.pdf"))
    dialog.post(WM_COMMAND, IDOK)
    return wizard.desktop.window("Confirm File Replace")


def left_as_it_was(wizard, tmp_path):
    assert words_of(tmp_path / "b.pdf") == ["B1"]


# A box without Cancel, how it is opened, its right button, and what that button leaves once it
# answers: Escape or the close box would have answered Abort or No for the user.
UNANSWERED = {
    "Abort, Retry or Ignore": (unreadable_input, BOX_RIGHT,
                               lambda wizard, tmp_path: wizard.at("Select Method to Group Pages in Target File")),
    "Yes or No": (unwritten_bookmarks, BOX_RIGHT, lambda wizard, tmp_path: wizard.window.control(TREE)),
    "Confirm File Replace of Yes or No": (list_file_saved_over, IDNO, left_as_it_was),
}


@pytest.mark.parametrize("door", ["Escape", "close box"])
@pytest.mark.parametrize("place", UNANSWERED)
def test_a_box_without_cancel_takes_no_escape(wizard, tmp_path, place, door):
    opening, right, answered = UNANSWERED[place]
    box = opening(wizard, tmp_path)
    focus = box.focus()
    if door == "Escape":
        box.type_keys(str(VK_ESCAPE), "tab")
    else:
        box.close()
        box.type_keys("tab")
    # Tab comes behind Escape: once the focus has moved, the box has had the key.
    wait_for(lambda: (now := box.focus()) and now.handle != focus.handle, "the focus to move")
    assert box.now()
    wizard.look(f"{place} after the {door}")
    answer(box, right)
    answered(wizard, tmp_path)


PAGE_LAYOUT, CB_GETDROPPEDSTATE = 1092, 0x157


def list_of_documents(wizard, tmp_path):
    documents_list(wizard, tmp_path)
    return wizard.window.control(DOCUMENTS_LIST)


def dropped_list(wizard, tmp_path):
    """A list dropped down from the page, which takes the first Escape itself."""
    setup_pdf(wizard, tmp_path)
    level = wizard.window.control(PAGE_LAYOUT)
    level.click(4, 4)
    wait_for(lambda: level.send(CB_GETDROPPEDSTATE), "the list dropped down")
    wizard.look("A list dropped down from a page")
    level.type_keys(str(VK_ESCAPE))
    wait_for(lambda: not level.send(CB_GETDROPPEDSTATE), "the list closed")
    assert wizard.window.control(PAGE_TITLE).text == "Setup PDF"
    return level


@pytest.mark.parametrize("focus", [list_of_documents, dropped_list])
def test_escape_on_a_page_is_the_wizard_cancel_button(wizard, tmp_path, focus):
    """The page goes for the tool selection, as on Cancel."""
    control = focus(wizard, tmp_path)
    control.type_keys(str(VK_ESCAPE))
    wait_for(lambda: not control.now(), "the page to go")
    wizard.window.control(IDOK, enabled=True)
    wizard.look(f"The tool selection after Escape from {focus.__name__}")


PDF_PROPERTIES, PDF_TITLE, PDF_ENCRYPT = 1002, 1004, 1013


def save_dialog(desktop):
    return wait_for(lambda: next((w for w in desktop.windows() if any(c.id == DIALOG_FILE_NAME for c in w.children())),
                                 None), "the save dialog")


def properties_on_tab(desktop, dialog, tab):
    dialog.press(PDF_PROPERTIES)
    sheet = desktop.window("Additional Properties")
    if tab:
        sheet.type_keys("ctrl+tab")
        sheet.control(PDF_ENCRYPT)
    return sheet


# The properties that a save dialog offers beside its file name: Escape drops what was changed on
# either tab, and the save dialog stays open for its own answer.
@pytest.mark.parametrize("tab, change", [(0, typed(PDF_TITLE, "Ann")), (1, lambda sheet: sheet.check(PDF_ENCRYPT))],
                         ids=["a title", "encryption"])
def test_escape_closes_the_properties_of_a_save_dialog_as_their_cancel_button(desktop, tab, change):
    program = desktop.start("gallery", "save-pdf")
    dialog = save_dialog(desktop)
    sheet = properties_on_tab(desktop, dialog, tab)
    before = shown(sheet)
    change(sheet)
    assert shown(sheet) != before
    sheet.type_keys(str(VK_ESCAPE))
    sheet.wait_until_gone()
    assert dialog.now().enabled
    again = properties_on_tab(desktop, dialog, tab)
    assert shown(again) == before
    again.type_keys(str(VK_ESCAPE))
    again.wait_until_gone()
    dialog.press(IDCANCEL)
    assert program.wait(60) == 0
