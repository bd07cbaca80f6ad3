"""A batch runs whatever its size: a run holds a source's file open while its part of the run is
done, not until the run ends. Slow: each case runs a tool twice over many files."""

import json
import os
import pathlib
import re
import subprocess
import time

import pytest

from desktop import BIN, IDOK, desktop  # noqa: F401
from documents import page_texts, shell, structure, work_folder, write_pdf  # noqa: F401
from test_picture_messages import pictures_pdf
from wizard import ADD_FILES, DIALOG_FILE_NAME, IMAGES_FROM_PDF, WM_COMMAND, windows_path, wizard  # noqa: F401

pytestmark = pytest.mark.slow

PLAIN = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001 / Mode=AllToOne"
BOOKMARKS = "[Conversion.Pages] / IncludeBookmarks=Yes"
EACH = r"/o:{}\<File Name>.pdf"
# The tool, its options and its output.
RUNS = {
    "OptimizePDF": ("OptimizePDF", "", EACH),
    "PagesSetup": ("PagesSetup", '[Document.Info] / Title="Set"', EACH),
    "AddHyperlink": ("AddHyperlink", "", EACH),
    "TextFromPDF": ("TextFromPDF", PLAIN, "/o:{}.txt"),
    "EditBookmarks": ("EditBookmarks", "", EACH),
    # A picture a file, and every source's pictures in one file.
    "ImagesFromPDF": ("ImagesFromPDF", "", r"/o:{}\<File Name>.bmp"),
    "ImagesFromPDF AllToOne": ("ImagesFromPDF", "[Extraction.Images] / Mode=AllToOne", "/o:{}.tif"),
    "merge": ("RuzadOdADE", BOOKMARKS, "/o:{}.pdf"),
    "split": ("RuzadOdADE", BOOKMARKS + " / Mode=OneToOne", EACH),
    "page extraction": ("VavarOravAVO", BOOKMARKS, EACH),
}


def write_source(tool, name, n):
    """A page with a bookmark, and below it one whose action only the file holds, which a tool
    that lets go of the file finds again when it opens it once more; for picture extraction, a
    page whose picture's gray is the source's number."""
    if tool == "ImagesFromPDF":
        gray = b"/Subtype/Image/Width 1/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"
        return pictures_pdf(name, [(gray, bytes([n]))])
    write_pdf(name, [f"w{n}"], catalog="/Outlines 10 0 R",
              objects=["<</Type/Outlines/First 11 0 R/Last 11 0 R/Count 2>>",
                       f"<</Title(b{n})/Parent 10 0 R/Dest[100 0 R/Fit]/First 12 0 R/Last 12 0 R/Count 1>>",
                       f"<</Title(s{n})/Parent 11 0 R/A<</S/JavaScript/JS(app.alert\\({n}\\))>>>>"])


def outline(file):
    """The titles by depth, and whether each script came along."""
    read = structure(file)

    def walk(items, depth=0):
        for item in items:
            yield depth, item["title"]
            yield from walk(item["kids"], depth + 1)

    scripts = re.findall(r"app\.alert\((\d+)\)", json.dumps(read["qpdf"]))
    return list(walk(read["outlines"])), sorted(map(int, scripts))


def bookmarks(*numbers):
    return [entry for n in numbers for entry in ((0, f"b{n}"), (1, f"s{n}"))], sorted(numbers)


def wine_server():
    """The process of the Wine server of the prefix, which holds the files that the programs open."""
    prefix = os.stat(os.environ["WINEPREFIX"])
    folder = f"/server-{prefix.st_dev:x}-{prefix.st_ino:x}"
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink(f"/proc/{pid}/cwd").endswith(folder):
                return pid
        except OSError:
            pass
    raise AssertionError("no Wine server runs for the prefix")


def open_files(server):
    return len(os.listdir(f"/proc/{server}/fd"))


