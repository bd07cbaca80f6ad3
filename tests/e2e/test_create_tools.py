"""New PDF files from pictures and from text, from the command line."""

import pathlib
import re
import struct
import subprocess
import zlib

import pytest

from documents import korrin, page_texts, shell, structure, work_folder  # noqa: F401

GRID = "[Document.Page] / MediaBox=0,792,612,0 / CropBox=0,792,612,0 / [Conversion.Images] / CountH=2 / CountV=2"


# Two pixels: black, then a transparent entry whose colour is black too.
TRANSPARENT_GIF = (b"GIF89a\2\0\1\0\x91\0\0" + b"\0" * 6 + b"\xff" * 6 + b"\x21\xf9\4\1\0\0\1\0"
                   b"\x2c\0\0\0\0\2\0\1\0\0\2\2\x44\x0a\0\x3b")


def colour_at(file, x, y, page=1):
    """At (x, y) points from the top left corner of the page, as hexadecimal RGB."""
    return shell(f"pdftoppm -r 72 -f {page} -l {page} -x {x} -y {y} -W 1 -H 1 {file} | tail -c 3 | od -An -tx1").replace(" ", "").strip()


def mutool_colour_at(file, x, y):
    """The same as colour_at, read by the other renderer."""
    shell(f"mutool draw -q -c rgb -r 72 -o page.pnm {file} 1")
    data = pathlib.Path("page.pnm").read_bytes()
    header = re.match(rb"P6\s+(\d+)\s+\d+\s+\d+\s", data)
    return data[header.end() + 3 * (y * int(header[1]) + x):][:3].hex()


def png(width, depth, colour_type, rows, palette=b"", transparency=None, height=None):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height or len(rows), depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + (chunk(b"PLTE", palette) if palette else b"")
            + (chunk(b"tRNS", transparency) if transparency is not None else b"")
            + chunk(b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows))) + chunk(b"IEND", b""))


def image_masks(file):
    objects = structure(file)["qpdf"][1].values()
    dictionaries = [item.get("stream", {}).get("dict", {}) for item in objects]
    return [entries.get("/Mask") for entries in dictionaries if entries.get("/Subtype") == "/Image"]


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


# 800 x 400, wide enough to be scaled at 50 dots an inch: red on the left, on the right an entry
# that is black but wholly transparent. The other entries are there for the cases that use them.
HALF_CLEAR_ROWS = [b"\0" * 400 + b"\1" * 400] * 400
HALF_CLEAR = png(800, 8, 3, HALF_CLEAR_ROWS, b"\xff\0\0" + b"\0" * 6, b"\xff\0")
INDEXED = "[Document.Graphics] / Indexed.Convert={} / Indexed.ConvertMethod={} / Indexed.Scale={} / Indexed.ScaleDPI=50 / Indexed.ScaleMethod={}"


@pytest.mark.parametrize("picture, options", [
    (HALF_CLEAR, ""),
    # Two wholly transparent entries, and one more that no pixel uses.
    (png(800, 8, 3, [b"\0" * 400 + b"\1\2" * 200] * 400, b"\xff\0\0" + b"\0" * 6 + b"\0\xff\0", b"\xff\0\0\xff"), ""),
    # A half transparent entry keeps the picture's alpha; the wholly transparent one stays clear.
    (png(800, 8, 3, [b"\0" * 399 + b"\2" + b"\1" * 400] * 400, b"\xff\0\0" + b"\0" * 6, b"\xff\0\x80"), ""),
    (png(800, 8, 6, [b"\xff\0\0\xff" * 400 + b"\0\0\0\0" * 400] * 400), ""),
    ("TIFF", ""),
    (png(800, 8, 4, [b"\x40\xff" * 400 + b"\0\0" * 400] * 400), ""),
    (HALF_CLEAR, INDEXED.format(1, 0, 0, 0)),
    (HALF_CLEAR, INDEXED.format(1, 1, 0, 0)),
    (HALF_CLEAR, INDEXED.format(1, 2, 0, 0)),
    (HALF_CLEAR, INDEXED.format(0, 0, 1, 0)),
    (HALF_CLEAR, INDEXED.format(0, 0, 1, 1)),
    (HALF_CLEAR, INDEXED.format(1, 2, 1, 2)),
    (HALF_CLEAR, "[Document.Graphics] / Monochrome.Scale=1 / Monochrome.ScaleDPI=50"),
], ids=["palette", "two clear entries", "partly clear entries", "rgba", "tiff with alpha", "gray with alpha", "to gray", "to two colours",
        "to black and white", "scaled", "scaled smoothly", "scaled and converted", "one bit scaled"])
