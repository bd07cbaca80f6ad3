"""A tool run again from the same list, through the real window, gives what its first run gave."""

import hashlib
import re
import subprocess
import time

import pytest
from desktop import IDOK, desktop, wait_for  # noqa: F401
from documents import pfx  # noqa: F401
from test_picture_messages import GOOD, pictures_pdf
from test_scanning import SCAN_TO_PDF, scanners  # noqa: F401
from test_wizard_messages import BOX_RIGHT, IDYES, boxes
from wizard import *  # noqa: F403

PREVIOUS = 1011
DOCUMENTS, DOCUMENTS_LIST = "Documents Selection List", "Preview and Edit the Documents List"
ADD_RULE, RULE_TEXT, RULE_ADDRESS = 1380, 1383, 1384


def pictures(wizard, tmp_path):
    for n, colour in enumerate(["red", "green", "blue"]):
        output_of("convert", "-size", f"{30 + 10 * n}x20", f"xc:{colour}", tmp_path / f"{colour}.png")
    wizard.add_files(*(tmp_path / f"{colour}.png" for colour in ["red", "green", "blue"]))


def texts(wizard, tmp_path):
    for name in ("a", "b"):
        (tmp_path / f"{name}.txt").write_text(f"Text of {name}\n" * 3)
    wizard.add_files(tmp_path / "a.txt", tmp_path / "b.txt")


def documents(wizard, tmp_path):
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 3, "A"), numbered_pdf(tmp_path / "b.pdf", 2, "B"))


def document(wizard, tmp_path):
    wizard.open_file(numbered_pdf(tmp_path / "a.pdf", 3, "A"))


def document_with_a_picture(wizard, tmp_path):
    output_of("convert", "rose:", tmp_path / "rose.png")
    output_of("mutool", "convert", "-o", tmp_path / "a.pdf", tmp_path / "rose.png")
    wizard.add_files(tmp_path / "a.pdf")


def link_rule(wizard):
    wizard.window.press(ADD_RULE)
    dialog = wizard.desktop.window("Add Text to Search")
    dialog.type(RULE_TEXT, "A2")
    dialog.type(RULE_ADDRESS, "https://a.example/")
    dialog.press(IDOK)
    dialog.wait_until_gone()


def scanned(wizard, tmp_path):
    """The scanner doubles give three sheets."""


TOOLS = {
    "images": (IMAGES_TO_PDF, pictures, ["Images Selection List", "Image(s) Conversion Setup", "Setup PDF"]),
    "scan": (SCAN_TO_PDF, scanned, ["Select Scan Source", "Images Selection List", "Image(s) Conversion Setup",
                                    "Setup PDF"]),
    "text": (TEXT_TO_PDF, texts, ["Text Files Selection List", "Text Conversion Setup", "Setup PDF"]),
    "split and merge": (SPLIT_MERGE, documents, [DOCUMENTS, "Select Method to Group Pages in Target File",
                                                 DOCUMENTS_LIST, "Setup PDF"]),
    "extraction": (EXTRACT_PAGES, document, ["Open PDF File", "Select Pages for Extraction", DOCUMENTS_LIST,
                                             "Setup PDF"]),
    "bookmarks": (EDIT_BOOKMARKS, document, ["Open PDF File", "Preview and Edit the Bookmarks Tree", "Setup PDF"]),
    "page setup": (PAGES_SETUP, document, ["Open PDF File", "Page(s) Setup", "Setup PDF"]),
    "optimization": (OPTIMIZE, documents, [DOCUMENTS, "PDF(s) Optimization Setup", "Setup PDF"]),
    "hyperlinks": (ADD_HYPERLINK, documents, [DOCUMENTS, link_rule, "Setup text search/hyperlink", "Setup PDF"]),
    "pictures out": (IMAGES_FROM_PDF, document_with_a_picture, [DOCUMENTS, "Choose a Grouping Action for Images"]),
    "text out": (TEXT_FROM_PDF, documents, [DOCUMENTS, "Select Method to Group Extracted Text"]),
}


