"""The window tells all that the command line tells of a run: each failure and warning that a tool
writes to the error stream is shown in a message box, on the same inputs."""

import pathlib
import subprocess

import pytest

from desktop import desktop, wait_for  # noqa: F401
from documents import korrin, work_folder  # noqa: F401
from test_left_out import nested_deep
from test_picture_messages import GOOD, GRAY, POTATO, pictures_pdf
from test_unusual_files import raw_pdf
from test_wizard_messages import BOX_RIGHT, DOCUMENTS, OUTCOMES_LIST, boxes
from wizard import *  # noqa: F403

import zlib

CUT_FLATE = (GRAY + b"/Filter/FlateDecode", zlib.compress(bytes(range(256)))[:60])
TOO_LARGE = (GRAY.replace(b"16/Height 16", b"40000/Height 40000"), b"\0" * 64)
WIDE = (GRAY.replace(b"Width 16", b"Width 65536"), b"\0" * 64)


def pictures(*pages):
    return lambda: pictures_pdf("a.pdf", list(pages))


def broken_beside_good():
    numbered_pdf(pathlib.Path("a.pdf").absolute(), 2, "A")
    pathlib.Path("b.pdf").write_bytes(b"%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n")


def pictures_beside_good(name, damage):
    """a.png, and b.<kind> made of a picture of that kind by `damage`."""
    output_of("convert", "-size", "64x64", "plasma:", "a.png")
    output_of("convert", "-size", "64x64", "plasma:", f"good.{name}")
    pathlib.Path(f"b.{name}").write_bytes(damage(pathlib.Path(f"good.{name}").read_bytes()))
    pathlib.Path(f"good.{name}").unlink()


