"""What the tools write reads alike in every reader: a page tree that holds the pages written and
counts them truly, the box that the pages ask for, the version that their content needs, and a page
watermark that is the look of its page without its fields."""

import pathlib
import re
import subprocess

import pytest

from documents import korrin, page_texts, pfx, shell, work_folder, write_pdf  # noqa: F401
from test_unusual_files import raw_pdf, stream

WARNING = ": Warning: [Application] "
UNREAD = ("a.pdf, page 2: Warning: [Application] The page tree of the file names no page that can be read here, "
          "so the pages that follow move up by one and nothing is written in its place.")
NO_CONTENT = ("a.pdf, page 1: Warning: [Application] The content of the page names a stream that the file does "
              "not hold. The page is written without it.")
PROTECT = "[Document.Security] / Enable=Yes / UserPassword=open / OwnerPassword=own"
TOOLS = ["OptimizePDF", "PagesSetup", "EditBookmarks", "AddHyperlink", "RuzadOdADE"]


def tree_pdf(name, root=b"<</Type/Pages/Count 3/Kids[4 0 R 6 0 R 8 0 R]>>", first_contents=b"5 0 R", extra=(),
             parents=(2, 2, 2)):
    """Pages a, b and c are objects 4, 6 and 8; the root of the tree is object 2, as `root` gives it, and
    `extra` are objects 10 and on."""
    values = [b"<</Type/Catalog/Pages 2 0 R>>", root, b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"]
    for n, text in enumerate("abc"):
        contents = first_contents if n == 0 else b"%d 0 R" % (5 + 2 * n)
        values.append(b"<</Type/Page/Parent %d 0 R/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>"
                      b"/Contents %s>>" % (parents[n], contents))
        values.append(stream(b"", b"BT /F 20 Tf 100 200 Td (%s) Tj ET" % text.encode()))
    raw_pdf(name, values + list(extra))


def said(tool, errors):
    """What the run says of its sources, each named without its folder, and not what the command
    line does instead of the wizard."""
    return [re.sub(r"^[^,]*\\", "", line) for line in errors.splitlines() if not line.startswith(tool + WARNING)]


def judged_pages(file, password=""):
    """The texts of the pages, once every reader agrees on them and on their count."""
    check = subprocess.run(["qpdf", "--check", f"--password={password}", file], capture_output=True, text=True)
    assert check.returncode == 0 and "WARNING" not in check.stdout + check.stderr, check.stdout + check.stderr
    texts = page_texts(file, password)
    count = int(shell(f"qpdf --show-npages --password={password} {file}"))
    assert int(re.search(r"Pages:\s+(\d+)", shell(f"pdfinfo -upw '{password}' {file}"))[1]) == count
    drawn = subprocess.run(["mutool", "draw", "-q", "-p", password, "-F", "txt", "-o", "-", file],
                           capture_output=True, text=True)
    assert drawn.returncode == 0 and "error" not in drawn.stderr, drawn.stderr
    assert [" ".join(page.split()) for page in drawn.stdout.split("\f")[:-1]] == texts
    assert len(texts) == count
    return texts


KIDS = b"4 0 R 6 0 R 8 0 R"
# The root of the source's tree, the texts that the pages written show, and what the run says.
TREES = {
    "a count above the pages": (b"<</Type/Pages/Count 5/Kids[%s]>>" % KIDS, ["a", "b", "c"], []),
    "a count below them": (b"<</Type/Pages/Count 1/Kids[%s]>>" % KIDS, ["a", "b", "c"], []),
    "a negative count": (b"<</Type/Pages/Count -3/Kids[%s]>>" % KIDS, ["a", "b", "c"], []),
    "a count past 32 bits": (b"<</Type/Pages/Count 9999999999/Kids[4 0 R]>>", ["a"], []),
    "a root that is a stream": (stream(b"/Type/Pages/Count 3/Kids[%s]" % KIDS, b""), ["a", "b", "c"], []),
    "a kid that is a missing object": (b"<</Type/Pages/Count 4/Kids[4 0 R 99 0 R 6 0 R 8 0 R]>>", ["a", "b", "c"],
                                       [UNREAD]),
    "a kid that is null": (b"<</Type/Pages/Count 4/Kids[4 0 R null 6 0 R 8 0 R]>>", ["a", "b", "c"], [UNREAD]),
}


@pytest.mark.parametrize("tool", TOOLS)
@pytest.mark.parametrize("case", TREES)
def test_the_page_tree_written_holds_and_counts_the_pages_read(case, tool):
    root, texts, messages = TREES[case]
    tree_pdf("a.pdf", root)
    errors = korrin(tool, "/i:a.pdf", "/o:o.pdf")
    assert said(tool, errors) == messages
    assert judged_pages("o.pdf") == texts


@pytest.mark.parametrize("tool", TOOLS[:4])
def test_a_protected_copy_of_a_tree_that_miscounts_counts_truly(tool):
    tree_pdf("a.pdf", b"<</Type/Pages/Count 5/Kids[4 0 R null 6 0 R 8 0 R]>>")
    errors = korrin(tool, "/i:a.pdf", "/o:o.pdf", options=PROTECT)
    assert said(tool, errors) == [UNREAD]
    assert judged_pages("o.pdf", "open") == ["a", "b", "c"]


# What a page inherited from a node that the written tree leaves out stays with it.
def test_what_the_pages_inherit_from_an_inner_node_stays_theirs():
    tree_pdf("a.pdf", b"<</Type/Pages/Count 3/Kids[10 0 R 8 0 R]/Rotate 180>>",
             extra=[b"<</Type/Pages/Parent 2 0 R/Count 2/Kids[4 0 R 6 0 R]/Rotate 90/CropBox[0 0 300 200]>>"],
             parents=(10, 10, 2))
    korrin("OptimizePDF", "/i:a.pdf", "/o:o.pdf")
    assert judged_pages("o.pdf") == ["a", "b", "c"]
    info = shell("pdfinfo -f 1 -l 3 -box o.pdf")
    assert re.findall(r"Page\s+\d rot:\s+(\d+)", info) == ["90", "90", "180"]
    crops = [line.split()[3:] for line in info.splitlines() if "CropBox" in line]
    assert crops == [["0.00", "0.00", "300.00", "200.00"]] * 2 + [["0.00", "0.00", "500.00", "400.00"]]


@pytest.mark.parametrize("tool", TOOLS)
def test_a_content_stream_that_does_not_exist_is_dropped_and_named(tool):
    tree_pdf("a.pdf", first_contents=b"[5 0 R 99 0 R]")
    errors = korrin(tool, "/i:a.pdf", "/o:o.pdf")
    assert said(tool, errors) == [NO_CONTENT]
    assert judged_pages("o.pdf") == ["a", "b", "c"]
    assert b"null" not in subprocess.run(["qpdf", "--qdf", "o.pdf", "-"], capture_output=True, check=True).stdout


def boxes(file):
    """The media and crop box of each page, as pdfinfo reads them, and whether the file gives a crop box."""
    info = shell(f"pdfinfo -f 1 -l 1 -box {file}")
    media, crop = ([round(float(x), 1) for x in re.search(f"{name}:(.*)", info)[1].split()]
                   for name in ("MediaBox", "CropBox"))
    return media, crop, b"/CropBox" in subprocess.run(["qpdf", "--qdf", file, "-"], capture_output=True,
                                                       check=True).stdout


A3 = [0.0, 0.0, 841.9, 1190.5]
# The options of the new page, its media box, its crop box, and whether a crop box is written.
NEW_PAGES = {
    "A3 in millimetres": ("[General] / Units=mm / [Document.Page] / MediaBox=0,420,297,0", A3, A3, False),
    "Letter": ("[Document.Page] / MediaBox=0,792,612,0", [0.0, 0.0, 612.0, 792.0], [0.0, 0.0, 612.0, 792.0], False),
    "landscape A4": ("[General] / Units=mm / [Document.Page] / MediaBox=0,210,297,0", [0.0, 0.0, 841.9, 595.3],
                     [0.0, 0.0, 841.9, 595.3], False),
    "the media box's top at its default": ("[General] / Units=mm / [Document.Page] / MediaBox.Top=297",
                                           [0.0, 0.0, 595.3, 841.9], [0.0, 0.0, 595.3, 841.9], False),
    "the crop box's top at its default": ("[General] / Units=mm / [Document.Page] / CropBox.Top=297",
                                          [0.0, 0.0, 595.3, 841.9], [0.0, 0.0, 595.3, 841.9], False),
    "a crop box alone": ("[Document.Page] / CropBox=0,400,300,0", [0.0, 0.0, 595.3, 841.9],
                         [0.0, 0.0, 300.0, 400.0], True),
    "an edge of the crop box": ("[Document.Page] / MediaBox=0,792,612,0 / CropBox.Right=300",
                                [0.0, 0.0, 612.0, 792.0], [0.0, 0.0, 300.0, 792.0], True),
}


@pytest.mark.parametrize("tool", ["TextToPDF", "ImagesToPDF"])
@pytest.mark.parametrize("case", NEW_PAGES)
def test_a_new_page_shows_the_box_that_the_options_ask_for_and_what_is_laid_out_on_it(case, tool):
    options, media, crop, cropped = NEW_PAGES[case]
    pathlib.Path("a.txt").write_text("First line\nSecond line\nLast line\n")
    shell("convert -size 40x30 xc:red a.png")
    korrin(tool, "/i:a.txt" if tool == "TextToPDF" else "/i:a.png", "/o:o.pdf", options=options)
    assert boxes("o.pdf") == (media, crop, cropped)
    if tool == "TextToPDF":
        shown = shell("pdftotext -cropbox o.pdf -").split()
        assert shown == ["First", "line", "Second", "line", "Last", "line"]
    else:
        # The picture is shown whole: as large as on the page without its crop box.
        shell("pdftoppm -cropbox -r 36 -png o.pdf shown && pdftoppm -r 36 -png o.pdf whole")
        red = [shell(f"convert {name}-1.png -fill black +opaque '#FF0000' -format '%[fx:mean.r*w*h]' info:")
               for name in ("shown", "whole")]
        assert float(red[0]) > 0 and round(float(red[0])) == round(float(red[1]))


RAISED = ("options.ini: Document.General.Version: Warning: [Application] The PDF version (Version) is too low for a "
          "feature of the files, so they are written in the version that the feature needs. %s needs PDF %s.")
MARK = "[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / "
TRANSLUCENT = MARK + 'Type=Text / Text="DRAFT" / Opacity=50'
OLD = "[Document.General] / Version=1.3 / "
JBIG2 = "[Document.Compression] / Monochrome.Type=JBIG2"
FULL_SCREEN = "[Document.General] / PageMode=FS_ShowOptionalContent"
OPACITY = ("The opacity of a watermark", "1.4", rb"/ca 0?\.\d+")
CODED = ("JBIG2 compression", "1.4", rb"/Filter \[?\s*/JBIG2Decode")
PANEL = ("The page mode FS_ShowOptionalContent", "1.5", rb"/NonFullScreenPageMode /UseOC")
SOFT_MASK = ("The soft mask of a watermark picture", "1.4", rb"/SMask \d+ 0 R")
HALF_CLEAR = MARK + "Type=Image / Image.FileName=half.png"
# The tool and its source, the options, the version written, and the features that the file holds,
# each named with the version that it needs unless the version asked for suffices.
VERSIONS = {
    "a watermark's opacity on a new file": ("TextToPDF", "a.txt", OLD + TRANSLUCENT, "1.4", [OPACITY]),
    "a watermark's opacity on a file written again": ("OptimizePDF", "a.pdf", OLD + TRANSLUCENT, "1.4", [OPACITY]),
    "a watermark's opacity on pages taken": ("RuzadOdADE", "a.pdf", OLD + TRANSLUCENT, "1.4", [OPACITY]),
    "JBIG2 pictures": ("ImagesToPDF", "mono.png", OLD + JBIG2, "1.4", [CODED]),
    "JBIG2 pictures under a page watermark": ("ImagesToPDF", "mono.png",
                                              f"{OLD}{MARK}Type=Page / Page.FileName=a.pdf / {JBIG2}", "1.4", [CODED]),
    "a picture watermark's soft mask on a new file": ("ImagesToPDF", "mono.png", OLD + HALF_CLEAR, "1.4", [SOFT_MASK]),
    "a picture watermark's soft mask on a file written again": ("OptimizePDF", "a.pdf", OLD + HALF_CLEAR, "1.4",
                                                                [SOFT_MASK]),
    "the optional content panel on a new file": ("TextToPDF", "a.txt", FULL_SCREEN, "1.5", [PANEL]),
    "the optional content panel on a file written again": ("PagesSetup", "a.pdf", FULL_SCREEN, "1.5", [PANEL]),
    "two features": ("TextToPDF", "a.txt", f"{FULL_SCREEN} / Version=1.3 / {TRANSLUCENT}", "1.5", [OPACITY, PANEL]),
}


@pytest.mark.parametrize("case", [*VERSIONS, "a version that suffices"])
def test_what_the_file_holds_raises_the_version_to_the_one_that_it_needs_and_is_named(case):
    tool, source, options, version, features = VERSIONS.get(
        case, ("TextToPDF", "a.txt", "[Document.General] / Version=1.4 / " + TRANSLUCENT, "1.4", [OPACITY]))
    write_pdf("a.pdf", ["word"])
    pathlib.Path("a.txt").write_text("Some words.\n")
    shell("convert -size 64x48 xc:white -fill black -draw 'rectangle 8 8 40 30' -monochrome mono.png")
    shell("convert -size 40x30 xc:red -alpha set -channel A -evaluate set 50% +channel PNG32:half.png")
    errors = korrin(tool, f"/i:{source}", "/o:o.pdf", options=options)
    named = [RAISED % (feature, needed) for feature, needed, _ in features if case != "a version that suffices"]
    assert said(tool, errors) == named
    page_texts("o.pdf")
    assert re.search(f"PDF version: +{version}\n", shell("pdfinfo o.pdf")) and f"PDF-{version}" in shell("mutool info o.pdf")
    content = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", "o.pdf", "-"], capture_output=True,
                             check=True).stdout
    assert content.startswith(b"%%PDF-%s" % version.encode())
    assert all(re.search(held, content) for _, _, held in features)