def test_wholly_transparent_pixels_stay_transparent(picture, options):
    if "Monochrome" in options:
        picture = png(800, 1, 3, [b"\0" * 50 + b"\xff" * 50] * 400, b"\xff\0\0\0\0\0", b"\xff\0")
    name = "a.tif" if picture == "TIFF" else "a.png"
    if picture == "TIFF":
        shell("convert -size 400x400 xc:red \\( -size 400x400 xc:none \\) +append a.tif")
    else:
        pathlib.Path(name).write_bytes(picture)
    korrin("ImagesToPDF", f"/i:{name}", "/o:a.pdf", options=options)
    page_texts("a.pdf")
    assert [mask is not None for mask in image_masks("a.pdf")] == [True]
    for read in (colour_at, mutool_colour_at):
        left, right = read("a.pdf", 163, 420), read("a.pdf", 432, 420)
        assert left != "ffffff" and right == "ffffff", (read.__name__, left, right)


@pytest.mark.parametrize("colour_type, key, neighbour", [(0, b"\x80\0", b"\x80\1"),
                                                        (2, b"\x80\0\x40\0\x20\0", b"\x80\0\x40\0\x20\x01")])
def test_a_sixteen_bit_key_masks_only_its_own_samples(colour_type, key, neighbour):
    pathlib.Path("a.png").write_bytes(png(2, 16, colour_type, [key + neighbour], transparency=key))
    korrin("ImagesToPDF", "/i:a.png", "/o:a.pdf")
    page_texts("a.pdf")
    for read in (colour_at, mutool_colour_at):
        assert read("a.pdf", 163, 420) == "ffffff" and read("a.pdf", 432, 420) != "ffffff", read.__name__


def tiff(width, height, bits=8):
    """One strip of eight bytes, whatever the header claims."""
    fields = [(256, 4, width), (257, 4, height), (258, 3, bits), (259, 3, 1), (262, 3, 1), (273, 4, 122),
              (277, 3, 1), (278, 4, height), (279, 4, 8)]
    entries = b"".join(struct.pack("<HHII", tag, kind, 1, value) for tag, kind, value in fields)
    return b"II*\0\x08\0\0\0" + struct.pack("<H", len(fields)) + entries + b"\0" * 12


BMP = (b"BM" + struct.pack("<IHHI", 70, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, 100000, 100000, 1, 24, 0, 16, 0, 0, 0, 0)
       + b"\0" * 16)
GIF = (b"GIF89a" + struct.pack("<HH", 60000, 60000) + b"\x80\0\0" + b"\0" * 6 + b"\x2c\0\0\0\0"
       + struct.pack("<HH", 60000, 60000) + b"\0\2\2\x44\x01\0\x3b")


@pytest.mark.parametrize("name, content, cause", [
    ("claims.tif", tiff(100000, 100000), "Too much data was requested"),
    ("over.tif", tiff(40000, 40000, 1), "Too much data was requested"),
    ("over.png", png(100000, 8, 0, [b"\0" * 10], height=100000), "Too much data was requested"),
    ("cut.png", png(10, 8, 0, [b"\0" * 10] * 10)[:40], "File corrupted"),
    ("over.bmp", BMP, "Too much data was requested"),
    ("cut.bmp", BMP[:30], "File corrupted"),
    ("over.gif", GIF, "Too much data was requested"),
    ("cut.gif", GIF[:12], "File corrupted"),
    ("over.jpg", "SIZE", "Too much data was requested"),
    ("cut.jpg", "CUT", "Invalid file format"),
    ("ends.tif", "TIFF", "File corrupted"),
])
def test_a_picture_that_cannot_be_laid_out_names_the_cause(name, content, cause):
    if content in ("SIZE", "CUT"):
        shell("convert -size 10x10 xc:red whole.jpg")
        whole = pathlib.Path("whole.jpg").read_bytes()
        frame = whole.find(b"\xff\xc0") + 5
        content = whole[:frame] + b"\xea\x60\xea\x60" + whole[frame + 4:] if content == "SIZE" else whole[:200]
    if content == "TIFF":
        shell("convert -size 10x10 xc:red whole.tif")
        content = pathlib.Path("whole.tif").read_bytes()[:200]
    pathlib.Path(name).write_bytes(content)
    shell("convert rose: good.png")
    errors = korrin("ImagesToPDF", f"/i:{name}", "/i:good.png", "/o:a.pdf", status=1)
    assert name in errors and cause in errors and "Invalid argument" not in errors
    assert images_by_page("a.pdf") == [1]


