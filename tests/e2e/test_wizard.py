"""Each tool, from the selection page to its files."""

import re

from desktop import IDCANCEL, IDOK, VK_DOWN, VK_END, VK_HOME, VK_RETURN, WM_LBUTTONDOWN, WM_LBUTTONUP, desktop, wait_for  # noqa: F401
from net_support import LOGIN, ftp_server, smtp_server
from test_wizard_messages import BOX_RIGHT, answer, message
from wizard import *  # noqa: F403

DOCUMENTS, DOCUMENTS_LIST = "Documents Selection List", "Preview and Edit the Documents List"
PAGE_COUNT, RANGES, GROUPING, REVERSED, OFFER = 1303, 1204, 1208, 1295, 1019
OFFER_DROP_BUTTON, PRESET, ROTATION, CROP_LEFT = 4096, 1160, 1076, 1062
TARGETS, WM_MOUSEMOVE, EXPANDER, FIRST_PAGE, BEHIND_LAST_PAGE = 1202, 0x200, (14, 31), (80, 110), (700, 110)
ALL_PAGES, ODD_PAGES, EXACT_PAGES = 0, 3, 5
SEND_MODE, FTP = 1145, 3
ONE_TO_ONE, YES_TO_ALL, PASSWORD = 1195, 1168, 1152
PREFERENCES, REGIONAL_SETTINGS, LANGUAGE_LIST, SET_LANGUAGE = 1008, 1201, 1202, 1203


def picture(path):
    output_of("convert", "rose:", path)
    return path


def test_merge_in_reverse(wizard, tmp_path):
    window = wizard.start(SPLIT_MERGE)
    window.control(NEXT, enabled=False)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 2, "A"), numbered_pdf(tmp_path / "b.pdf", 1, "B"))
    wizard.leave(DOCUMENTS)
    window.control(PAGE_COUNT, text="Selected 3 page(s) total")
    window.control(REVERSED, enabled=True).click(5, 5)
    wizard.leave("Select Method to Group Pages in Target File", DOCUMENTS_LIST, "Setup PDF")
    (merged,) = wizard.save("all")
    assert words_of(merged) == ["B1", "A2", "A1"]


def test_a_split_asks_only_about_the_file_that_was_there(wizard, tmp_path):
    window = wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 4))
    wizard.leave(DOCUMENTS)
    window.control(ONE_TO_ONE, enabled=True).click(5, 5)
    wizard.leave("Select Method to Group Pages in Target File", DOCUMENTS_LIST, "Setup PDF")
    wizard.output.mkdir()
    (wizard.output / "page.pdf").write_text("mine")
    wizard.at("Save Setup")
    window.type(FOLDER, windows_path(wizard.output))
    window.type(FILE_NAME, "page")
    window.check(VIEW_AFTERWARDS, False)
    window.press(NEXT)
    question = wait_for(lambda: [w for w in wizard.desktop.windows() if w.handle != window.handle], "the question")[0]
    wizard.look("Replace question")
    question.press(YES_TO_ALL)
    question.wait_until_gone()
    wizard.at("Completing the Task")
    written = sorted(wizard.output.iterdir())
    assert [path.name for path in written] == ["page.pdf", "page_01.pdf", "page_02.pdf", "page_03.pdf"]
    assert [words_of(path) for path in written] == [[f"Page{n}"] for n in range(1, 5)]


def test_extract_ranges(wizard, tmp_path):
    window = wizard.start(EXTRACT_PAGES)
    wizard.open_file(numbered_pdf(tmp_path / "a.pdf", 10))
    wizard.leave("Open PDF File")
    window.type(RANGES, "99")
    window.control(PAGE_COUNT, text="Selected 0 page(s) total")
    window.press(NEXT)  # names what selects no page, and stays
    box, text = message(wizard)
    assert text.startswith("'99' lies past the end of the file, which has 10 pages.")
    answer(box, BOX_RIGHT)
    wizard.at("Select Pages for Extraction")
    window.type(RANGES, "1,3,5-12")
    window.control(PAGE_COUNT, text="Selected 8 page(s) total")
    window.choose(GROUPING, 2)
    wizard.leave("Select Pages for Extraction", DOCUMENTS_LIST, "Setup PDF")
    (part,) = wizard.save("part")
    assert words_of(part) == [f"Page{n}" for n in (1, 3, 5, 6, 7, 8, 9, 10)]