def files_opened(tool, count, options, output):
    """How many more files than before the Wine server holds open at most while the tool runs over
    `count` sources, each written to `output`."""
    source = f"s{count}"
    pathlib.Path(source).mkdir()
    for n in range(count):
        write_source(tool, f"{source}/s{n:03d}.pdf", n)
    pathlib.Path("options.ini").write_text(options.replace(" / ", "\n") + "\n")
    server = wine_server()
    before = most = open_files(server)
    run = subprocess.Popen(["wine", BIN / "PDFKorrin3.exe", tool, "/s:options.ini", rf"/i:{source}\*.pdf",
                            output.format(f"out{count}")], stderr=subprocess.PIPE, text=True)
    while run.poll() is None:
        try:
            most = max(most, open_files(server))
        except FileNotFoundError:
            break
        time.sleep(0.005)
    assert run.wait() == 0, run.stderr.read()
    return most - before


@pytest.mark.parametrize("case", RUNS)
def test_the_files_held_open_do_not_grow_with_the_sources(case):
    tool, options, output = RUNS[case]
    few = files_opened(tool, 30, options, output)
    many = files_opened(tool, 130, options, output)
    # A file a source would be a hundred more.
    assert many - few < 20, (few, many)
    if tool == "ImagesFromPDF":
        written = sorted(pathlib.Path().glob("out130/*.bmp")) or [pathlib.Path("out130.tif")]
        grays = shell(f"identify -format '%[fx:round(255*p{{0,0}}.intensity)] ' {' '.join(map(str, written))}")
        assert grays.split() == [str(n) for n in range(130)]
    elif tool == "TextFromPDF":
        text = pathlib.Path("out130.txt").read_text(encoding="utf-8-sig")
        assert text.split() == [f"w{n}" for n in range(130)]
    elif case == "merge":
        assert page_texts("out130.pdf") == [f"w{n}" for n in range(130)]
        assert outline("out130.pdf") == bookmarks(*range(130))
    else:
        written = sorted(pathlib.Path("out130").glob("*.pdf"))
        assert len(written) == 130 and page_texts(written[-1]) == ["w129"]
        if tool in ("EditBookmarks", "RuzadOdADE", "VavarOravAVO"):
            assert outline(written[-1]) == bookmarks(129)


def test_a_merge_of_many_sources_holds_a_handful_of_files_more_than_a_merge_of_one():
    one = files_opened("RuzadOdADE", 1, BOOKMARKS, "/o:{}.pdf")
    many = files_opened("RuzadOdADE", 600, BOOKMARKS, "/o:{}.pdf")
    assert many - one <= 5, (one, many)
    assert page_texts("out600.pdf") == [f"w{n}" for n in range(600)]
    assert outline("out600.pdf") == bookmarks(*range(600))


PREVIOUS = 1011


def add_folder(wizard, folder, names):
    """Puts the files of the folder into the documents list through one answer of the file dialog."""
    wizard.window.press(ADD_FILES)
    dialog = wizard.file_dialog()
    dialog.type(DIALOG_FILE_NAME, windows_path(folder) + "\\")
    dialog.post(WM_COMMAND, IDOK)
    dialog.type(DIALOG_FILE_NAME, " ".join(f'"{name}"' for name in names))
    dialog.post(WM_COMMAND, IDOK)
    dialog.wait_until_gone()


# The window reads each source of a tool that shows nothing of its file once, and holds it open
# only while a stage reads it; a run after the pages still writes each source's pictures.
def test_the_window_holds_few_files_open_whatever_the_sources(wizard, tmp_path):
    folder = tmp_path / "sources"
    folder.mkdir()
    for n in range(130):
        write_source("ImagesFromPDF", str(folder / f"s{n:03d}.pdf"), n)
    wizard.start(IMAGES_FROM_PDF)
    server = wine_server()
    held = []
    for names in ([f"s{n:03d}.pdf" for n in range(30)], [f"s{n:03d}.pdf" for n in range(30, 130)]):
        add_folder(wizard, folder, names)
        wizard.leave("Documents Selection List")
        wizard.at("Choose a Grouping Action for Images")
        held.append(open_files(server))
        wizard.window.press(PREVIOUS)
    wizard.leave("Documents Selection List", "Choose a Grouping Action for Images")
    written = wizard.save("i")
    assert held[1] - held[0] < 20, held
    grays = shell(f"identify -format '%[fx:round(255*p{{0,0}}.intensity)] ' {' '.join(map(str, written))}")
    assert sorted(map(int, grays.split())) == list(range(130))