def strip_tiff(side):
    """Grey pixels in one strip, which follows the directory as some scanners write it."""
    pixels = bytes((x * 4) ^ (y * 4) for y in range(side) for x in range(side))
    fields = [(256, 4, side), (257, 4, side), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, 122),
              (277, 3, 1), (278, 4, side), (279, 4, len(pixels))]
    entries = b"".join(struct.pack("<HHII", tag, kind, 1, value) for tag, kind, value in fields)
    return b"II*\0\x08\0\0\0" + struct.pack("<H", len(fields)) + entries + b"\0" * 4 + pixels


# Pictures of 64 x 64 cut after three fifths, what the warning names, and at which end the lost
# rows lie: those of a bottom-up format at the top. Two frames are cut in the second, of which a
# TIFF file loses its second directory. A cut JPEG 2000 file loses detail, not rows. The GIF files
# have 256 colours, none of them white.
CUT = [(name, f"{name}: ", lost) for name, lost in (
    ("cut.jpg", "bottom"), ("cut.png", "bottom"), ("cut.gif", "bottom"), ("cut.bmp", "top"), ("cut.pcx", "bottom"),
    ("cut.tga", "top"), ("cut.ppm", "bottom"), ("cut.jp2", None), ("cut.ico", "top"), ("cut.dcx", "bottom"),
    ("cut.jng", "bottom"), ("cut.jbg", "bottom"), ("cut.tif", "bottom"))]
CUT += [("two.gif", "two.gif, page 2: ", "bottom"), ("two.tif", "two.tif: ", None)]

# Where an A4 page shows the first and the last rows of a 64 x 64 picture, in points from the top.
PICTURE_ROWS = {"top": 160, "bottom": 680}