def test_a_file_is_no_destination(wizard, tmp_path):
    window = wizard.start(PAGES_SETUP)
    source = numbered_pdf(tmp_path / "a.pdf", 2)
    wizard.open_file(source)
    wizard.leave("Open PDF File", "Page(s) Setup", "Setup PDF")
    window.control(FOLDER, text=windows_path(tmp_path) + "\\")
    window.type(FOLDER, "")
    window.control(NEXT, enabled=False)
    window.type(FOLDER, windows_path(source))
    window.press(NEXT)
    box = wait_for(lambda: [w for w in wizard.desktop.windows() if w.handle != window.handle], "the message")[0]
    wait_for(lambda: any("is not folder" in child.text for child in box.children()), "its text")
    box.close()
    box.wait_until_gone()
    assert words_of(wizard.save("copy")[0]) == ["Page1", "Page2"]


def switch_language(wizard, key):
    """Takes the first language of the list (English) for VK_HOME, the last for VK_END."""
    wizard.window.press(PREFERENCES)
    dialog = wizard.desktop.window("Preferences...")
    dialog.check(REGIONAL_SETTINGS, False)
    dialog.control(LANGUAGE_LIST, enabled=True).key(key)
    dialog.press(SET_LANGUAGE)
    dialog.press(IDOK)
    dialog.wait_until_gone()


def test_a_language_change_keeps_the_buttons_of_the_page(wizard, tmp_path):
    lines = ["$langname=Deutsch", "$productID=PDFVarnel3", "$langid=0x407"]
    lines += ['"Process..."="Verarbeiten..."', '"Finish"="Fertig"']
    (tmp_path / "german.qvl").write_text("\r\n".join(lines) + "\r\n", encoding="utf-16")
    key = REGISTRY + r"\Settings\Application\Localization"
    output_of("wine", "reg", "add", key, "/v", "LanguagesPath", "/d", windows_path(tmp_path), "/f")

    window = wizard.start(PAGES_SETUP)
    wizard.open_file(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Open PDF File", "Page(s) Setup", "Setup PDF")
    wizard.at("Save Setup")
    switch_language(wizard, VK_END)
    window.control(NEXT, text="Verarbeiten...")
    window.type(FOLDER, windows_path(tmp_path / "written"))
    window.check(VIEW_AFTERWARDS, False)
    window.press(NEXT)
    wizard.at("Completing the Task")
    window.control(IDCANCEL, text="Fertig")
    switch_language(wizard, VK_HOME)
    window.control(IDCANCEL, text="Finish")


def test_results_become_the_next_tools_input(wizard, tmp_path):
    window = wizard.start(IMAGES_TO_PDF)
    wizard.add_files(picture(tmp_path / "rose.png"))
    wizard.leave("Images Selection List", "Image(s) Conversion Setup", "Setup PDF")
    (document,) = wizard.save("rose")
    assert re.search(r"image +70 +46", output_of("pdfimages", "-list", document))

    window.press(NEXT)
    wizard.leave("Files Selection List")
    with smtp_server() as box:
        window.choose(SEND_MODE, 2)
        fields = {1147: "me@example.org", 1160: "127.0.0.1", 1024: box.port, 1023: "you@example.org"}
        for id, text in fields.items():
            window.type(id, text)
        wizard.leave("Send Setup")
        (message,) = wait_for(lambda: box.messages, "the mail")
        wait_for(lambda: window.now().enabled, "the end of the sending")
        wizard.look("Send Status")
    assert next(message.iter_attachments()).get_content() == document.read_bytes()


def test_optimize_twice(wizard, tmp_path):
    window = wizard.start(OPTIMIZE)
    for count in (1, 2):
        wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 2))
        wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup", "Setup PDF")
        written = wizard.save(f"small{count}")
        assert len(written) == count and words_of(written[-1]) == ["Page1", "Page2"]
        window.press(IDCANCEL)
        window.control(IDOK, text="Start")
        window.press(IDOK)


def test_text_to_pdf(wizard, tmp_path):
    (tmp_path / "a.txt").write_text("Hello wizard\n")
    wizard.start(TEXT_TO_PDF)
    wizard.add_files(tmp_path / "a.txt")
    wizard.leave("Text Files Selection List", "Text Conversion Setup", "Setup PDF")
    assert words_of(wizard.save("text")[0])[-2:] == ["Hello", "wizard"]


def test_text_from_pdf(wizard, tmp_path):
    wizard.start(TEXT_FROM_PDF)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 2))
    wizard.leave(DOCUMENTS, "Select Method to Group Extracted Text")
    assert b"Page2" in wizard.save("text")[0].read_bytes().replace(b"\0", b"")


