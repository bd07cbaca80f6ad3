"""What is refused is named by what causes it, and a name that a run gave before numbers only the
file that would take it again."""

import pathlib
import shutil
import struct
import zlib

import pytest
from PIL import Image

from documents import korrin, shell, work_folder, write_pdf  # noqa: F401


def tiff(changed=(), left_out=(), data=None):
    """A gray page of 16 x 10 samples in one strip, with the fields that `changed` gives instead."""
    data = data if data is not None else bytes((x * 16 + y * 3) % 256 for y in range(10) for x in range(16))
    fields = {256: (3, 16), 257: (3, 10), 258: (3, 8), 259: (3, 1), 262: (3, 1), 273: (4, 8), 277: (3, 1),
              278: (3, 10), 279: (4, len(data))}
    fields.update(changed)
    entries = sorted((tag, kind, value) for tag, (kind, value) in fields.items() if tag not in left_out)
    directory = struct.pack("<H", len(entries)) + b"".join(
        struct.pack("<HHI", tag, kind, 1) + (struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value))
        for tag, kind, value in entries) + b"\0" * 4
    return b"II*\0" + struct.pack("<I", 8 + len(data)) + data + directory


FLOATS = zlib.compress(struct.pack("<160f", *([0.5] * 160)))
# The file and what is said of it.
REFUSED = {
    "no StripOffsets": (tiff(left_out={273}), "File corrupted: its directory does not say where the page's data "
                                              "lies (StripOffsets)"),
    "no TileOffsets": (tiff({322: (3, 16), 323: (3, 16)}, left_out={273, 278, 279}),
                       "File corrupted: its directory does not say where the page's data lies (TileOffsets)"),
    "a compression that is not read": (tiff({259: (3, 34712)}),
                                       "Unsupported compression type: its compression 34712 (Compression) is not read"
                                       " for grey, 1 sample of 8 bits"),
    "a predictor over samples of 1 bit": (
        tiff({258: (3, 1), 259: (3, 8), 317: (3, 2), 279: (4, len(zlib.compress(bytes(20))))},
             data=zlib.compress(bytes(20))),
        "Unsupported compression type: its predictor 2 (Predictor) is not read for grey, 1 sample of 1 bit"),
    "floating-point samples behind Deflate and their predictor": (
        tiff({258: (3, 32), 259: (3, 8), 317: (3, 3), 339: (3, 3), 279: (4, len(FLOATS))}, data=FLOATS),
        "Unsupported compression type: its floating-point predictor (Predictor 3) is not read"),
}


@pytest.mark.parametrize("case", REFUSED)
def test_a_tiff_that_is_refused_is_named_by_its_tag_compression_or_predictor(case):
    data, said = REFUSED[case]
    pathlib.Path("a.tif").write_bytes(data)
    errors = korrin("ImagesToPDF", "/i:a.tif", "/o:a.pdf", status=1)
    assert [line.split("\\")[-1] for line in errors.splitlines()] == [f"a.tif: Error: [FormatTiff] {said}"]


def cut_png():
    Image.new("RGB", (64, 64), (200, 30, 30)).save("whole.png", compress_level=0)
    whole = pathlib.Path("whole.png").read_bytes()
    return whole[:len(whole) * 6 // 10]


# A thumbnail's picture whose file opens but whose page cannot be read, or reads only in part.
THUMBNAILS = {
    "a TIFF without StripOffsets": ("a.tif", lambda: REFUSED["no StripOffsets"][0], 1,
                                    "options.ini: Document.Page.Thumbnail.FileName: a.tif: Error: [FormatTiff] "
                                    + REFUSED["no StripOffsets"][1]),
    "a PNG cut short": ("a.png", cut_png, 0, "a.png: Warning: [FormatBase] File corrupted"),
}


@pytest.mark.parametrize("case", THUMBNAILS)
def test_a_thumbnail_whose_picture_cannot_be_read_whole_is_named(case):
    name, data, status, said = THUMBNAILS[case]
    pathlib.Path(name).write_bytes(data())
    write_pdf("a.pdf", ["page"])
    errors = korrin("PagesSetup", "/i:a.pdf", "/o:out.pdf", options=f"[Document.Page] / Thumbnail.FileName={name}",
                    status=status)
    assert [line.split("\\")[-1] for line in errors.splitlines()] == [said]
    assert pathlib.Path("out.pdf").exists() == (status == 0)


def written_names(folder):
    return sorted(file.name for file in pathlib.Path(folder).iterdir())


def test_only_the_picture_whose_name_clashes_takes_a_number():
    for name in ("a.png", "a.bmp", "b.png", "c.png"):
        Image.new("RGB", (8, 8), (200, 30, 30)).save(name)
    korrin("ImagesToPDF", "/i:a.png", "/i:a.bmp", "/i:b.png", "/i:c.png", r"/o:out\<File Name>.pdf",
           options="[Conversion.Images] / Mode=OneToOne")
    names = written_names("out")
    assert len(names) == 4 and {"a.pdf", "b.pdf", "c.pdf"} <= set(names), names
    assert all(shell(f"qpdf --check out/{name}") for name in names)


def test_only_the_text_whose_name_clashes_takes_a_number():
    for folder in ("x", "y"):
        pathlib.Path(folder).mkdir()
    write_pdf("x/a.pdf", ["first"])
    shutil.copy("x/a.pdf", "y/a.pdf")
    write_pdf("b.pdf", ["second"])
    korrin("TextFromPDF", r"/i:x\a.pdf", r"/i:y\a.pdf", "/i:b.pdf", r"/o:out\<File Name>.rtf",
           options="[Extraction.Text] / Mode=OneToOne")
    names = written_names("out")
    assert len(names) == 3 and {"a.rtf", "b.rtf"} <= set(names), names


def test_only_the_pages_whose_names_clash_take_numbers_and_the_next_file_its_own():
    pages = [Image.new("RGB", (8, 8), colour) for colour in ((200, 30, 30), (30, 200, 30), (30, 30, 200))]
    pages[0].save("a.tif", save_all=True, append_images=pages[1:])
    pages[0].save("b.png")
    korrin("ImagesToPDF", "/i:a.tif", "/i:b.png", r"/o:out\<File Name>.pdf",
           options="[Conversion.Images] / Mode=OneToOne")
    names = written_names("out")
    assert len(names) == 4 and {"a.pdf", "b.pdf"} <= set(names), names
    assert len({name for name in names if name.startswith("a_")}) == 2, names
