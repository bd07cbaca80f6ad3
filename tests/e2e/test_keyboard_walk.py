"""Every tool that writes a file goes from the tool list to that file with the keyboard alone."""

import re
import subprocess

import net_support as net
import pytest
from desktop import BM_GETCHECK, IDCANCEL, desktop, press_until, wait_for  # noqa: F401
from documents import work_folder, write_pdf  # noqa: F401
from wizard import *  # noqa: F403

TOOL_LIST, TOOL_TITLE, BROWSE = 1019, 900, 1015
DOCUMENTS, DOCUMENTS_LIST = "Documents Selection List", "Preview and Edit the Documents List"
DOCUMENTS_LIST_CONTROL, RANGES_CUSTOM, RANGES_TEXT, RANGE_PRESET = 1165, 1197, 1204, 1162
ADD_RULE, RULE_TEXT, RULE_ADDRESS = 1380, 1383, 1384
SEND_MODE, FTP, SERVER, PORT, USER, PASSWORD, LOG = 1145, 3, 1149, 1150, 1151, 1152, 1176
BOOKMARK_TOOLBAR, BOOKMARK_TREE, BOOKMARK_TITLE, SELECT_PAGES, ROTATE = 0xE800, 1200, 1020, 1160, 1076


class Walk:
    """The user at the keyboard: Tab, the arrows, Space, Enter, Home and End, and typed text."""

    def __init__(self, desktop, folder):
        self.desktop = desktop
        self.folder = folder
        self.wizard = Wizard(desktop, folder)
        self.window = None

    def choose_tool(self, title, *keys):
        """From the tool list of a first start, by the keys that reach the tool from none chosen."""
        self.desktop.start("PDFKorrin3")
        self.window = self.wizard.window = self.desktop.window("PDF-Korrin")
        wait_for(lambda: (f := self.window.focus()) and f.id == TOOL_LIST, "the focus on the tool list")
        self.window.type_keys(*keys, "enter")
        self.window.control(NEXT)
        assert self.window.control(TOOL_TITLE).text == title

    def tab_to(self, id, window=None):
        return press_until(window or self.window, "tab", lambda f: f.id == id, f"the focus on {id}", most=40)

    def press(self, id, key="space"):
        self.tab_to(id)
        self.window.type_keys(key)

    def dialog(self, title=""):
        """The window, other than the main one, that has come up."""
        return wait_for(lambda: [w for w in self.desktop.windows(title)
                                 if w.handle != self.window.handle and w.text], f"the dialog '{title}'")[0]

    def give_file(self, path, opener=ADD_FILES):
        """Picks the file in the file dialog that the button opens, by typing its name."""
        self.press(opener)
        dialog = self.wizard.file_dialog()
        wait_for(lambda: (f := dialog.focus()) and f.id == DIALOG_FILE_NAME, "the focus on the file name")
        dialog.type_text(windows_path(path))
        dialog.type_keys("enter")
        dialog.wait_until_gone()

    def next(self, title, key="enter"):
        """Goes on from the page of that title once it lets the user go on."""
        self.wizard.at(title)
        self.wizard.look(title)
        self.press(NEXT, key)

    def open_file(self, title, keys, path, page):
        """Chooses the tool, picks the file by its Browse button and goes on to the page after."""
        self.choose_tool(title, *keys)
        self.give_file(path, BROWSE)
        self.next("Open PDF File")
        self.wizard.at(page)

    def fill(self, id, text, window=None, secret=False):
        """Tab into a field selects what it holds, which the typed text replaces. A password box tells
        another program nothing of its text: what it took shows in what the run does with it."""
        window = window or self.window
        self.tab_to(id, window)
        window.type_text(text)
        if not secret:
            wait_for(lambda: window.control(id).text == text, f"the text '{text}'")

    def answer(self, dialog, fields):
        """Types into the dialog's fields and closes it by Enter, which presses its OK."""
        for id, text in fields.items():
            self.fill(id, text, dialog)
        dialog.type_keys("enter")
        dialog.wait_until_gone()

    def save(self, name):
        """Fills in the save page and runs the tool; returns what it wrote."""
        self.wizard.at("Save Setup")
        output = self.folder / "written"
        self.fill(FOLDER, windows_path(output))
        self.fill(FILE_NAME, name)
        self.tab_to(VIEW_AFTERWARDS)
        if self.window.control(VIEW_AFTERWARDS).send(BM_GETCHECK):
            self.window.type_keys("space")
        wait_for(lambda: not self.window.control(VIEW_AFTERWARDS).send(BM_GETCHECK), "no viewing afterwards")
        self.next("Save Setup")
        self.wizard.at("Completing the Task")
        self.window.control(IDCANCEL, text="Finish")
        self.wizard.look("Completing the Task")
        written = sorted(output.iterdir())
        self.tab_to(IDCANCEL)
        self.window.type_keys("enter")
        wait_for(lambda: (f := self.window.focus()) and f.id == TOOL_LIST, "the tool list again")
        return written


@pytest.fixture
def walk(desktop, tmp_path, request):
    forget_settings()
    instance = Walk(desktop, tmp_path)
    yield instance
    instance.wizard.look(request.node.name)
    forget_settings()