def test_images_from_pdf_twice(wizard, tmp_path):
    output_of("mutool", "convert", "-o", tmp_path / "a.pdf", picture(tmp_path / "rose.png"))
    window = wizard.start(IMAGES_FROM_PDF)
    for count in (1, 2):
        wizard.add_files(tmp_path / "a.pdf")
        wizard.leave(DOCUMENTS, "Choose a Grouping Action for Images")
        written = wizard.save(f"image{count}")
        assert len(written) == count
        output_of("compare", "-metric", "AE", tmp_path / "rose.png", written[-1], "null:")
        window.press(IDCANCEL)
        window.control(IDOK, text="Start")
        window.press(IDOK)


def test_bookmarks_tool_rewrites_the_file(wizard, tmp_path):
    wizard.start(EDIT_BOOKMARKS)
    wizard.open_file(numbered_pdf(tmp_path / "a.pdf", 2))
    wizard.leave("Open PDF File", "Preview and Edit the Bookmarks Tree", "Setup PDF")
    assert words_of(wizard.save("copy")[0]) == ["Page1", "Page2"]


def test_a_picture_gone_before_the_save_is_reported_and_left_out(wizard, tmp_path):
    window = wizard.start(IMAGES_TO_PDF)
    wizard.add_files(picture(tmp_path / "rose.png"), picture(tmp_path / "gone.png"))
    wizard.leave("Images Selection List", "Image(s) Conversion Setup", "Setup PDF")
    (tmp_path / "gone.png").unlink()
    wizard.at("Save Setup")
    window.type(FOLDER, windows_path(wizard.output))
    window.type(FILE_NAME, "album")
    window.check(VIEW_AFTERWARDS, False)
    window.press(NEXT)
    # The stage's progress window may be shown beside it.
    box = wait_for(lambda: [w for w in wizard.desktop.windows() if w.handle != window.handle
                            and any("File not found" in child.text for child in w.children())], "the message")[0]
    wizard.look("A picture that is gone")
    box.close()
    box.wait_until_gone()
    # The file written is said to lack it.
    lacks = f"written without {windows_path(tmp_path / 'gone.png')}, which is not there."
    told = wait_for(lambda: [w for w in wizard.desktop.windows() if w.handle != window.handle
                             and any(child.text.endswith(lacks) for child in w.children())], "the account")[0]
    told.close()
    told.wait_until_gone()
    wizard.at("Completing the Task")
    (album,) = sorted(wizard.output.iterdir())
    assert len(output_of("pdfimages", "-list", album).splitlines()[2:]) == 1
    assert re.search(r"^Pages: +1$", output_of("pdfinfo", album), re.M)


def test_a_following_tool_needs_no_change_of_the_list(wizard, tmp_path):
    window = wizard.start(IMAGES_TO_PDF)
    wizard.add_files(picture(tmp_path / "rose.png"))
    wizard.leave("Images Selection List", "Image(s) Conversion Setup", "Setup PDF")
    wizard.save("rose")
    # The offer lists sending, bookmarks, split and merge, page setup, and then optimising.
    window.control(OFFER).press(OFFER_DROP_BUTTON)
    choices = wait_for(lambda: [w for w in wizard.desktop.windows() if w.handle != window.handle and not w.text], "the offer")[0]
    for key in [VK_DOWN] * 4 + [VK_RETURN]:
        choices.key(key)
    choices.wait_until_gone()
    window.press(NEXT)
    wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup", "Setup PDF")
    assert [file.name for file in wizard.save("small")] == ["rose.pdf", "small.pdf"]


def test_the_last_page_edit_is_kept(wizard, tmp_path):
    window = wizard.start(PAGES_SETUP)
    wizard.open_file(numbered_pdf(tmp_path / "a.pdf", 3))
    wizard.leave("Open PDF File")
    wizard.at("Page(s) Setup")
    window.choose(PRESET, 2)  # the odd pages
    window.choose(ROTATION, 1)
    window.type(CROP_LEFT, "25.4")
    window.press(NEXT)
    wizard.leave("Setup PDF")
    info = output_of("pdfinfo", "-f", "1", "-l", "3", "-box", wizard.save("turned")[0])
    assert re.findall(r"rot: +(\d+)", info) == ["90", "0", "90"]
    assert re.findall(r"CropBox: +(\d+)", info) == ["72", "0", "72"]