def bytes_of(*command):
    return subprocess.run(command, capture_output=True, check=True).stdout


def content(path):
    """What a user sees of a file: a PDF's pages, text, pictures and links, or else its bytes."""
    if path.suffix != ".pdf":
        return hashlib.md5(path.read_bytes()).hexdigest()
    pages = bytes_of("pdftoppm", "-r", "20", path)
    links = bytes_of("qpdf", "--qdf", "--object-streams=disable", path, "-").count(b"/URI")
    return output_of("pdfinfo", path).split("Pages:")[1].split()[0], words_of(path), hashlib.md5(pages).hexdigest(), links


PASSWORD = "open"


def marked_content(path):
    """What the document settings add besides: pictures, protection, signature and information."""
    plain = path.parent.parent / "plain" / path.name
    plain.parent.mkdir(exist_ok=True)
    password = PASSWORD if subprocess.run(["qpdf", "--requires-password", path]).returncode == 0 else ""
    output_of("qpdf", f"--password={password}", "--decrypt", path, plain)
    objects = bytes_of("qpdf", "--qdf", "--object-streams=disable", plain, "-")
    info = output_of("pdfinfo", "-upw", password, path)
    return (content(plain), objects.count(b"/Subtype /Image"), objects.count(b"/ByteRange"),
            re.findall(r"^(?:Title|Author|Encrypted):.*$", info, re.MULTILINE))


def reg_add(key, name, kind, data):
    output_of("wine", "reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f")


def preset_documents(tool, tmp_path, settings, signer):
    """Turns on, for the tool, a watermark, page numbers, information, protection or a signature."""
    document = rf"{REGISTRY}\Settings\{tool}\Document"
    output_of("convert", "-size", "40x30", "xc:orange", tmp_path / "mark.png")
    reg_add(rf"{document}\Watermarks", "Enable", "REG_DWORD", "1")
    reg_add(rf"{document}\Watermarks", "Mode", "REG_DWORD", "2")
    reg_add(rf"{document}\Watermark", "Order", "REG_DWORD", "1")
    reg_add(rf"{document}\Info", "Title", "REG_SZ", "Run title")
    reg_add(rf"{document}\Info", "Author", "REG_SZ", "Ann")
    if settings == "page":
        reg_add(rf"{document}\Watermark", "Type", "REG_DWORD", "2")
        stamp = numbered_pdf(tmp_path / "stamp.pdf", 2, "Stamp")
        reg_add(rf"{document}\Watermark\Page", "FileName", "REG_SZ", windows_path(stamp))
        reg_add(rf"{document}\Watermark\Page", "Number", "REG_DWORD", "2")
        # A page of another file is laid on by the editing engine, which opens the new file first.
        reg_add(rf"{document}\Security", "EnableUserPassword", "REG_DWORD", "1")
        reg_add(rf"{document}\Security", "UserPassword", "REG_SZ", PASSWORD)
    if settings in ("picture", "list"):
        reg_add(rf"{document}\Watermark", "Type", "REG_DWORD", "1")
        reg_add(rf"{document}\Watermark\Image", "FileName", "REG_SZ", windows_path(tmp_path / "mark.png"))
    if settings in ("page", "picture", "list"):
        reg_add(rf"{document}\Pages\Numbering", "Enable", "REG_DWORD", "1")
        reg_add(rf"{document}\Pages\Numbering", "Mode", "REG_DWORD", "1")
        reg_add(rf"{document}\Pages\Numbering", "Text", "REG_SZ", "No <PAGE> of <PAGES>")
        reg_add(rf"{document}\Security", "Enable", "REG_DWORD", "1")
        reg_add(rf"{document}\Security", "EnableOwnerPassword", "REG_DWORD", "1")
        reg_add(rf"{document}\Security", "OwnerPassword", "REG_SZ", "own")
    if settings == "text":
        reg_add(rf"{document}\Watermark", "Type", "REG_DWORD", "0")
        reg_add(rf"{document}\Watermark", "Text", "REG_SZ", "Draft copy")
        sign = rf"{document}\Security\DigitalSign"
        reg_add(sign, "Enable", "REG_DWORD", "1")
        reg_add(sign, "Mode", "REG_DWORD", "1")
        reg_add(sign, "ShowDate", "REG_DWORD", "0")  # the time differs from run to run
        reg_add(sign, "Type", "REG_DWORD", "1")
        reg_add(rf"{sign}\Personal", "FileName", "REG_SZ", signer)
        reg_add(rf"{sign}\Personal", "Password", "REG_SZ", "pw")
        reg_add(rf"{sign}\Graphic", "Mode", "REG_DWORD", "2")
        reg_add(rf"{sign}\Graphic", "FileName", "REG_SZ", windows_path(tmp_path / "mark.png"))