@pytest.mark.parametrize("name, said, lost", CUT, ids=[name for name, _, _ in CUT])
def test_a_picture_cut_short_goes_in_as_far_as_it_was_read_and_is_named(name, said, lost):
    kind = name.split(".")[1]
    if name == "cut.tif":
        whole = strip_tiff(64)  # its directory comes first, as some scanners write it
    else:
        second = " -seed 2 plasma:" if name.startswith("two") else ""
        shell(f"convert -seed 1 -size 64x64 plasma:{second} -depth 8 whole.{kind}")
        whole = pathlib.Path(f"whole.{kind}").read_bytes()
    frames = 2 if name.startswith("two") else 1
    pathlib.Path(name).write_bytes(whole[:len(whole) * (9 if frames == 2 else 6) // 10])
    errors = korrin("ImagesToPDF", f"/i:{name}", "/o:a.pdf")
    said_lines = [line.split("\\")[-1] for line in errors.splitlines()]
    assert len(said_lines) == 1 and said_lines[0].startswith(f"{said}Warning: ["), errors
    assert said_lines[0].endswith("orrupted. The picture was written as far as it could be read, and the rest left"
                                  " blank"), errors
    shell("qpdf --check a.pdf && pdftoppm -r 9 a.pdf page && mutool draw -q -o page.png a.pdf")
    sizes = [line.split()[3:5] for line in shell("pdfimages -list a.pdf").splitlines()[2:]]
    assert sizes == [["64", "64"]] * (1 if name == "two.tif" else frames)
    if lost:  # blank, as it is on a picture taken out of a PDF file; what was read stays
        kept = "top" if lost == "bottom" else "bottom"
        assert colour_at("a.pdf", 297, PICTURE_ROWS[lost], page=frames) == "ffffff"
        assert name == "cut.jbg" or colour_at("a.pdf", 297, PICTURE_ROWS[kept], page=frames) != "ffffff"


def wmf(colours):
    """A metafile of a rectangle of each colour, side by side, and the offsets at which its
    records end."""
    def record(function, *words):
        return struct.pack("<IH", 3 + len(words), function) + struct.pack(f"<{len(words)}h", *words)
    records = [record(0x020B, 0, 0), record(0x020C, 100 * len(colours), 100)]
    for n, colour in enumerate(colours):
        records += [record(0x02FC, 0, colour & 0xFFFF, colour >> 16, 0), record(0x012D, n),
                    record(0x041B, 100, 100 * n + 100, 0, 100 * n)]
    records.append(record(0))
    body = b"".join(records)
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(body) // 2, len(colours), 7, 0)
    ends, at = [], len(header)
    for each in records:
        at += len(each)
        ends.append(at)
    return header + body, ends


def emf(records, handles=2):
    """An enhanced metafile of the records, each a type and its 32-bit fields, with a table of
    `handles` objects."""
    def record(kind, *fields):
        return struct.pack(f"<II{len(fields)}I", kind, 8 + 4 * len(fields), *fields)
    body = b"".join(record(kind, *fields) for kind, fields in records) + record(14, 0, 16, 20)
    header = record(1, 0, 0, 100, 100, 0, 0, 2540, 2540, 0x464D4520, 0x10000, 0, len(records) + 2, handles,
                    0, 0, 0, 1024, 768, 320, 240, 0, 0, 0, 320000, 240000)
    file = bytearray(header + body)
    struct.pack_into("<I", file, 48, len(file))
    return bytes(file)


def frames_gif(count):
    shell(f"convert -size 40x30 {' '.join(['xc:red', 'xc:green', 'xc:blue', 'xc:yellow'][:count])} -depth 8 f.gif")
    data = pathlib.Path("f.gif").read_bytes()
    return data, [at for at in range(len(data)) if data[at:at + 3] == b"\x21\xf9\x04"]


def dcx_cut_in_page(page):
    shell("convert -size 40x30 xc:red xc:green xc:blue -depth 8 f.dcx")
    data = pathlib.Path("f.dcx").read_bytes()
    return data[:struct.unpack_from("<I", data, 4 * page)[0] + 300]


READ_IN_PART = "The picture was written as far as it could be read, and the rest left blank"
PAGES_READ_IN_PART = ("Its pages 1 to {} were written as far as they could be read, the rest of a page left blank"
                      " and the pages that could not be found left out")
# A file of several pages cut where a page begins, or before its data: the pages that were found,
# and what is said of it and of its pages.
CUT_BETWEEN_PAGES = {
    "GIF cut where frame 2 begins": (lambda: frames_gif(4)[0][:frames_gif(4)[1][1]], "cut.gif", 1,
                                     {"cut.gif": READ_IN_PART}),
    "GIF cut in the header of frame 3": (lambda: frames_gif(4)[0][:frames_gif(4)[1][2] + 12], "cut.gif", 2,
                                         {"cut.gif": PAGES_READ_IN_PART.format(2)}),
    "DCX cut inside page 2": (lambda: dcx_cut_in_page(2), "cut.dcx", 2,
                              {"cut.dcx": PAGES_READ_IN_PART.format(2), "cut.dcx, page 2": READ_IN_PART}),
    "WMF cut at a record's end": (lambda: wmf([0x0000FF, 0xFF0000])[0][:wmf([0x0000FF, 0xFF0000])[1][4]],
                                  "cut.wmf", 1, {"cut.wmf": READ_IN_PART}),
}


@pytest.mark.parametrize("case", CUT_BETWEEN_PAGES)
def test_a_file_cut_between_its_pages_is_named_with_the_pages_written(case):
    make, name, pages, said = CUT_BETWEEN_PAGES[case]
    pathlib.Path(name).write_bytes(make())
    errors = korrin("ImagesToPDF", f"/i:{name}", "/o:a.pdf")
    told = dict(line.split("\\")[-1].split(": Warning: [FormatBase] File corrupted. ") for line in errors.splitlines())
    assert told == said, errors
    assert shell("pdfinfo a.pdf | grep Pages").split()[1] == str(pages)


def ifd_first(tiff):
    """A one-strip TIFF file rewritten with its directory ahead of its strip, as a scanner writes it,
    and the strip's offset there."""
    order = "<" if tiff[:2] == b"II" else ">"
    at = struct.unpack_from(order + "I", tiff, 4)[0]
    fields = []
    for n in range(struct.unpack_from(order + "H", tiff, at)[0]):
        tag, kind, count, value = struct.unpack_from(order + "HHII", tiff, at + 2 + 12 * n)
        if kind == 3:
            value = struct.unpack_from(order + "H", tiff, at + 10 + 12 * n)[0]
        if count == 1 and tag in (256, 257, 258, 259, 262, 266, 273, 277, 278, 279):
            fields.append((tag, value))
    fields = dict(fields)
    strip = tiff[fields[273]:fields[273] + fields[279]]
    fields[273] = 8 + 2 + 12 * len(fields) + 4
    entries = b"".join(struct.pack("<HHII", tag, 4, 1, value) for tag, value in sorted(fields.items()))
    return b"II*\0\x08\0\0\0" + struct.pack("<H", len(fields)) + entries + b"\0" * 4 + strip, fields[273]


def gif_pixels_start(gif):
    """Past the screen, the extensions and the frame's header: where its coded pixels begin."""
    at = 13 + (3 << (gif[10] & 7) + 1 if gif[10] & 0x80 else 0)
    while gif[at] == 0x21:
        at += 2
        while gif[at]:
            at += gif[at] + 1
        at += 1
    return at + 10 + (3 << (gif[at + 9] & 7) + 1 if gif[at + 9] & 0x80 else 0) + 1


def made(kind, options=""):
    shell(f"convert -seed 1 -size 64x64 plasma: {options} whole.{kind}")
    return pathlib.Path(f"whole.{kind}").read_bytes()


# Each decoder's picture, and where its pixels begin. A WBMP file has no signature but two zero
# bytes, and a TGA file cut before its closing signature has none: cut short, each is known by its
# name.
DECODERS = {
    "fax.tif": lambda: ifd_first(made("tif", "-monochrome -compress Group4")),
    "strips.tif": lambda: (strip_tiff(64), 122),
    "a.jbg": lambda: (made("jbg", "-monochrome"), 20),
    "a.bmp": lambda: (lambda bmp: (bmp, struct.unpack_from("<I", bmp, 10)[0]))(made("bmp", "-depth 8")),
    "a.gif": lambda: (lambda gif: (gif, gif_pixels_start(gif)))(made("gif", "-depth 8")),
    "a.tga": lambda: (lambda tga: (tga, 18 + tga[0]))(made("tga", "-depth 8")),
    "a.wbmp": lambda: (made("wbmp", "-monochrome"), 4),
}


@pytest.mark.parametrize("cut, status, said", [
    ("in its pixels", 0, "Warning: [FormatBase] File corrupted. " + READ_IN_PART),
    ("where its pixels begin", 1, "Error: [FormatBase] File corrupted"),
])
def test_every_decoder_names_a_picture_cut_short_alike(cut, status, said):
    """Every decoder reports what it read through one damage report: a cut within the pixels is
    written as far as it was read and named in the same words, and one before them refused alike."""
    names = list(DECODERS)
    for name in names:
        whole, start = DECODERS[name]()
        at = start + (len(whole) - start) * 3 // 5 if status == 0 else start
        pathlib.Path(name).write_bytes(whole[:at])
    if status:
        shell("convert rose: good.png")
    errors = korrin("ImagesToPDF", *[f"/i:{name}" for name in names], *(["/i:good.png"] if status else []),
                    "/o:a.pdf", status=status)
    lines = [line.split("\\")[-1] for line in errors.splitlines()]
    told = dict(line.split(": ", 1) for line in lines if ": " in line)
    assert told == {name: said for name in names}, errors
    assert sorted(line for line in lines if ": " not in line) == sorted(
        f"{name}, which cannot be read." for name in (names if status else [])), errors
    pages = int(shell("pdfinfo a.pdf | grep Pages").split()[1])
    assert pages == (1 if status else len(names)), errors


# Records that the system's player would crash or hang on: each file is named, and the run goes on.
UNSAFE_METAFILES = {
    "EMR_POLYGON of 16 bytes": ("bad.emf", lambda: emf([(3, [0, 0])])),
    "EMR_EXTTEXTOUTA shorter than its fields": ("bad.emf", lambda: emf([(83, [0, 0, 9, 9, 1, 0, 0, 0, 0])])),
    "EMR_EXTTEXTOUTW whose string runs past it": (
        "bad.emf", lambda: emf([(84, [0, 0, 9, 9, 1, 0, 0, 0, 0, 5000, 76, 0, 0, 0, 9, 9, 76])])),
    "META_SELECTOBJECT outside the table": (
        "bad.wmf", lambda: wmf([0x0000FF])[0].replace(struct.pack("<IHh", 4, 0x012D, 0), struct.pack("<IHh", 4, 0x012D, 9))),
}


@pytest.mark.parametrize("case", UNSAFE_METAFILES)
def test_a_metafile_that_cannot_be_played_safely_is_named_and_the_run_goes_on(case):
    name, make = UNSAFE_METAFILES[case]
    pathlib.Path(name).write_bytes(make())
    pathlib.Path("whole.wmf").write_bytes(wmf([0x0000FF, 0xFF0000])[0])
    errors = korrin("ImagesToPDF", f"/i:{name}", "/i:whole.wmf", "/o:a.pdf", status=1)
    told = [line.split("\\")[-1] for line in errors.splitlines()]
    assert told[0].startswith(f"{name}: Error: [FormatxMF] File corrupted: its record "), errors
    assert told[1:] == [f"{name}, which cannot be read."], errors
    assert shell("pdfinfo a.pdf | grep Pages").split()[1] == "1"


def tiff_of_pages(pages, chain_past_end=False):
    """Grey pages of 16 x 10 in one strip each, a directory after each strip. Each page names the
    tags that its directory leaves out; the last directory can point past the end of the file."""
    data = bytearray(b"II*\0\0\0\0\0")
    link = 4
    for left_out in pages:
        strip = len(data)
        data += bytes((x * 16 + y * 3) % 256 for y in range(10) for x in range(16))
        fields = [(tag, kind, 1, value) for tag, kind, value in [
            (256, 3, 16), (257, 3, 10), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, strip), (277, 3, 1),
            (278, 3, 10), (279, 4, 160)] if tag not in left_out]
        struct.pack_into("<I", data, link, len(data))
        data += struct.pack("<H", len(fields)) + b"".join(struct.pack("<HHII", *field) for field in fields)
        link = len(data)
        data += b"\0" * 4
    if chain_past_end:
        struct.pack_into("<I", data, link, len(data) + 1000)
    return bytes(data)


NO_HEIGHT = "Error: [FormatTiff] File corrupted: its directory gives the page no height (ImageLength)"
CHAIN_CUT = "Warning: [FormatBase] File corrupted. "
# The tags that each page's directory leaves out, whether the chain of directories runs past the
# end, what is said, and how many pages are written. A page without its height is refused, and what
# is said of a damaged file names only the pages that went in.
NO_IMAGE_LENGTH = {
    "one page": ([{257}], False, [f"a.tif: {NO_HEIGHT}"], 0),
    "one page without RowsPerStrip": ([{257, 278}], False, [f"a.tif: {NO_HEIGHT}"], 0),
    "one page without StripByteCounts": ([{257, 279}], False, [f"a.tif: {NO_HEIGHT}"], 0),
    "one page without either": ([{257, 278, 279}], False, [f"a.tif: {NO_HEIGHT}"], 0),
    "page 2 of 2": ([set(), {257}], False, [f"a.tif, page 2: {NO_HEIGHT}"], 1),
    "page 1 of 2": ([{257}, set()], False, [f"a.tif, page 1: {NO_HEIGHT}"], 1),
    "one page, in a damaged chain": ([{257}], True,
                                     [f"a.tif: {CHAIN_CUT}Nothing of the file was written", f"a.tif: {NO_HEIGHT}"], 0),
    "page 1 of 2, in a damaged chain": (
        [{257}, set()], True,
        [f"a.tif: {CHAIN_CUT}Its page 2 was written as far as it could be read, the rest of it left blank, and the"
         " others left out", f"a.tif, page 1: {NO_HEIGHT}"], 1),
    "page 2 of 3, in a damaged chain": (
        [set(), {257}, set()], True,
        [f"a.tif: {CHAIN_CUT}Its pages 1, 3 were written as far as they could be read, the rest of a page left"
         " blank, and the others left out", f"a.tif, page 2: {NO_HEIGHT}"], 2),
    "no page missing it, in a damaged chain": ([set(), set()], True,
                                               [f"a.tif: {CHAIN_CUT}{PAGES_READ_IN_PART.format(2)}"], 2),
}


@pytest.mark.parametrize("case", NO_IMAGE_LENGTH)
def test_a_tiff_page_without_its_height_is_refused_and_what_is_written_is_said(case):
    pages, chain_past_end, said, written = NO_IMAGE_LENGTH[case]
    pathlib.Path("a.tif").write_bytes(tiff_of_pages(pages, chain_past_end))
    result = korrin("ImagesToPDF", "/i:a.tif", "/o:a.pdf", status=None)
    assert [line.split("\\")[-1] for line in result.stderr.splitlines()] == said
    assert result.returncode == (0 if written == len(pages) else 1)
    if written:
        shell("qpdf --check a.pdf")
        assert shell("pdfinfo a.pdf | grep Pages").split()[1] == str(written)
        assert [line.split()[3:5] for line in shell("pdfimages -list a.pdf").splitlines()[2:]] == [["16", "10"]] * written
    else:
        assert not list(pathlib.Path().glob("a*.pdf"))


def test_whole_files_of_several_pages_are_read_without_a_word():
    pathlib.Path("whole.wmf").write_bytes(wmf([0x0000FF, 0xFF0000])[0])
    pathlib.Path("whole.gif").write_bytes(frames_gif(4)[0])
    shell("convert -size 40x30 xc:red xc:green -depth 8 whole.dcx")
    for name, pages in [("whole.wmf", 1), ("whole.gif", 4), ("whole.dcx", 2)]:
        assert korrin("ImagesToPDF", f"/i:{name}", f"/o:{name}.pdf") == "", name
        assert shell(f"pdfinfo {name}.pdf | grep Pages").split()[1] == str(pages), name


def tga(image_type, descriptor, pixels):
    """Two by two pixels of grey and alpha, bottom-left origin unless the descriptor says otherwise."""
    return struct.pack("<BBBHHBHHHHBB", 0, 0, image_type, 0, 0, 0, 0, 0, 2, 2, 16, descriptor) + pixels


# The directory says 16 x 16; the bitmap inside claims 65535 x 32767 in 128 bytes of pixels.
ICON_BOMB = (struct.pack("<HHHBBBBHHII", 0, 1, 1, 16, 16, 2, 0, 1, 1, 176, 22)
             + struct.pack("<IiiHHIIiiII", 40, 65535, 65535, 1, 1, 0, 0, 0, 0, 0, 0) + b"\0\0\0\0\xff\xff\xff\0" + b"\0" * 128)


# 60000 x 60000 grey pixels, of which 64 bytes are there.
TIFF_CLAIM = (b"II*\0" + struct.pack("<IH", 8, 9)
              + b"".join(struct.pack("<HHII", tag, kind, 1, value) for tag, kind, value in [
                  (256, 4, 60000), (257, 4, 60000), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, 122),
                  (277, 3, 1), (278, 4, 60000), (279, 4, 64)]) + b"\0" * 4 + b"\0" * 64)
