"""A source written over while a run goes on, between two of its reads: the run writes what one
state of the file holds, never the two mixed, or names the file and writes nothing of it; and the
other sources are written all the same."""

import shutil
import pathlib
import re
import subprocess

import pytest
from PIL import Image

from documents import korrin, page_texts, pfx, work_folder, write_pdf  # noqa: F401
from held_runs import HeldChange, HeldRead, replace_keeping_times, write_in_place
from test_pdf_tools import sign
from test_pictures_taken_in import noise

SIZE = 6000


def pdf_bytes(words, pad, shown=None, tail=0):
    """A page a word, each drawing the word and a picture of one pixel whose gray is the number in
    the word, with `pad` bytes of comment to make the file as long as another. With `shown`, the
    page tree holds only that many of the pages, and each object is as long whatever its word; with
    `tail`, a comment of that length follows the objects."""
    kids = ' '.join(f'{10 + 3 * n} 0 R' for n in range(len(words) if shown is None else shown))
    objects = {1: "<</Type/Catalog/Pages 2 0 R>>",
               2: f"<</Type/Pages/Count {len(kids.split()) // 3}/Kids[{kids}]/MediaBox[0 0 300 200]>>",
               3: "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"}
    if shown is not None:
        objects[2] = objects[2].ljust(200)
    for n, word in enumerate(words):
        gray = int(re.search(r"\d+", word)[0])
        drawn = f"({word})" if shown is None else f"({word})".ljust(6)
        content = f"q 10 0 0 10 20 20 cm /I Do Q BT /F 20 Tf 100 100 Td {drawn} Tj ET"
        objects[10 + 3 * n] = (f"<</Type/Page/Parent 2 0 R/Contents {11 + 3 * n} 0 R"
                               f"/Resources<</Font<</F 3 0 R>>/XObject<</I {12 + 3 * n} 0 R>>>>>>")
        objects[11 + 3 * n] = f"<</Length {len(content)}>>stream\n{content}\nendstream"
        objects[12 + 3 * n] = ("<</Type/XObject/Subtype/Image/Width 1/Height 1/BitsPerComponent 8"
                               f"/ColorSpace/DeviceGray/Length 1>>stream\n{chr(gray)}\nendstream")
    out = b"%PDF-1.4\n%" + b"x" * pad + b"\n"
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += f"{number} 0 obj {objects[number]} endobj\n".encode("latin-1")
    out += b"%" + b"x" * tail + b"\n" if tail else b""
    start = len(out)
    size = max(objects) + 1
    out += f"xref\n0 {size}\n0000000000 65535 f \n".encode()
    for number in range(1, size):
        out += (f"{offsets[number]:010d} 00000 n \n" if number in offsets else "0000000000 65535 f \n").encode()
    out += f"trailer <</Root 1 0 R/Size {size}>>\nstartxref\n{start}\n%%EOF\n".encode()
    return out


def sized_pdf(words, size=SIZE):
    for pad in range(max(0, size - len(pdf_bytes(words, 0)) - 4), size):
        content = pdf_bytes(words, pad)
        if len(content) == size:
            return content
        if len(content) == size - 1:
            return content + b"\n"
    raise AssertionError(f"{words} do not fit in {size} bytes")


# The words of each source, and of the file put in place of a.pdf: the number in a word is also the
# gray of its page's picture, which tells the source of a picture written.
WORDS = {"a": [f"A{n}" for n in range(1, 6)], "b": [f"B{n}" for n in range(21, 26)],
         "c": [f"C{n}" for n in range(31, 36)]}