def add_text_watermark(wizard):
    """To the list on the Setup PDF page, after the watermark that the settings hold."""
    wizard.at("Setup PDF")
    listed = open_watermarks_list(wizard)
    listed.press(ADD_WATERMARK)
    dialog = wizard.desktop.window("Add New Watermark")
    dialog.choose(WATERMARK_TYPE, 0)
    dialog.type_lines(WATERMARK_TEXT, "Second mark")
    dialog.press(IDOK)
    dialog.wait_until_gone()
    wizard.look("Watermarks List Setup")
    listed.press(IDOK)
    listed.wait_until_gone()


def run_three_times(wizard, tmp_path, tool, request, describe, through_setup=False, on_setup=None):
    number, inputs, pages = TOOLS[tool]
    if tool == "scan":
        request.getfixturevalue("scanners")
    window = wizard.start(number)
    inputs(wizard, tmp_path)
    for page in pages:
        if callable(page):
            page(wizard)
        else:
            if page == "Setup PDF" and on_setup:
                on_setup(wizard)
            wizard.leave(page)
    runs, seen = [], set()
    for run in range(3):
        if run:
            window.press(PREVIOUS)
        if run == 2 and through_setup:  # the settings pages store what they show once more
            wizard.at("Save Setup")
            window.press(PREVIOUS)
            wizard.leave("Setup PDF")
        written = [path for path in wizard.save(f"run{run}") if path not in seen]
        seen.update(written)
        runs.append(sorted(map(describe, written)))
    wizard.look(f"Third run of {tool}")
    assert runs[0] and runs[1] == runs[0] and runs[2] == runs[0]
    return runs[0]


@pytest.mark.parametrize("tool", TOOLS)
def test_every_run_writes_what_the_first_wrote(wizard, tmp_path, tool, request):
    run_three_times(wizard, tmp_path, tool, request, content)


NAMES = {"images": "ImagesToPDF", "text": "TextToPDF", "split and merge": "RuzadOdADE",
         "optimization": "OptimizePDF", "extraction": "VavarOravAVO", "bookmarks": "EditBookmarks",
         "page setup": "PagesSetup", "hyperlinks": "AddHyperlink", "scan": "ScanToPDF"}


# A picture watermark with numbers and protection, a text watermark with a signature that shows a
# picture, a page of another file under a password, or a list of a picture and a text watermark: each
# names objects of the file being written.
@pytest.mark.parametrize("settings", ["picture", "text", "page", "list"])
@pytest.mark.parametrize("tool", NAMES)
def test_every_run_with_document_settings_writes_what_the_first_wrote(wizard, tmp_path, tool, settings,
                                                                      request, pfx):  # noqa: F811
    preset_documents(NAMES[tool], tmp_path, settings, pfx)
    first = run_three_times(wizard, tmp_path, tool, request, marked_content, through_setup=True,
                            on_setup=add_text_watermark if settings == "list" else None)
    # What the tools that make new documents take from the settings besides.
    made_anew = tool in ("images", "scan", "text", "split and merge")
    for (_, words, _, _), pictures, signatures, info in first:
        assert (pictures >= 1) == (settings != "page" or tool in ("images", "scan"))
        assert ("Stamp2" in words) == (settings == "page") and ("No" in words) == (settings != "text")
        assert signatures == (settings == "text") and ("Second" in words) == (settings == "list")
        if made_anew:
            assert info[:2] == ["Title:           Run title", "Author:          Ann"]
            assert info[2].split()[1] == ("no" if settings == "text" else "yes")