BMP_CLAIM = (struct.pack("<2sIHHI", b"BM", 118, 0, 0, 54)
             + struct.pack("<IiiHHIIiiII", 40, 60000, 60000, 1, 24, 0, 0, 0, 0, 0, 0) + b"\0" * 64)


UNREAD = [
    ("deep.tif", "convert -size 8x8 gradient: -depth 12 {}", "[FormatTiff] Unsupported color space: grey, 1 sample of 12 bits"),
    ("clear.tif", "convert rose: -alpha set -channel A -fx 0.5 +channel -type PaletteAlpha {}",
     "[FormatTiff] Unsupported color space: palette with alpha, 2 samples of 8 bits"),
    ("big.tif", "convert rose: TIFF64:{}", "[FormatTiff] BigTIFF files are not supported"),
    ("runs.tga", tga(11, 0x08, b"\x83\x80\xff"), "Unsupported file format: grey, 16 bits a pixel, 8 of them alpha"),
    ("top.tga", tga(11, 0x28, b"\x01\x80\xff\x10\x20\x81\x00\x00"), "Unsupported file format: grey, 16 bits a pixel, 8 of them alpha"),
    ("raw.tga", tga(3, 0x08, b"\x80\xff" * 4), "Unsupported file format: grey, 16 bits a pixel, 8 of them alpha"),
    ("bomb.ico", ICON_BOMB, "[FormatBase] Too much data was requested: the file claims 65535 x 32767 pixels,"
     " more than the program handles"),
    ("claim.tif", TIFF_CLAIM, "[FormatTiff] Too much data was requested: the file claims 60000 x 60000 pixels,"
     " more than the program handles"),
    ("claim.bmp", BMP_CLAIM, "[FormatBmp] Too much data was requested: the file claims 60000 x 60000 pixels,"
     " more than the program handles"),
]