REPLACEMENT = [f"R{n}" for n in range(11, 14)]
NUMBERED = '[Document.Pages.Numbering] / Enable=1 / Mode=Private / Text="Page <PAGE> of <PAGES>" / Position=Bottom'
PLAIN = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001"
EACH = r"/o:out\<File Name>.pdf"
# The tool, its options and its output.
RUNS = {
    "OptimizePDF": ("OptimizePDF", NUMBERED, EACH),
    "AddHyperlink": ("AddHyperlink", NUMBERED, EACH),
    "merge": ("RuzadOdADE", "", "/o:out.pdf"),
    "split": ("RuzadOdADE", "[Conversion.Pages] / Mode=OneToOne", EACH),
    "page extraction": ("VavarOravAVO", "", EACH),
    "TextFromPDF": ("TextFromPDF", PLAIN, r"/o:out\<File Name>.txt"),
    "TextFromPDF pages": ("TextFromPDF", PLAIN + " / Mode=OnePageToOne", r"/o:out\<File Name>.txt"),
    "TextFromPDF AllToOne": ("TextFromPDF", PLAIN + " / Mode=AllToOne", "/o:out.txt"),
    "TextFromPDF rich": ("TextFromPDF", "[Extraction.Text] / Type=RTF", r"/o:out\<File Name>.rtf"),
    "ImagesFromPDF": ("ImagesFromPDF", "", r"/o:out\<File Name>.bmp"),
    "ImagesFromPDF pages": ("ImagesFromPDF", "[Extraction.Images] / Mode=OnePageToOne", r"/o:out\<File Name>.tif"),
    "ImagesFromPDF documents": ("ImagesFromPDF", "[Extraction.Images] / Mode=OneDocumentToOne",
                                r"/o:out\<File Name>.tif"),
    "ImagesFromPDF AllToOne": ("ImagesFromPDF", "[Extraction.Images] / Mode=AllToOne", "/o:out.tif"),
    "EditBookmarks": ("EditBookmarks", "", EACH),
    "PagesSetup": ("PagesSetup", '[Document.Info] / Title="Set"', EACH),
}
CHANGED = ("has changed since it was opened", "File not found")
# Longer than what the digest of a file's ends takes of each.
ENDS = 17000


def same_ends_pdf(words, shown):
    """A file whose first and last 16 KB and size are those of every other made so, whatever its
    words and the number of pages that its page tree shows."""
    return pdf_bytes(words, ENDS, shown, ENDS)


def write_sources(kind):
    for name, words in WORDS.items():
        pathlib.Path(f"{name}.pdf").write_bytes(sized_pdf(words))
    if kind == "same size and ends":
        pathlib.Path("a.pdf").write_bytes(same_ends_pdf(WORDS["a"], len(WORDS["a"])))


def change_of(kind):
    if kind == "same size and times":
        return lambda: replace_keeping_times("a.pdf", sized_pdf(REPLACEMENT))
    if kind == "same size and ends":
        # Pages R11 to R15, of which the page tree shows three.
        words = [f"R{n}" for n in range(11, 16)]
        return lambda: replace_keeping_times("a.pdf", same_ends_pdf(words, len(REPLACEMENT)))
    if kind == "cut":
        return lambda: pathlib.Path("a.pdf").write_bytes(sized_pdf(REPLACEMENT, SIZE - 500))
    if kind == "removed":
        return lambda: pathlib.Path("a.pdf").unlink()
    if kind == "renamed":
        return lambda: pathlib.Path("a.pdf").rename("gone.bak")
    return lambda: pathlib.Path("a.pdf").write_bytes(sized_pdf(REPLACEMENT, SIZE + 500))


def written():
    """The words, or the grays of the pictures, of each file written, by file; a PDF is checked by
    qpdf first, and its pages' numbers are kept with their words."""
    found = {}
    for path in sorted(pathlib.Path().glob("out*")):
        for file in sorted(path.rglob("*")) if path.is_dir() else [path]:
            if file.suffix == ".pdf":
                found[file.name] = page_texts(file)
            elif file.suffix in (".txt", ".rtf"):
                found[file.name] = re.findall(r"\b[A-Z]\d+\b", file.read_text("utf-8-sig", errors="replace"))
            else:
                grays = subprocess.run(["identify", "-format", "%[fx:round(255*p{0,0}.intensity)] ", file],
                                       capture_output=True, text=True, check=True).stdout.split()
                found[file.name] = [int(gray) for gray in grays]
    return found


def items_of(content):
    """The words and grays of what a file holds."""
    for entry in content:
        yield from [entry] if isinstance(entry, int) else re.findall(r"\b[A-Z]\d+\b", entry)


