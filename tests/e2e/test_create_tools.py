"""New PDF files from pictures and from text, from the command line."""

import pathlib

import pytest

from documents import korrin, page_texts, shell, work_folder  # noqa: F401

GRID = "[Document.Page] / MediaBox=0,792,612,0 / CropBox=0,792,612,0 / [Conversion.Images] / CountH=2 / CountV=2"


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