@pytest.mark.parametrize("name, content, cause", UNREAD, ids=[case[0] for case in UNREAD])
def test_a_picture_that_we_do_not_read_says_what_it_holds(name, content, cause):
    if isinstance(content, str):
        shell(content.format(name))
    else:
        pathlib.Path(name).write_bytes(content)
    shell("convert rose: good.png")
    errors = korrin("ImagesToPDF", f"/i:{name}", "/i:good.png", "/o:a.pdf", status=1)
    assert f"{name}: Error: " in errors and cause in errors
    assert images_by_page("a.pdf") == [1]


def test_the_page_of_an_icon_that_we_cannot_read_is_named_and_the_others_come_out():
    # A large image stored as a whole PNG file, then a small one as a bitmap.
    shell("convert -size 256x256 xc:red large.png && convert -size 16x16 xc:red small.ico")
    large = pathlib.Path("large.png").read_bytes()
    small = pathlib.Path("small.ico").read_bytes()
    small_size, small_offset = struct.unpack_from("<II", small, 14)
    bitmap = small[small_offset:small_offset + small_size]
    directory = struct.pack("<HHH", 0, 1, 2)
    directory += struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(large), 38)
    directory += struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(bitmap), 38 + len(large))
    pathlib.Path("a.ico").write_bytes(directory + large + bitmap)
    errors = korrin("ImagesToPDF", "/i:a.ico", "/o:a.pdf", status=1)
    assert "a.ico, page 1: Error: [FormatBase] Unsupported file format: icon images stored as PNG" in errors
    assert "page 2" not in errors and images_by_page("a.pdf") == [1]