HEADLINE, YES_TO_ALL, NO = 1020, 1168, 7
GROUP_ONE_TO_ONE = 1195


def three_pages(wizard, tmp_path):
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 3, "A"))


def pictures_document(wizard, tmp_path):
    pictures_pdf(str(tmp_path / "a.pdf"), [GOOD, GOOD])
    wizard.add_files(tmp_path / "a.pdf")


def one_file_a_page(wizard):
    wizard.at("Select Method to Group Pages in Target File")
    wizard.window.check(GROUP_ONE_TO_ONE)


# Each tool that writes several files under one name, and the pages that lead to its save page.
SECOND_RUNS = {
    "extraction": (EXTRACT_PAGES, document, ["Open PDF File", "Select Pages for Extraction", DOCUMENTS_LIST,
                                             "Setup PDF"]),
    "split and merge": (SPLIT_MERGE, three_pages, [DOCUMENTS, one_file_a_page,
                                                "Select Method to Group Pages in Target File", DOCUMENTS_LIST,
                                                "Setup PDF"]),
    "pictures out": (IMAGES_FROM_PDF, pictures_document, [DOCUMENTS, "Choose a Grouping Action for Images"]),
    "optimization": (OPTIMIZE, documents, [DOCUMENTS, "PDF(s) Optimization Setup", "Setup PDF"]),
}


def run_answering(wizard, name, button):
    """Runs the tool into `name`, answering each Confirm File Replace with `button` and each box of
    outcomes with OK; returns the names asked about and the lines of the boxes."""
    wizard.start_run(name)
    asked, said = [], []

    def answered():
        for window in wizard.desktop.windows("Confirm File Replace"):
            asked.append(re.search(r"File '(.*)':", window.control(HEADLINE).text)[1])
            wizard.look(f"Asked about {asked[-1]}")
            window.press(button)
            window.wait_until_gone()
            return False
        for box, text in boxes(wizard):
            said.extend(text.split("\n"))
            wizard.look("Kept files told")
            box.press(BOX_RIGHT)
            box.wait_until_gone()
            return False
        children = wizard.window.children()
        return (wizard.window.now().enabled and any(c.text == "Completing the Task" for c in children)
                and any(c.id == NEXT and c.enabled for c in children))

    wait_for(answered, "the end of the run")
    wizard.save_ended()
    return asked, said


# A second run into the names of the first asks about each file under the name that the first gave
# it: "Yes to All" replaces each of them, and "No" keeps each beside a new file whose name it says.
@pytest.mark.parametrize("button", [YES_TO_ALL, NO], ids=["yes to all", "no"])
@pytest.mark.parametrize("tool", SECOND_RUNS)
def test_a_second_run_asks_about_each_file_by_its_own_name(wizard, tmp_path, tool, button):
    number, inputs, pages = SECOND_RUNS[tool]
    window = wizard.start(number)
    inputs(wizard, tmp_path)
    for page in pages:
        page(wizard) if callable(page) else wizard.leave(page)
    first = wizard.save("p")
    assert [path.stem for path in first] == ["p", "p_01", "p_02"][: len(first)] and len(first) >= 2
    written = {path.name: content(path) for path in first}
    for path in first:
        path.write_bytes(b"first run")
    window.press(PREVIOUS)
    asked, said = run_answering(wizard, "p", button)
    after = sorted(wizard.output.iterdir())
    extension = first[0].suffix
    if button == YES_TO_ALL:
        assert asked == [first[0].name]
        assert {path.name: content(path) for path in after} == written
        assert not [line for line in said if "Written as" in line]
        return
    assert asked == [path.name for path in first]
    renamed = [f"p_{n:02}{extension}" for n in range(len(first), 2 * len(first))]
    assert [path.name for path in after] == sorted([path.name for path in first] + renamed)
    assert all(path.read_bytes() == b"first run" for path in first)
    assert [content(wizard.output / new) for new in renamed] == list(written.values())
    for old, new in zip(first, renamed):
        assert (f"{windows_path(old)}: Warning: [Application] A file of this name was there before and is kept, "
                f"as answered, so the new file is written under another name. Written as "
                f"{windows_path(wizard.output / new)}.") in said