def source_of(item):
    number = item if isinstance(item, int) else int(item[1:])
    return {0: "a", 1: "r", 2: "b", 3: "c"}[number // 10]


def judge(case, result, after=0):
    """A run writes each source whole, as it was or as it is now, or names it; the changed one is
    never written in part, nor mixed with what it held before. Returns the files written."""
    files = written()
    assert all(files.values()), files
    # A page of the file as read that the file now lacks.
    assert not re.search("Wrong page number|Invalid index", result.stderr), (after, result.stderr)
    found = {letter: [] for letter in "abcr"}
    for content in files.values():
        for item in items_of(content):
            found[source_of(item)].append(item)
        for text in content:  # "A1 Page 1 of 5"
            if isinstance(text, str) and " of " in text:
                assert text.split()[-1] == ("3" if text.startswith("R") else "5"), (text, files)
    assert not (found["a"] and found["r"]), files
    for letter, words in {**WORDS, "r": REPLACEMENT}.items():
        wholes = (sorted(words), sorted(int(word[1:]) for word in words))
        assert not found[letter] or sorted(found[letter]) in wholes, (letter, files, result.stderr)
    named = [line for line in result.stderr.splitlines()
             if "a.pdf" in line and any(said in line for said in CHANGED)]
    if not found["a"] and not found["r"]:
        assert named and result.returncode == 1, (files, result.stderr)
        if files and case.endswith("AllToOne"):
            assert re.search(r"out\.\w+: written without .*\\a\.pdf, which (cannot be read|is not there)\.",
                             result.stderr)
    if case != "merge" or files:
        assert found["b"] and found["c"], (after, files, result.stderr)
    return files


def run(case, after, kind):
    tool, options, output = RUNS[case]
    write_sources(kind)
    with HeldChange("a.pdf", after, change_of(kind)) as held:
        result = korrin(tool, "/i:*.pdf", output, options=options, status=None)
    return held, result


# Every tool meets each way of writing a file over; a file cut, removed or renamed away is met by a
# third of them each, in turn, so that the walk stays short.
KINDS = [(case, kind) for case in RUNS for kind in ["same size and times", "same size and ends", "another size"]]
KINDS += [(case, ["cut", "removed", "renamed"][index % 3]) for index, case in enumerate(RUNS)]


@pytest.mark.parametrize("case, kind", KINDS)
def test_a_source_written_over_during_the_run_is_taken_whole_or_named(case, kind):
    """At each moment, from after the first close of a.pdf until the run does not open it again."""
    after = 1
    while True:
        held, result = run(case, after, kind)
        judge(case, result, after)
        if not held.made:
            break
        for old in pathlib.Path().glob("out*"):
            shutil.rmtree(old) if old.is_dir() else old.unlink()
        after += 1
    assert after > 3, "the run opened a.pdf fewer times than it reads it"


# The tools that take pictures: each source is a picture of one gray, which tells it in what is
# written, as the number in a word does; the one put in place of a.bmp has the gray of R11.
PICTURE_TOOLS = ["ImagesToPDF", "ScanToPDF"]
GRAYS = {"a": 1, "b": 21, "c": 31, "r": 11}


def picture_bytes(gray, width=40):
    pathlib.Path("picture.bmp").unlink(missing_ok=True)
    Image.new("L", (width, 30), gray).save("picture.bmp")
    return pathlib.Path("picture.bmp").read_bytes()


def picture_change(kind):
    if kind == "same size and times":
        return lambda: replace_keeping_times("a.bmp", picture_bytes(GRAYS["r"]))
    if kind == "cut":
        return lambda: pathlib.Path("a.bmp").write_bytes(picture_bytes(GRAYS["r"])[:600])
    if kind == "removed":
        return lambda: pathlib.Path("a.bmp").unlink()
    return lambda: pathlib.Path("a.bmp").write_bytes(picture_bytes(GRAYS["r"], 60))


def grays_written(path):
    """The gray at the middle of each page of the PDF, where its picture is; checked by qpdf first."""
    subprocess.run(["qpdf", "--check", path], capture_output=True, check=True)
    folder = pathlib.Path("taken")
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    subprocess.run(["pdftoppm", "-r", "10", "-gray", path, folder / "p"], check=True)
    return [int(subprocess.run(["convert", file, "-gravity", "center", "-crop", "1x1+0+0", "-format",
                                "%[fx:round(255*p{0,0}.intensity)]", "info:"],
                               capture_output=True, text=True, check=True).stdout)
            for file in sorted(folder.glob("*.pgm"))]


PICTURE_KINDS = [(tool, kind) for tool in PICTURE_TOOLS for kind in ["same size and times", "another size"]]
PICTURE_KINDS += [("ImagesToPDF", "cut"), ("ScanToPDF", "removed")]


@pytest.mark.parametrize("tool, kind", PICTURE_KINDS)
def test_a_picture_written_over_during_the_run_is_taken_whole_or_named(tool, kind):
    """At each moment, from after the first close of a.bmp until the run does not open it again: the
    PDF holds a.bmp as it was or as it is now, or names it, and b.bmp and c.bmp whole."""
    after = 1
    while True:
        for name in "abc":
            pathlib.Path(f"{name}.bmp").write_bytes(picture_bytes(GRAYS[name]))
        pathlib.Path("out.pdf").unlink(missing_ok=True)
        with HeldChange("a.bmp", after, picture_change(kind)) as held:
            result = korrin(tool, "/i:a.bmp", "/i:b.bmp", "/i:c.bmp", "/o:out.pdf", status=None)
        if not held.made:
            break
        assert result.returncode in (0, 1), (after, result.stderr)
        grays = grays_written("out.pdf")
        assert GRAYS["b"] in grays and GRAYS["c"] in grays, (after, grays, result.stderr)
        assert not (GRAYS["a"] in grays and GRAYS["r"] in grays), (after, grays)
        assert set(grays) <= set(GRAYS.values()), (after, grays)
        if GRAYS["a"] not in grays and GRAYS["r"] not in grays:
            assert result.returncode == 1 and "a.bmp" in result.stderr, (after, result.stderr)
        after += 1
    assert after > 1, "the run never closed a.bmp"


def stale_pdf(words, grown=0):
    """A file long enough that a change between its first and last 16 KB is not seen by their
    digest: the object after the font grows by `grown` bytes and the comment at the end shrinks by
    as many, while the cross-reference keeps the offsets of the file as it was."""
    def body(grown):
        objects = {1: "<</Type/Catalog/Pages 2 0 R>>",
                   2: f"<</Type/Pages/Count {len(words)}/Kids[{' '.join(f'{10 + 2 * n} 0 R' for n in range(len(words)))}]"
                      "/MediaBox[0 0 300 200]>>",
                   3: "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
                   4: f"<</Filler ({'f' * (100 + grown)})>>"}
        for n, word in enumerate(words):
            content = f"BT /F 20 Tf 100 100 Td ({word}) Tj ET"
            objects[10 + 2 * n] = (f"<</Type/Page/Parent 2 0 R/Contents {11 + 2 * n} 0 R"
                                   "/Resources<</Font<</F 3 0 R>>>>>>")
            objects[11 + 2 * n] = f"<</Length {len(content)}>>stream\n{content}\nendstream"
        out, offsets = b"%PDF-1.4\n%" + b"x" * 20000 + b"\n", {}
        for number in sorted(objects):
            offsets[number] = len(out)
            out += f"{number} 0 obj {objects[number]} endobj\n".encode()
        return out + b"%" + b"x" * (20000 - grown) + b"\n", offsets
    out, offsets = body(grown)
    offsets = body(0)[1]
    start, size = len(out), max(offsets) + 1
    out += f"xref\n0 {size}\n0000000000 65535 f \n".encode()
    for number in range(1, size):
        out += (f"{offsets[number]:010d} 00000 n \n" if number in offsets else "0000000000 65535 f \n").encode()
    return out + f"trailer <</Root 1 0 R/Size {size}>>\nstartxref\n{start}\n%%EOF\n".encode()


@pytest.mark.parametrize("case", ["TextFromPDF pages", "TextFromPDF AllToOne", "TextFromPDF rich"])
def test_a_source_damaged_during_the_run_is_named_once_and_leaves_no_empty_file(case):
    """The pages of a.pdf can no longer be found where its cross-reference says once the run has
    read it; a damage that the same file shows at once when given at the start."""
    tool, options, output = RUNS[case]
    damaged = stale_pdf(WORDS["a"], 7)
    assert len(damaged) == len(stale_pdf(WORDS["a"]))
    after = 1
    while True:
        pathlib.Path("a.pdf").write_bytes(stale_pdf(WORDS["a"]))
        pathlib.Path("b.pdf").write_bytes(sized_pdf(WORDS["b"]))
        with HeldChange("a.pdf", after, lambda: replace_keeping_times("a.pdf", damaged)) as held:
            result = korrin(tool, "/i:a.pdf", "/i:b.pdf", output, options=options, status=None)
        if not held.made:
            break
        named = [line for line in result.stderr.splitlines() if "a.pdf" in line]
        without = [line for line in named if re.search(r"out\.txt: written without .*\\a\.pdf, which cannot be read\.", line)]
        assert result.returncode == 1 and len(without) == case.endswith("AllToOne"), (after, result.stderr)
        assert len(named) == 1 + len(without), (after, result.stderr)
        # Read first as it is now, or changed since it was read.
        assert re.search(r"\\a\.pdf: Error: (\[PDF Trellan 35\] Invalid object structure|"
                         r"\[Application\] The file has changed since it was opened)", named[0]), (after, result.stderr)
        files = written()
        assert all(files.values()), files
        assert not [word for words in files.values() for word in words if not word.startswith("B")], files
        assert sorted(word for words in files.values() for word in words) == WORDS["b"], files
        assert sorted(path.name for path in pathlib.Path().rglob("*") if path.name.startswith("~")) == []
        for old in pathlib.Path().glob("out*"):
            shutil.rmtree(old) if old.is_dir() else old.unlink()
        after += 1
    assert after > 2, "the run opened a.pdf fewer times than it reads it"


@pytest.mark.parametrize("case", ["TextFromPDF AllToOne", "ImagesFromPDF AllToOne"])
def test_a_source_given_twice_is_said_to_be_in_the_file_as_often_as_it_is(case):
    """a.pdf, b.pdf and a.pdf again into one file, a.pdf written over at each moment: each use of
    it is written whole, of one state of the file, or left out, and what is said of the file
    counts the uses that it holds."""
    tool, options, output = RUNS[case]
    after = 1
    while True:
        write_sources("another size")
        with HeldChange("a.pdf", after, change_of("another size")) as held:
            result = korrin(tool, "/i:a.pdf", "/i:b.pdf", "/i:a.pdf", output, options=options, status=None)
        if not held.made:
            break
        files = written()
        items = [item for content in files.values() for item in items_of(content)]
        found = {letter: sorted(item for item in items if source_of(item) == letter) for letter in "abr"}
        # Words, or the grays of the pictures.
        wholes = {letter: sorted(words if tool == "TextFromPDF" else [int(word[1:]) for word in words])
                  for letter, words in {**WORDS, "r": REPLACEMENT}.items()}
        assert found["b"] == wholes["b"], (after, files)
        assert not (found["a"] and found["r"]), (after, files)
        letter = "a" if found["a"] else "r"
        uses = len(found[letter]) // len(wholes[letter])
        assert found[letter] == sorted(wholes[letter] * uses), (after, files)
        without = re.search(r"out\.\w+: written without .*\\a\.pdf, which cannot be read\.", result.stderr)
        fewer = re.search(r"out\.\w+: written with .*\\a\.pdf fewer times than it is given: it cannot be read "
                          r"where it is left out\.", result.stderr)
        assert (bool(without), bool(fewer)) == (uses == 0, uses == 1), (after, files, result.stderr)
        assert (result.returncode == 0) == (uses == 2), (after, files, result.stderr)
        for old in pathlib.Path().glob("out*"):
            old.unlink()
        after += 1
    assert after > 4, "the run opened a.pdf fewer times than it reads it"


# --- Files that each document of a run reads again ---------------------------------------------

def mark_picture(name, seed):
    """A picture of noise, or one of one colour whose file is far shorter."""
    picture = noise((200, 150), seed) if seed == 5 else Image.new("RGB", (200, 150), "red")
    picture.save(name)
    return name


def mark_page(name, seed):
    """A page that draws such a picture."""
    mark_picture("picture.png", seed)
    pathlib.Path("page.txt").write_text("%%MediaBox 0 0 300 200\n%%Image I picture.png\nq 200 0 0 150 0 0 cm /I Do Q\n")
    subprocess.run(["mutool", "create", "-o", name, "page.txt"], check=True)
    return name


SOURCES = ["/i:a.pdf", "/i:b.pdf", "/i:c.pdf"]
WATERMARK = "[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground / "
# The file, how to make each of its two versions, and the options that use it.
MARK_FILES = {
    "an image watermark": ("w.png", mark_picture, lambda _: WATERMARK + "Type=Image / Image.FileName=w.png"),
    "a page watermark": ("w.pdf", mark_page, lambda _: WATERMARK + "Type=Page / Page.FileName=w.pdf / Page.Number=1"),
    "a signature's picture": ("w.png", mark_picture, lambda pfx: sign(pfx) + "Graphic.Mode=Image / Graphic.FileName=w.png"
                              " / Left=10 / Top=190 / Width=100 / Height=75"),
}


def pictures_written():
    """The pixels of the pictures of each file written, in the order of the files' names."""
    found = []
    for file in sorted(pathlib.Path("out").glob("*.pdf")):
        for old in pathlib.Path().glob("got-*.png"):
            old.unlink()
        subprocess.run(["pdfimages", "-png", file, "got"], check=True)
        found.append([Image.open(got).convert("RGB").tobytes() for got in sorted(pathlib.Path().glob("got-*.png"))])
    return found


@pytest.mark.parametrize("case", MARK_FILES)
def test_a_file_that_each_document_reads_again_is_one_version_or_named(case, pfx):
    """Written in place at each read of the run in turn, with its times set back: every file written
    shows the version that the run first read, and the file is named for the others, where files
    of one run showed the two versions, and one the rows of both with a warning of damage."""
    name, make, options = MARK_FILES[case]
    for n in "abc":
        write_pdf(f"{n}.pdf", [n])
    korrin_options = options(pfx)
    other = pathlib.Path(make(name, 9)).read_bytes()
    first = pathlib.Path(make(name, 5)).read_bytes()
    shutil.rmtree("out", ignore_errors=True)
    korrin("OptimizePDF", *SOURCES, r"/o:out\<File Name>.pdf", options=korrin_options)
    wanted = pictures_written()[0]
    after = 1
    while True:
        pathlib.Path(name).write_bytes(first)
        shutil.rmtree("out", ignore_errors=True)
        with HeldRead(name, after, lambda: write_in_place(name, other)) as held:
            said = korrin("OptimizePDF", *SOURCES, r"/o:out\<File Name>.pdf", options=korrin_options, status=None)
        if not held.made:
            break
        files = pictures_written()
        named = [line for line in said.stderr.splitlines() if name in line]
        assert all("has changed since it was opened" in line for line in named), (after, said.stderr)
        assert said.returncode == (1 if named else 0) and (named or len(files) == 3), (after, said.stderr)
        assert all(pictures == wanted for pictures in files), f"read {after}: another version"
        after += 1
    assert after > 3, "the run read the file fewer times than it has documents"


def thumbnails_written():
    """The data of the thumbnails of each file written, in the order of the files' names."""
    found = []
    for file in sorted(pathlib.Path("out").glob("*.pdf")):
        text = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", file, "-"], capture_output=True,
                              check=True).stdout
        numbers = re.findall(rb"/Thumb (\d+) 0 R", text)
        found.append([re.search(rb"\n%s 0 obj\n.*?stream\n(.*?)endstream" % number, text, re.S)[1]
                      for number in numbers])
    return found