@pytest.mark.parametrize("encoding, mark", [("utf-16-le", ""), ("utf-16-be", "\ufeff"), ("utf-8", "\ufeff"), ("cp1252", "")])
def test_text_in_columns_comes_back_whole(encoding, mark):
    text = "".join(f"é{n}" + (" " if n % 37 else "\r\n") for n in range(6000))
    pathlib.Path("a.txt").write_bytes((mark + text).encode(encoding))
    korrin("TextToPDF", "/i:a.txt", "/o:a.pdf", options="[Conversion.Text] / Columns.Count=2 / Tag.Enable=0")
    pages = page_texts("a.pdf")
    assert len(pages) > 1 and " ".join(pages).split() == text.split()


# A layout without room is named by its keys, and the default one used, as margins that meet are.
@pytest.mark.parametrize("tool, input, options, keys", [
    ("TextToPDF", "a.txt", "[Conversion.Text] / Columns.Count=9 / Columns.Space=200", ["Columns.Count", "Columns.Space"]),
    ("ImagesToPDF", "a.png", GRID + " / SpaceH=900", ["CountH", "SpaceH"])])
def test_a_layout_without_room_is_named_by_its_keys(tool, input, options, keys):
    shell("convert rose: a.png; echo text > a.txt")
    errors = korrin(tool, f"/i:{input}", "/o:a.pdf", options=options, status=1)
    assert [re.search(r"'([\w.]+)' key", line)[1] for line in errors.splitlines()] == keys
    assert pathlib.Path("a.pdf").exists()