def bytes_of(*command):
    return subprocess.run(command, capture_output=True, check=True).stdout


def pages_of(path):
    return int(output_of("pdfinfo", path).split("Pages:")[1].split()[0])


def colour_at_centre(path):
    """The colour at the middle of the first page or of the picture, as "r,g,b"."""
    picture = path.with_suffix(".check.png")
    if path.suffix == ".pdf":
        output_of("pdftoppm", "-r", "20", "-png", "-singlefile", path, picture.with_suffix(""))
    else:
        output_of("convert", path, picture)
    return output_of("convert", picture, "-gravity", "center", "-crop", "1x1+0+0", "-depth", "8",
                     "-format", "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]", "info:")


def images_to_pdf(walk, tmp_path):
    output_of("convert", "-size", "60x40", "xc:blue", tmp_path / "blue.png")
    walk.choose_tool("Create a New PDF Document From Images", "down")
    walk.give_file(tmp_path / "blue.png")
    for title in ["Images Selection List", "Image(s) Conversion Setup", "Setup PDF"]:
        walk.next(title)
    [written] = walk.save("pictures")
    assert written.name == "pictures.pdf" and pages_of(written) == 1
    assert colour_at_centre(written) == "0,0,255"


def text_to_pdf(walk, tmp_path):
    (tmp_path / "a.txt").write_text("Typed by keys alone\n")
    walk.choose_tool("Create a New PDF Document From Text", "down", "right")
    walk.give_file(tmp_path / "a.txt")
    for title in ["Text Files Selection List", "Text Conversion Setup", "Setup PDF"]:
        walk.next(title)
    [written] = walk.save("text")
    assert words_of(written) == ["Typed", "by", "keys", "alone"]


def split_merge(walk, tmp_path):
    walk.choose_tool("Split/Merge", "down", "down", "down", "right")
    walk.give_file(numbered_pdf(tmp_path / "a.pdf", 3, "A"))
    walk.give_file(numbered_pdf(tmp_path / "b.pdf", 2, "B"))
    walk.wizard.at(DOCUMENTS)
    walk.tab_to(DOCUMENTS_LIST_CONTROL)
    walk.window.type_keys("home", "enter")
    ranges = walk.dialog("Edit the Document's Page Range(s)")
    ranges.type_keys("down")  # from "All" to "Custom"
    wait_for(lambda: ranges.focus().id == RANGES_CUSTOM, "the focus on the custom ranges")
    walk.answer(ranges, {RANGES_TEXT: "2-3"})
    walk.next(DOCUMENTS)
    walk.next("Select Method to Group Pages in Target File")
    walk.next(DOCUMENTS_LIST)
    walk.next("Setup PDF")
    written = walk.save("merged")
    assert [words_of(path) for path in written] == [["A2", "A3", "B1", "B2"]]


def extraction(walk, tmp_path):
    walk.open_file("Simple PDF Page Extraction", ["down"] * 5, numbered_pdf(tmp_path / "a.pdf", 3, "A"),
                   "Select Pages for Extraction")
    walk.tab_to(RANGE_PRESET)
    walk.window.type_keys("end")
    wait_for(lambda: walk.window.focus().id == RANGES_TEXT, "the focus on the page ranges")
    walk.window.type_text("2-3")
    walk.window.control(text="Selected 2 page(s) total")
    walk.next("Select Pages for Extraction")
    walk.next(DOCUMENTS_LIST)
    walk.next("Setup PDF")
    written = walk.save("extracted")
    assert [words_of(path) for path in written] == [["A2"], ["A3"]]


def bookmarks(walk, tmp_path):
    """Enter on the selected bookmark opens it, and its title is typed anew."""
    outline = ["<</Type/Outlines/First 11 0 R/Last 11 0 R/Count 1>>",
               "<</Title(First)/Parent 10 0 R/Dest[102 0 R/Fit]>>"]
    write_pdf(tmp_path / "a.pdf", ["A1", "A2"], catalog="/Outlines 10 0 R", objects=outline)
    walk.open_file("Edit Bookmarks", ["down"] * 3, tmp_path / "a.pdf", "Preview and Edit the Bookmarks Tree")
    walk.tab_to(BOOKMARK_TREE)
    walk.window.type_keys("home", "enter")
    walk.answer(walk.dialog("Edit Existing Bookmark"), {BOOKMARK_TITLE: "Typed"})
    # The toolbar is a tab stop, and its arrows go from "Find..." to "Add".
    walk.tab_to(BOOKMARK_TOOLBAR)
    walk.window.type_keys("home", "right", "space")
    walk.answer(walk.dialog("Add New Bookmark"), {BOOKMARK_TITLE: "Added"})
    walk.next("Preview and Edit the Bookmarks Tree")
    walk.next("Setup PDF")
    [written] = walk.save("marked")
    assert words_of(written) == ["A1", "A2"]
    titles = re.findall(r'"([^"]*)"', output_of("mutool", "show", written, "outline"))
    assert sorted(titles) == ["Added", "Typed"]


