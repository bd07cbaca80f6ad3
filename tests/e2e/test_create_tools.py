"""New PDF files from pictures and from text, from the command line."""

import pathlib

import pytest

from documents import korrin, page_texts, shell, work_folder  # noqa: F401

GRID = "[Document.Page] / MediaBox=0,792,612,0 / CropBox=0,792,612,0 / [Conversion.Images] / CountH=2 / CountV=2"


# Two pixels: black, then a transparent entry whose colour is black too.
TRANSPARENT_GIF = (b"GIF89a\2\0\1\0\x91\0\0" + b"\0" * 6 + b"\xff" * 6 + b"\x21\xf9\4\1\0\0\1\0"
                   b"\x2c\0\0\0\0\2\0\1\0\0\2\2\x44\x0a\0\x3b")


def colour_at(file, x, y):
    """At (x, y) points from the top left corner of the first page, as hexadecimal RGB."""
    return shell(f"pdftoppm -r 72 -f 1 -l 1 -x {x} -y {y} -W 1 -H 1 {file} | tail -c 3 | od -An -tx1").replace(" ", "").strip()


def images_by_page(file):
    pages = [int(line.split()[0]) for line in shell(f"pdfimages -list {file}").splitlines()[2:]]
    return [pages.count(page) for page in sorted(set(pages))]


@pytest.mark.parametrize("mode, documents", [(0, [[4, 3]]), (1, [[4], [3]]), (2, [[1] * 6, [1]])])
def test_pictures_fill_a_grid(mode, documents):
    shell("convert -size 30x20 xc:red xc:green xc:blue xc:gray xc:cyan xc:pink a.tif; convert rose: b.jpg")
    korrin("ImagesToPDF", "/i:a.tif", "/i:b.jpg", r"/o:out\<Auto Number>.pdf",
           options=f"{GRID} / Mode={mode} / UseLayoutForFileMode=0")
    files = sorted(pathlib.Path("out").iterdir())
    assert [images_by_page(file) for file in files] == documents
    assert "612 x 792" in shell(f"pdfinfo {files[0]}")


def test_a_bad_picture_fails_the_run_but_not_the_others():
    shell("convert rose: a.png; echo nothing > b.png")
    assert "b.png" in korrin("ImagesToPDF", "/i:b.png", "/i:a.png", "/o:c.pdf", status=1)
    assert images_by_page("c.pdf") == [1]


def test_transparent_colours_of_pictures_let_the_page_show_through():
    pathlib.Path("a.gif").write_bytes(TRANSPARENT_GIF)
    shell("convert -size 2x1 xc:'#102030' -fill '#405060' -draw 'point 1,0' -transparent '#405060' PNG24:b.png")
    for picture, left in [("a.gif", "000000"), ("b.png", "102030")]:
        korrin("ImagesToPDF", f"/i:{picture}", f"/o:{picture}.pdf")
        page_texts(f"{picture}.pdf")
        assert [colour_at(f"{picture}.pdf", x, 420) for x in (163, 432)] == [left, "ffffff"], picture


@pytest.mark.parametrize("encoding, mark", [("utf-16-le", ""), ("utf-16-be", "\ufeff"), ("utf-8", "\ufeff"), ("cp1252", "")])
def test_text_in_columns_comes_back_whole(encoding, mark):
    text = "".join(f"é{n}" + (" " if n % 37 else "\r\n") for n in range(6000))
    pathlib.Path("a.txt").write_bytes((mark + text).encode(encoding))
    korrin("TextToPDF", "/i:a.txt", "/o:a.pdf", options="[Conversion.Text] / Columns.Count=2 / Tag.Enable=0")
    pages = page_texts("a.pdf")
    assert len(pages) > 1 and " ".join(pages).split() == text.split()


@pytest.mark.parametrize("tool, input, options", [("TextToPDF", "a.txt", "[Conversion.Text] / Columns.Count=9 / Columns.Space=200"),
                                                  ("ImagesToPDF", "a.png", GRID + " / SpaceH=900")])
def test_a_layout_without_room_is_refused(tool, input, options):
    shell("convert rose: a.png; echo text > a.txt")
    korrin(tool, f"/i:{input}", "/o:a.pdf", options=options, status=1)
    assert not pathlib.Path("a.pdf").exists()