@pytest.mark.parametrize("text, first_line", [("", "Words"), ('"<File Name>"', "a")])
def test_a_text_tag_comes_before_each_file_and_may_be_empty(text, first_line):
    pathlib.Path("a.txt").write_text("Words of a.\n")
    pathlib.Path("b.txt").write_text("Words of b.\n")
    tag = f"[Conversion.Text] / Tag.Enable=1 / Tag.Type=1 / Tag.Align=Left" + (f" / Tag.Text={text}" if text else "")
    korrin("TextToPDF", "/i:a.txt", "/i:b.txt", "/o:a.pdf", options=tag)
    lines = shell("pdftotext -layout a.pdf -").split()
    assert lines[0] == first_line and "Words of b." in " ".join(lines)


@pytest.mark.parametrize("compression", ["CCITTGroup3", "CCITTGroup4"])
def test_fax_data_of_a_new_page_ends_as_readers_expect(compression):
    shell("convert -size 64x48 pattern:checkerboard -monochrome a.png")
    korrin("ImagesToPDF", "/i:a.png", "/o:a.pdf", options=f"[Document.Compression] / Monochrome.Type={compression}")
    assert subprocess.run(["pdftoppm", "-r", "9", "a.pdf", "page"], capture_output=True, text=True).stderr == ""
    shell("pdfimages -png a.pdf got")
    assert shell("compare -metric AE a.png got-000.png null: 2>&1 || true") == "0"