def test_a_dragged_page_lands_there(wizard, tmp_path):
    window = wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 3))
    wizard.leave(DOCUMENTS, "Select Method to Group Pages in Target File")
    wizard.at(DOCUMENTS_LIST)
    documents = window.control(TARGETS)
    steps = [(WM_LBUTTONDOWN, EXPANDER), (WM_LBUTTONUP, EXPANDER), (WM_LBUTTONDOWN, FIRST_PAGE),
             (WM_MOUSEMOVE, BEHIND_LAST_PAGE), (WM_MOUSEMOVE, BEHIND_LAST_PAGE), (WM_LBUTTONUP, BEHIND_LAST_PAGE)]
    for message, (x, y) in steps:
        documents.send(message, int(message != WM_LBUTTONUP), y << 16 | x)
    wizard.leave(DOCUMENTS_LIST, "Setup PDF")
    assert words_of(wizard.save("moved")[0]) == ["Page2", "Page3", "Page1"]


def test_watermarks_last_over_a_restart(wizard, tmp_path):
    source = numbered_pdf(tmp_path / "a.pdf", 4)
    for name in ("first", "second"):
        window = wizard.start(OPTIMIZE)
        wizard.add_files(source)
        wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup")
        wizard.at("Setup PDF")
        if name == "first":
            add_watermarks(wizard, [("Odd", ODD_PAGES, ""), ("Inner", EXACT_PAGES, "2-3")])
        wizard.leave("Setup PDF")
        pages = output_of("pdftotext", "-raw", wizard.save(name)[-1], "-").split("\f")[:-1]
        assert [[mark for mark in ("Odd", "Inner") if mark in "".join(page.split())] for page in pages] == [
            ["Odd"], ["Inner"], ["Odd", "Inner"], []]
        window.close()
        wizard.program.wait(60)


def test_a_cancelled_watermarks_list_stamps_nothing_new(wizard, tmp_path):
    wizard.start(OPTIMIZE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup")
    wizard.at("Setup PDF")
    add_watermarks(wizard, [("Kept", ALL_PAGES, "")])
    add_watermarks(wizard, [("Dropped", ALL_PAGES, "")], close_with=IDCANCEL)
    wizard.leave("Setup PDF")
    page = "".join(output_of("pdftotext", "-raw", wizard.save("marked")[-1], "-").split())
    assert "Kept" in page and "Dropped" not in page


def add_watermarks(wizard, watermarks, close_with=IDOK):
    listed = open_watermarks_list(wizard)
    for text, pages, ranges in watermarks:
        listed.press(ADD_WATERMARK)
        dialog = wizard.desktop.window("Add New Watermark")
        dialog.type_lines(WATERMARK_TEXT, text)
        dialog.choose(APPLY_TO, pages)
        if ranges:
            dialog.type(RANGES, ranges)
        wizard.look("Watermark")
        dialog.press(IDOK)
        dialog.wait_until_gone()
    wizard.look("Watermarks List Setup")
    listed.press(close_with)
    listed.wait_until_gone()


def test_an_uploads_password_is_not_stored_in_the_clear(wizard, tmp_path):
    (served := tmp_path / "served").mkdir()
    window = wizard.start(SEND_FILES)
    wizard.add_files(picture(tmp_path / "rose.png"))
    wizard.leave("Files Selection List")
    with ftp_server(served) as port:
        window.choose(SEND_MODE, FTP)
        for id, text in {1149: "127.0.0.1", 1150: port, 1151: LOGIN["user"], 1152: LOGIN["password"]}.items():
            window.type(id, text)
        wizard.leave("Send Setup")
        wait_for(lambda: (served / "rose.png").exists() and window.now().enabled, "the upload")
        window.close()
        wizard.program.wait(60)
    assert (served / "rose.png").read_bytes() == (tmp_path / "rose.png").read_bytes()
    stored = output_of("wine", "reg", "query", REGISTRY, "/s")
    password = LOGIN["password"]
    assert LOGIN["user"] in stored
    assert password not in stored and password.encode("utf-16-le").hex().upper() not in stored


def test_a_sources_password_opens_it_and_is_not_stored(wizard, tmp_path):
    source = numbered_pdf(tmp_path / "locked.pdf", 1)
    output_of("qpdf", "--encrypt", "open", "own", "128", "--use-aes=y", "--", "--replace-input", source)
    window = wizard.start(OPTIMIZE)
    wizard.add_files(source)
    wizard.leave(DOCUMENTS)
    question = wait_for(lambda: [w for w in wizard.desktop.windows() if w.handle != window.handle], "the question")[0]
    question.type(PASSWORD, "open")
    question.press(IDOK)
    question.wait_until_gone()
    wizard.at("PDF(s) Optimization Setup")
    window.close()
    wizard.program.wait(60)
    stored = output_of("wine", "reg", "query", REGISTRY + r"\Settings\OptimizePDF\Document\Security")
    values = dict(line.split()[::2] for line in stored.splitlines() if line.startswith("    "))
    assert values["UserPassword"] == "0000"  # an empty text, where a sealed password is longer