def noise_and_plain(name):
    """A picture of noise, and one of one colour whose file is far shorter."""
    return [pathlib.Path(mark_picture(name, seed)).read_bytes() for seed in (5, 9)]


def same_size_pictures():
    """Two pictures of one colour each whose files are as long."""
    Image.new("RGB", (200, 150), (200, 10, 10)).save("w.png")
    first = pathlib.Path("w.png").read_bytes()
    for blue in range(20, 250):
        Image.new("RGB", (200, 150), (10, 10, blue)).save("w.png")
        if len(other := pathlib.Path("w.png").read_bytes()) == len(first):
            return first, other
    raise AssertionError("no two pictures as long")


# How the thumbnail's picture is written over: in the middle of a reading, to another size; or
# between a close and the next opening, keeping its size and times.
THUMBNAIL_CHANGES = {
    "at each read": (HeldRead, lambda: noise_and_plain("w.png"), write_in_place),
    "after each close": (HeldChange, same_size_pictures, replace_keeping_times),
}


@pytest.mark.parametrize("moment", THUMBNAIL_CHANGES)
def test_a_thumbnails_picture_written_over_during_the_run_is_one_version_or_named_as_changed(moment):
    """Written over at each moment of the run in turn: every page shows one version whole, and a
    reading that meets the other names the file as changed, where pages of one run showed two
    versions, and a reading that met the other named the file as damaged and wrote every page
    with a part of it, or as of an unknown format, and a picture written over after it was first
    opened left every page without its thumbnail and exit code 0."""
    held_at, versions_of, write = THUMBNAIL_CHANGES[moment]
    for n in "abc":
        write_pdf(f"{n}.pdf", [n])
    first, other = versions_of()
    versions = []
    for version in (other, first):
        pathlib.Path("w.png").write_bytes(version)
        shutil.rmtree("out", ignore_errors=True)
        korrin("PagesSetup", *SOURCES, r"/o:out\<File Name>.pdf", options="[Document.Page] / Thumbnail.FileName=w.png")
        versions += {thumbnail for thumbnails in thumbnails_written() for thumbnail in thumbnails}
    after = 1
    while True:
        pathlib.Path("w.png").write_bytes(first)
        shutil.rmtree("out", ignore_errors=True)
        with held_at("w.png", after, lambda: write("w.png", other)) as held:
            said = korrin("PagesSetup", *SOURCES, r"/o:out\<File Name>.pdf",
                          options="[Document.Page] / Thumbnail.FileName=w.png", status=None)
        if not held.made:
            break
        named = [line for line in said.stderr.splitlines() if "w.png" in line]
        assert all("has changed since it was opened" in line for line in named), (after, said.stderr)
        assert said.returncode == (1 if named else 0), (after, said.stderr)
        files = thumbnails_written()
        assert named or len(files) == 3, (after, said.stderr)
        assert all(files), f"{moment} {after}: a page written without its thumbnail"
        shown = {thumbnail for thumbnails in files for thumbnail in thumbnails}
        assert len(shown) <= 1 and shown <= set(versions), f"read {after}: {len(shown)} versions, or a mix"
        after += 1
    assert after > 3, "the run read the picture fewer times than it has documents"