def first_half(data):
    return data[: len(data) // 2]


# The pages between the first and the save page of each tool.
PAGES = {IMAGES_FROM_PDF: [DOCUMENTS, "Choose a Grouping Action for Images"],
         TEXT_FROM_PDF: [DOCUMENTS, "Select Method to Group Extracted Text"],
         SPLIT_MERGE: [DOCUMENTS, "Select Method to Group Pages in Target File",
                       "Preview and Edit the Documents List", "Setup PDF"],
         IMAGES_TO_PDF: ["Images Selection List", "Image(s) Conversion Setup", "Setup PDF"],
         TEXT_TO_PDF: ["Text Files Selection List", "Text Conversion Setup", "Setup PDF"]}
# The text formats other than RTF, told by the output's extension: the key's value and the place
# in the save page's list of types.
TEXT_TYPES = {".doc": ("DOC", 1), ".txt": ("Plain", 2)}
OUTPUT_TYPE = 1316
COMMAND = {IMAGES_FROM_PDF: "ImagesFromPDF", TEXT_FROM_PDF: "TextFromPDF", SPLIT_MERGE: "RuzadOdADE",
           IMAGES_TO_PDF: "ImagesToPDF", TEXT_TO_PDF: "TextToPDF"}


def texts_one_unreadable():
    """b.txt holds a byte that code page 1252 leaves undefined."""
    pathlib.Path("a.txt").write_bytes(b"plain\r\n")
    pathlib.Path("b.txt").write_bytes(b"caf\xe9 \x81 ok\r\nsecond line\r\n")


# Each case: the inputs, the tool and the name of what it writes.
CASES = [
    pytest.param(pictures(GOOD, (GRAY + b"/Filter/Potato", b"potato")), IMAGES_FROM_PDF, "i<Auto Number>.bmp",
                 id="pictures-an-unknown-filter"),
    pytest.param(pictures(TOO_LARGE, GOOD), IMAGES_FROM_PDF, "i<Auto Number>.bmp", id="pictures-too-large"),
    pytest.param(pictures(WIDE, GOOD), IMAGES_FROM_PDF, "i<Auto Number>.gif", id="pictures-refused-by-gif"),
    pytest.param(pictures(GOOD, CUT_FLATE), IMAGES_FROM_PDF, "i<Auto Number>.bmp", id="pictures-damaged"),
    pytest.param(nested_deep, IMAGES_FROM_PDF, "i<Auto Number>.bmp", id="pictures-a-bound-reached"),
    pytest.param(pictures(CUT_FLATE, GOOD), TEXT_FROM_PDF, "o.rtf", id="rich-text-a-damaged-picture"),
    pytest.param(nested_deep, TEXT_FROM_PDF, "o.rtf", id="rich-text-a-bound-reached"),
    pytest.param(lambda: pictures_beside_good("png", first_half), IMAGES_TO_PDF, "m.pdf",
                 id="images-to-pdf-a-cut-png"),
    pytest.param(lambda: pictures_beside_good("png", lambda _: b"not a picture"), IMAGES_TO_PDF, "m.pdf",
                 id="images-to-pdf-an-unreadable-picture"),
    pytest.param(texts_one_unreadable, TEXT_TO_PDF, "m.pdf", id="text-to-pdf-an-undecodable-byte"),
    pytest.param(pictures(GOOD, CUT_FLATE), TEXT_FROM_PDF, "o.doc", id="word-a-damaged-picture"),
    pytest.param(nested_deep, TEXT_FROM_PDF, "o.txt", id="plain-text-a-bound-reached"),
    pytest.param(broken_beside_good, SPLIT_MERGE, "m.pdf", id="merge-an-unreadable-source"),
]


def inputs_of(make):
    make()
    return sorted(pathlib.Path().absolute().glob("[ab].*"))


def on_the_command_line(sources, tool, output):
    """The lines written to the error stream, with their paths as the window shows them."""
    (folder := pathlib.Path("line")).mkdir()
    arguments = [f"/i:{windows_path(source)}" for source in sources]
    text_type = TEXT_TYPES.get(pathlib.Path(output).suffix) if tool == TEXT_FROM_PDF else None
    options = f"[Extraction.Text] / Type={text_type[0]}" if text_type else ""
    result = korrin(COMMAND[tool], *arguments, f"/o:{windows_path(folder.absolute() / output)}",
                    options=options, status=None)
    lines = result.stderr.replace(windows_path(folder.absolute()), windows_path(pathlib.Path("written").absolute()))
    return lines.splitlines(), sorted(path.name for path in folder.iterdir())


def said_in(text):
    """What a box says: each line, and a question's file line and the line below it as one."""
    lines = text.split("\n")
    return set(lines) | {f"{first}: {second}" for first, second in zip(lines, lines[1:])}


def answering(wizard, said, done, what, on_box=None):
    """Waits for `done`, answering each box meanwhile with its right button (OK, or Ignore), and
    keeps what the boxes said. `on_box` sees each box and its text first."""

    def answered():
        for box, text in boxes(wizard):
            if on_box:
                on_box(box, text)
            said.update(said_in(text))
            wizard.look(f"Told in the window: {what}")
            box.press(BOX_RIGHT)
            box.wait_until_gone()
            return False
        window = wizard.window.now()
        return window and window.enabled and done()

    wait_for(answered, what)


def at_page(wizard, title):
    children = wizard.window.children()
    return any(c.text == title for c in children) and any(c.id == NEXT and c.enabled for c in children)


def in_the_window(wizard, sources, tool, output, on_box=None):
    """Returns all that the boxes said on the way, and the files written."""
    wizard.start(tool)
    wizard.add_files(*sources)
    said = set()
    for title in PAGES[tool]:
        answering(wizard, said, lambda: at_page(wizard, title), title, on_box)
        wizard.window.press(NEXT)
    answering(wizard, said, lambda: at_page(wizard, "Save Setup"), "Save Setup", on_box)
    wizard.window.type(FOLDER, windows_path(wizard.output))
    wizard.window.type(FILE_NAME, output)
    wizard.window.check(VIEW_AFTERWARDS, False)
    if tool == TEXT_FROM_PDF and (text_type := TEXT_TYPES.get(pathlib.Path(output).suffix)):
        select_tab(wizard.window, 1)  # Text Save Type Setup
        wizard.window.choose(OUTPUT_TYPE, text_type[1])
    wizard.window.press(NEXT)
    answering(wizard, said, lambda: any(c.text == "Finish" for c in wizard.window.children()), "the run", on_box)
    wizard.look("Completing after the account")
    return said, sorted(path.name for path in wizard.output.iterdir())


@pytest.mark.parametrize("make, tool, output", CASES)
def test_each_line_of_the_command_line_is_shown_in_the_window(wizard, make, tool, output):
    sources = inputs_of(make)
    lines, written = on_the_command_line(sources, tool, output)
    assert lines
    wizard.output.mkdir()
    said, written_here = in_the_window(wizard, sources, tool, output)
    assert [line for line in lines if line not in said] == [], said
    assert written_here == written


def screen_rect():
    """The screen, as left, top, right, bottom."""
    geometry = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True, check=True)
    width, height = map(int, geometry.stdout.split())
    return (0, 0, width, height)


def within(rect, area):
    return area[0] <= rect[0] and area[1] <= rect[1] and rect[2] <= area[2] and rect[3] <= area[3]


def test_a_stage_of_many_outcomes_shows_them_all_in_a_box_on_the_screen(wizard, tmp_path):
    """Fifteen files, each with a picture of an unknown filter: the box of the stage's outcomes
    lies on the screen with OK in sight and the keyboard on it, and its list holds every line the
    command line writes, where a box of twelve lines once hid the rest."""
    for n in range(15):
        pictures_pdf(f"p{n:02}.pdf", [GOOD, (GRAY + b"/Filter/Potato", b"potato")])
    sources = sorted(pathlib.Path().absolute().glob("p*.pdf"))
    lines, written = on_the_command_line(sources, IMAGES_FROM_PDF, "i<Auto Number>.bmp")
    assert len(lines) > 12
    screen, lists = screen_rect(), []

    def on_box(box, text):
        listing = next((c for c in box.children() if c.id == OUTCOMES_LIST), None)
        if not listing:
            return
        wizard.look("Many outcomes")
        assert box.text == "PDF-Korrin 3.5"
        assert within(box.rect, screen), (box.rect, screen)
        assert within(listing.rect, box.client()) and within(box.control(BOX_RIGHT).rect, box.client())
        assert box.focus().id == BOX_RIGHT
        lists.append(text.split("\n"))

    wizard.output.mkdir()
    said, written_here = in_the_window(wizard, sources, IMAGES_FROM_PDF, "i<Auto Number>.bmp", on_box)
    assert any(all(line in shown for line in lines) for shown in lists), (lines, lists)
    assert written_here == written