SIGN = ("[Document.Security.DigitalSign] / Enable=Yes / Mode=Private / Type=Personal / Personal.FileName={} / "
        'Personal.Password="pw"')
FIELD_AND_LINK = [
    b"<</Type/Catalog/Pages 2 0 R/AcroForm<</Fields[5 0 R]/DA(/F 10 Tf 0 g)>>>>",
    b"<</Type/Pages/Count 1/Kids[4 0 R]>>",
    b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
    b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>/Contents 7 0 R"
    b"/Annots[5 0 R 6 0 R]>>",
    b"<</FT/Tx/T(name)/V(Ann)/Subtype/Widget/Rect[100 100 300 130]/P 4 0 R/AP<</N 8 0 R>>>>",
    b"<</Type/Annot/Subtype/Link/Rect[100 250 300 270]/A<</S/URI/URI(http://example.com/)>>/Border[0 0 0]>>",
    stream(b"", b"BT /F 20 Tf 100 300 Td (mark) Tj ET"),
    stream(b"/Type/XObject/Subtype/Form/BBox[0 0 200 30]/Resources<</Font<</F 3 0 R>>>>",
           b"BT /F 10 Tf 2 10 Td (Ann) Tj ET"),
]
LEFT_OUT = ("wm.pdf, page 1: Warning: [Application] The page that the watermark shows holds links, form fields, "
            "signatures or other annotations, which belong to its own file: the watermark shows what the page's "
            "content draws, without them.")
