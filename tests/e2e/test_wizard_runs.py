"""A tool run again from the same list, through the real window, gives what its first run gave."""

import hashlib
import subprocess

import pytest
from desktop import IDOK, desktop, wait_for  # noqa: F401
from test_scanning import SCAN_TO_PDF, scanners  # noqa: F401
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


@pytest.mark.parametrize("tool", TOOLS)
def test_every_run_writes_what_the_first_wrote(wizard, tmp_path, tool, request):
    number, inputs, pages = TOOLS[tool]
    if tool == "scan":
        request.getfixturevalue("scanners")
    window = wizard.start(number)
    inputs(wizard, tmp_path)
    for page in pages:
        if callable(page):
            page(wizard)
        else:
            wizard.leave(page)
    runs, seen = [], set()
    for run in range(3):
        if run:
            window.press(PREVIOUS)
        written = [path for path in wizard.save(f"run{run}") if path not in seen]
        seen.update(written)
        runs.append(sorted(map(content, written)))
    assert runs[0] and runs[1] == runs[0] and runs[2] == runs[0]