IGNORE, AUTOMATIC, CANCEL, SAVE_AS, NO_TO_ALL, ESCAPE = 5, 1173, 2, 8, 1169, 0x1B


def three_documents(wizard, tmp_path):
    wizard.add_files(*(numbered_pdf(tmp_path / f"{name}.pdf", 1, name.upper()) for name in "abc"))


def run_scripted(wizard, name, script):
    """Runs into `name`, giving the questions the answers of the script in turn; a question past its
    end is cancelled, and (SAVE_AS, name) chooses that name in the output folder. Returns each
    question as (kind, file name) and the lines of the boxes."""
    wizard.start_run(name)
    answers, asked, said = list(script), [], []

    def answered():
        for title, kind in (("Confirm File Replace", "replace"), ("Error Writing File", "error")):
            for window in wizard.desktop.windows(title):
                asked.append((kind, re.search(r"ile '(?:.*\\)?(.*)':", window.control(HEADLINE).text)[1]))
                wizard.look(f"{kind} {asked[-1][1]}")
                answer = answers.pop(0) if answers else (CANCEL if kind == "replace" else 3)
                if answer == ESCAPE:
                    window.type_keys(str(ESCAPE))
                else:
                    window.press(answer[0] if isinstance(answer, tuple) else answer)
                if isinstance(answer, tuple):
                    dialog = wizard.file_dialog()
                    dialog.type(DIALOG_FILE_NAME, windows_path(wizard.output / answer[1]))
                    dialog.post(WM_COMMAND, IDOK)
                    wait_for(lambda: confirmed(wizard, dialog, window), "the file dialog to close")
                window.wait_until_gone()
                return False
        for box, text in boxes(wizard):
            said.extend(text.split("\n"))
            wizard.look("Told at the end")
            box.press(BOX_RIGHT)
            box.wait_until_gone()
            return False
        children = wizard.window.children()
        return wizard.window.now().enabled and any(c.text == "Completing the Task" for c in children)

    for _ in range(2):  # a box may come up a moment after the window is usable again
        wait_for(answered, "the end of the run")
        time.sleep(1)
    return asked, said


def confirmed(wizard, dialog, question):
    """True once the file dialog is gone; says Yes to its question whether to replace a file."""
    if not dialog.now():
        return True
    for box in wizard.desktop.windows():
        if box.handle not in (dialog.handle, question.handle) and any(c.id == IDYES for c in box.children()):
            box.press(IDYES)
    return False


def first_run_marked(wizard, name):
    """A first run into the empty folder, whose files are then told from the second run's."""
    first = wizard.save(name)
    for path in first:
        path.write_bytes(b"first run")
    wizard.window.press(PREVIOUS)
    return first


def read_only_p(wizard, name):
    wizard.output.mkdir(parents=True, exist_ok=True)
    (wizard.output / "p.pdf").write_bytes(b"first run")
    (wizard.output / "p.pdf").chmod(0o444)


def remove_p_01(wizard, name):
    first_run_marked(wizard, name)
    (wizard.output / "p_01.pdf").unlink()


OPTIMIZATION = (OPTIMIZE, three_documents, [DOCUMENTS, "PDF(s) Optimization Setup", "Setup PDF"])
TEXT_OUT = (TEXT_FROM_PDF, three_documents, [DOCUMENTS, "Select Method to Group Extracted Text"])
FIRST = "first run"
SPLIT = SECOND_RUNS["split and merge"]


def each_text_alone():
    reg_add(rf"{REGISTRY}\Settings\TextToPDF\Conversion\Text", "Mode", "REG_DWORD", "2")