def page_setup(walk, tmp_path):
    """All pages chosen by the list's keys, then turned by the arrows."""
    walk.open_file("Modify the properties of PDF pages within a file", ["down"] * 4,
                   numbered_pdf(tmp_path / "a.pdf", 2, "A"), "Page(s) Setup")
    walk.tab_to(SELECT_PAGES)
    walk.window.type_keys("home", "down")  # from "Custom" to "All"
    walk.window.control(ROTATE, enabled=True)
    walk.tab_to(ROTATE)
    walk.window.type_keys("down")
    walk.window.control(ROTATE, text="90°")
    walk.next("Page(s) Setup")
    walk.next("Setup PDF")
    [written] = walk.save("turned")
    assert words_of(written) == ["A1", "A2"]
    assert re.findall(r"rot:\s+(\d+)", output_of("pdfinfo", "-f", "1", "-l", "2", written)) == ["90", "90"]


def documents(walk, tmp_path, tool, *titles):
    walk.choose_tool(*tool)
    walk.give_file(numbered_pdf(tmp_path / "a.pdf", 2, "A"))
    walk.give_file(numbered_pdf(tmp_path / "b.pdf", 1, "B"))
    for title in [DOCUMENTS, *titles]:
        walk.next(title)
    return walk.save("out")


def optimization(walk, tmp_path):
    tool = ["Simple Optimization of PDF(s)", *["down"] * 4, "right"]
    written = documents(walk, tmp_path, tool, "PDF(s) Optimization Setup", "Setup PDF")
    assert [words_of(path) for path in written] == [["A1", "A2"], ["B1"]]


def hyperlinks(walk, tmp_path):
    walk.choose_tool("Add hyperlink in PDF document", *["down"] * 6, "right")
    walk.give_file(numbered_pdf(tmp_path / "a.pdf", 2, "A"))
    walk.next(DOCUMENTS)
    walk.window.control(text="Setup text search/hyperlink")
    walk.press(ADD_RULE)
    walk.answer(walk.dialog("Add Text to Search"), {RULE_TEXT: "A2", RULE_ADDRESS: "https://a.example/"})
    walk.next("Setup text search/hyperlink")
    walk.next("Setup PDF")
    [written] = walk.save("linked")
    assert words_of(written) == ["A1", "A2"]
    assert b"https://a.example/" in bytes_of("qpdf", "--qdf", "--object-streams=disable", written, "-")


def pictures_out(walk, tmp_path):
    output_of("convert", "-size", "60x40", "xc:lime", tmp_path / "green.png")
    output_of("mutool", "convert", "-o", tmp_path / "a.pdf", tmp_path / "green.png")
    walk.choose_tool("Extract Images from PDF", *["down"] * 5, "right")
    walk.give_file(tmp_path / "a.pdf")
    walk.next(DOCUMENTS)
    walk.next("Choose a Grouping Action for Images")
    [written] = walk.save("picture")
    assert output_of("identify", "-format", "%w %h", written) == "60 40"
    assert colour_at_centre(written) == "0,255,0"


def text_out(walk, tmp_path):
    tool = ["Convert PDF to .RTF/.DOC/.TXT", *["down"] * 6]
    written = documents(walk, tmp_path, tool, "Select Method to Group Extracted Text")
    # Each run of text is written in the document's one font and colour.
    assert [re.findall(r"\\cf0 ([^}]*)}", path.read_text()) for path in written] == [["A1", "A2"], ["B1"]]


def send_files(walk, tmp_path):
    (served := tmp_path / "served").mkdir()
    walk.choose_tool("Email/Upload Files", "end")
    walk.give_file(numbered_pdf(tmp_path / "a.pdf", 1))
    walk.next("Files Selection List")
    walk.wizard.at("Send Setup")
    with net.ftp_server(served) as port:
        walk.tab_to(SEND_MODE)
        walk.window.type_keys("home", *["down"] * FTP)
        walk.window.control(SERVER)
        for id, text in {SERVER: "127.0.0.1", PORT: str(port), USER: "ann", PASSWORD: "secret"}.items():
            walk.fill(id, text, secret=id == PASSWORD)
        walk.next("Send Setup")
        log = wait_for(lambda: (log := walk.window.control(LOG)).text and walk.window.now().enabled and log,
                       "the log")
    assert log.text == "All Files Sent Successfully"
    assert [path.name for path in served.iterdir()] == ["a.pdf"]
    assert (served / "a.pdf").read_bytes() == (tmp_path / "a.pdf").read_bytes()


WALKS = {"ImagesToPDF": images_to_pdf, "TextToPDF": text_to_pdf, "RuzadOdADE": split_merge,
         "VavarOravAVO": extraction, "EditBookmarks": bookmarks, "PagesSetup": page_setup,
         "OptimizePDF": optimization, "AddHyperlink": hyperlinks, "ImagesFromPDF": pictures_out,
         "TextFromPDF": text_out, "SendFiles": send_files}


@pytest.mark.parametrize("tool", WALKS)
def test_the_keyboard_alone_takes_the_tool_to_its_written_file(walk, tmp_path, tool):
    WALKS[tool](walk, tmp_path)