# Every tool that writes a PDF file, with a source that it takes.
WRITERS = {"RuzadOdADE": "a.pdf", "VavarOravAVO": "a.pdf", "OptimizePDF": "a.pdf", "PagesSetup": "a.pdf",
           "EditBookmarks": "a.pdf", "AddHyperlink": "a.pdf", "ImagesToPDF": "a.png", "TextToPDF": "a.txt"}


def watermark_page(kind, certificate):
    if kind == "a signed page":
        write_pdf("plain.pdf", ["mark"])
        korrin("OptimizePDF", "/i:plain.pdf", "/o:wm.pdf", options=SIGN.format(certificate))
        assert "Signature is Valid" in shell("pdfsig -nocert wm.pdf")
    elif kind == "a page with a text field and a link":
        raw_pdf("wm.pdf", FIELD_AND_LINK)
    else:
        write_pdf("wm.pdf", ["mark"])


@pytest.mark.parametrize("tool", WRITERS)
@pytest.mark.parametrize("kind", ["a signed page", "a page with a text field and a link", "a plain page"])
def test_a_page_watermark_stamps_what_the_page_draws_and_leaves_its_fields_and_signatures(kind, tool, pfx):
    watermark_page(kind, pfx)
    write_pdf("a.pdf", ["word"])
    pathlib.Path("a.txt").write_text("Some words.\n")
    shell("convert -size 40x30 xc:red a.png")
    errors = korrin(tool, f"/i:{WRITERS[tool]}", "/o:o.pdf",
                    options=MARK + "Type=Page / Page.FileName=wm.pdf / Order=Foreground")
    assert said(tool, errors) == ([] if kind == "a plain page" else [LEFT_OUT])
    assert "mark" in page_texts("o.pdf")[0]
    assert "does not contain any signatures" in subprocess.run(["pdfsig", "o.pdf"], capture_output=True,
                                                               text=True).stdout
    described = subprocess.run(["qpdf", "--json", "o.pdf"], capture_output=True, text=True)
    assert described.returncode == 0, described.stderr
    assert b"/Annots" not in subprocess.run(["qpdf", "--qdf", "o.pdf", "-"], capture_output=True, check=True).stdout
    assert "Form:            none" in shell("pdfinfo o.pdf")