CREATE = (TEXT_TO_PDF, texts, ["Text Files Selection List", "Text Conversion Setup", "Setup PDF"])
# What a tool of the table is to do besides its defaults, set before it starts.
PRESETS = {TEXT_TO_PDF: each_text_alone}
TEXT_A, TEXT_B = ["Text", "of", "a"] * 3, ["Text", "of", "b"] * 3
# The tool, what is in the folder before the run, the answers, then the questions asked, what each
# file holds after the run (the words of a PDF or the text, or FIRST for a file of the first run)
# and each file kept with the name of the one written in its place.
ANSWERS = {
    "ignore after a write error": (
        OPTIMIZATION, read_only_p, [IDYES, IGNORE],
        [("replace", "p.pdf"), ("error", "p.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": ["B1"], "p_02.pdf": ["C1"]}, {}),
    "ignore after a write error, second run": (
        OPTIMIZATION, lambda wizard, name: (first_run_marked(wizard, name), read_only_p(wizard, name)),
        [IDYES, IGNORE, IDYES, IDYES],
        [("replace", "p.pdf"), ("error", "p.pdf"), ("replace", "p_01.pdf"), ("replace", "p_02.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": ["B1"], "p_02.pdf": ["C1"]}, {}),
    "yes then yes": (
        SECOND_RUNS["extraction"], first_run_marked, [IDYES, IDYES, IDYES],
        [("replace", "p.pdf"), ("replace", "p_01.pdf"), ("replace", "p_02.pdf")],
        {"p.pdf": ["A1"], "p_01.pdf": ["A2"], "p_02.pdf": ["A3"]}, {}),
    "no takes no later file's name": (
        OPTIMIZATION, remove_p_01, [NO, NO],
        [("replace", "p.pdf"), ("replace", "p_02.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": ["B1"], "p_02.pdf": FIRST, "p_03.pdf": ["A1"], "p_04.pdf": ["C1"]},
        {"p.pdf": "p_03.pdf", "p_02.pdf": "p_04.pdf"}),
    # Whatever the first file is answered, the next ones are asked about and take their own names.
    "save as, then no to all": (
        OPTIMIZATION, first_run_marked, [(SAVE_AS, "q.pdf"), NO_TO_ALL],
        [("replace", "p.pdf"), ("replace", "p_01.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": FIRST, "p_02.pdf": FIRST, "p_03.pdf": ["B1"], "p_04.pdf": ["C1"],
         "q.pdf": ["A1"]},
        {"p_01.pdf": "p_03.pdf", "p_02.pdf": "p_04.pdf"}),
    "save as, then automatic": (
        OPTIMIZATION, first_run_marked, [(SAVE_AS, "q.pdf"), AUTOMATIC],
        [("replace", "p.pdf"), ("replace", "p_01.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": FIRST, "p_02.pdf": FIRST, "p_03.pdf": ["B1"], "p_04.pdf": ["C1"],
         "q.pdf": ["A1"]},
        {"p_01.pdf": "p_03.pdf", "p_02.pdf": "p_04.pdf"}),
    # A file saved under the name of a later one: that one takes a name that no file of the run
    # takes, and is told; the files after it keep their own names and are asked about them.
    "save as the next file's name, then yes": (
        SPLIT, first_run_marked, [(SAVE_AS, "p_01.pdf"), IDYES],
        [("replace", "p.pdf"), ("replace", "p_02.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": ["A1"], "p_02.pdf": ["A3"], "p_03.pdf": ["A2"]},
        {"p_01.pdf": "p_03.pdf"}),
    "save as the next file's name, then yes to all": (
        SPLIT, first_run_marked, [(SAVE_AS, "p_01.pdf"), YES_TO_ALL],
        [("replace", "p.pdf"), ("replace", "p_02.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": ["A1"], "p_02.pdf": ["A3"], "p_03.pdf": ["A2"]},
        {"p_01.pdf": "p_03.pdf"}),
    "save as the next file's name, then no to all": (
        SPLIT, first_run_marked, [(SAVE_AS, "p_01.pdf"), NO_TO_ALL],
        [("replace", "p.pdf"), ("replace", "p_02.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": ["A1"], "p_02.pdf": FIRST, "p_03.pdf": ["A2"], "p_04.pdf": ["A3"]},
        {"p_01.pdf": "p_03.pdf", "p_02.pdf": "p_04.pdf"}),
    "save as the next file's name, then automatic": (
        SPLIT, first_run_marked, [(SAVE_AS, "p_01.pdf"), AUTOMATIC],
        [("replace", "p.pdf"), ("replace", "p_02.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": ["A1"], "p_02.pdf": FIRST, "p_03.pdf": ["A2"], "p_04.pdf": ["A3"]},
        {"p_01.pdf": "p_03.pdf", "p_02.pdf": "p_04.pdf"}),
    "save as the last file's name, by documents": (
        OPTIMIZATION, first_run_marked, [(SAVE_AS, "p_02.pdf"), NO],
        [("replace", "p.pdf"), ("replace", "p_01.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": FIRST, "p_02.pdf": ["A1"], "p_03.pdf": ["B1"], "p_04.pdf": ["C1"]},
        {"p_01.pdf": "p_03.pdf", "p_02.pdf": "p_04.pdf"}),
    "save as the next file's name, a new document": (
        CREATE, first_run_marked, [(SAVE_AS, "p_01.pdf")],
        [("replace", "p.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": TEXT_A, "p_02.pdf": TEXT_B},
        {"p_01.pdf": "p_02.pdf"}),
    # Escape answers as Cancel does: the run stops, and the files of the first run are kept.
    "escape": (
        OPTIMIZATION, first_run_marked, [ESCAPE],
        [("replace", "p.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": FIRST, "p_02.pdf": FIRST}, {}),
    "save as after a write error": (
        OPTIMIZATION, read_only_p, [IDYES, (SAVE_AS, "q.pdf")],
        [("replace", "p.pdf"), ("error", "p.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": ["B1"], "p_02.pdf": ["C1"], "q.pdf": ["A1"]}, {}),
    "automatic": (
        OPTIMIZATION, first_run_marked, [AUTOMATIC],
        [("replace", "p.pdf")],
        {"p.pdf": FIRST, "p_01.pdf": FIRST, "p_02.pdf": FIRST, "p_03.pdf": ["A1"], "p_04.pdf": ["B1"],
         "p_05.pdf": ["C1"]},
        {"p.pdf": "p_03.pdf", "p_01.pdf": "p_04.pdf", "p_02.pdf": "p_05.pdf"}),
    "automatic, text": (
        TEXT_OUT, first_run_marked, [AUTOMATIC],
        [("replace", "p.rtf")],
        {"p.rtf": FIRST, "p_01.rtf": FIRST, "p_02.rtf": FIRST, "p_03.rtf": ["A1"], "p_04.rtf": ["B1"],
         "p_05.rtf": ["C1"]},
        {"p.rtf": "p_03.rtf", "p_01.rtf": "p_04.rtf", "p_02.rtf": "p_05.rtf"}),
}


# Each answer about a file is kept to that file: the next file of the run goes on to its own name,
# and one written beside a file that is kept takes a name that no other file of the run takes, which
# the box at the end says.
@pytest.mark.parametrize("case", ANSWERS)
def test_each_answer_about_a_file_holds_for_that_file(wizard, tmp_path, case):
    (number, inputs, pages), before, script, questions, files, kept = ANSWERS[case]
    PRESETS.get(number, lambda: None)()
    wizard.start(number)
    inputs(wizard, tmp_path)
    for page in pages:
        page(wizard) if callable(page) else wizard.leave(page)
    before(wizard, "p")
    asked, said = run_scripted(wizard, "p", script)
    assert asked == questions

    def holds(path):
        if path.read_bytes() == b"first run":
            return FIRST
        return words_of(path) if path.suffix == ".pdf" else re.findall(r"\b[A-Z]\d\b", path.read_text("latin-1"))

    assert {path.name: holds(path) for path in sorted(wizard.output.iterdir())} == files
    told = {}
    for line in said:
        if found := re.match(r"(.*): Warning: .* Written as (.*)\.$", line):
            told[found[1].split("\\")[-1]] = found[2].split("\\")[-1]
    assert told == kept