@pytest.mark.parametrize("kind", ["cut", "same size and times", "removed"])
def test_a_merge_whose_second_source_changes_is_written_without_it_and_names_it(kind):
    """At each moment after the merge first read b.pdf: the merge holds b.pdf whole, as one of its
    versions, or is written without it, which is named; a and c are there in either case."""
    change = {"cut": lambda: pathlib.Path("b.pdf").write_bytes(sized_pdf(REPLACEMENT, SIZE - 500)),
              "same size and times": lambda: replace_keeping_times("b.pdf", sized_pdf(REPLACEMENT)),
              "removed": lambda: pathlib.Path("b.pdf").unlink()}[kind]
    after = 2
    while True:
        write_sources("")
        pathlib.Path("out.pdf").unlink(missing_ok=True)
        with HeldChange("b.pdf", after, change) as held:
            result = korrin("RuzadOdADE", "/i:a.pdf", "/i:b.pdf", "/i:c.pdf", "/o:out.pdf", status=None)
        if not held.made:
            break
        words = page_texts("out.pdf")
        assert words[:5] == WORDS["a"] and words[-5:] == WORDS["c"], (after, words, result.stderr)
        if words[5:-5] not in (WORDS["b"], REPLACEMENT):
            assert words[5:-5] == [] and result.returncode == 1, (after, words, result.stderr)
            assert re.search(r"\\b\.pdf: Error: .*(has changed since it was opened|File not found)", result.stderr)
            assert re.search(r"out\.pdf: written without .*\\b\.pdf, which", result.stderr), result.stderr
        after += 1
    assert after > 3, "the merge opened b.pdf fewer times than it reads it"
