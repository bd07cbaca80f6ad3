#!/usr/bin/env python3
"""Times PDFKorrin3 against other programs on generated files, and prints a Markdown table.

    scripts/with-wine bench/benchmark.py [--runs N] [JOB...]

The program is the one in build/windows/bin, or in the folder that KORRIN_BIN names.
"""

import argparse
import base64
import binascii
import dataclasses
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

PROGRAM = pathlib.Path(os.environ.get(
    "KORRIN_BIN", pathlib.Path(__file__).resolve().parent.parent / "build/windows/bin")) / "PDFKorrin3.exe"
WORDS = "page stream object font image table trailer filter glyph outline form crop".split()


@dataclasses.dataclass
class Job:
    description: str
    tool: str
    options: str
    inputs: list
    output: str
    peers: dict  # name: command, with {inputs} and {output}
    crowd: int = 0  # files of others in the output folder before each run
    driver: list = None  # in place of the tool: a test driver beside it and its arguments
    refused: bool = False  # the program is to refuse the input: its time is that of the refusal
    listed: str = ""  # a list file that names further inputs, one a line


def pages_job(kind, mode):
    """Six 8000 x 8000 colour pictures into one file, held together or made as each is asked for."""
    how = "all held, then written" if mode == "held" else "each made as it is written"
    return Job(f"Six 8000 x 8000 colour pictures to one {kind.upper()} file, {how}", "", "", [],
               f"a.{kind}", {}, driver=["picture_pages_driver.exe", kind, "6", "8000", mode,
                                        f"out\\a.{kind}"])


JOBS = {
    "resave": Job(
        "Compress 2000 pages", "OptimizePDF", "[Document.General]\nVersion=21\n",
        ["book.pdf"], "a.pdf",
        {"qpdf": "qpdf --recompress-flate --compression-level=9 --object-streams=generate"
                 " {inputs} {output}"}),
    "merge": Job(
        "Merge 20 files of 250 pages", "RuzadOdADE", "",
        [f"chapter{n}.pdf" for n in range(20)], "a.pdf",
        {"qpdf": "qpdf --empty --pages {inputs} -- {output}",
         "mutool": "mutool merge -o {output} {inputs}"}),
    "split": Job(
        "Split 2000 pages", "RuzadOdADE", "[Conversion.Pages]\nMode=OneToOne\n",
        ["book.pdf"], "a.pdf",
        {"qpdf": "qpdf --split-pages {inputs} {output}"}),
    **{f"split{count // 1000}k{suffix}": Job(
        f"Split {count:,} pages{', a bookmark each' if suffix else ''}", "RuzadOdADE",
        f"[Conversion.Pages]\nMode=OneToOne\nIncludeBookmarks={'Yes' if suffix else 'No'}\n",
        [f"book{count}{suffix}.pdf"], "a.pdf",
        {"qpdf": "qpdf --split-pages {inputs} {output}"})
       for count in (10000, 40000) for suffix in ("", "-bookmarks")},
    "text8k": Job(
        "Extract the text of 8000 pages", "TextFromPDF",
        "[Extraction.Text]\nType=Plain\nPlain.CodePage=65001\n",
        ["book8000.pdf"], "a.txt",
        {"pdftotext": "pdftotext {inputs} {output}",
         "mutool": "mutool draw -q -F txt -o {output} {inputs}"}),
    "merge20k": Job(
        "Merge 20,000 files of a page, named in a list", "RuzadOdADE", "", [], "a.pdf",
        {"qpdf": "qpdf --empty --pages {inputs} -- {output}",
         "mutool": "mutool merge -o {output} {inputs}"}, listed="pages20000.txt"),
    "text": Job(
        "Extract the text of 2000 pages", "TextFromPDF",
        "[Extraction.Text]\nType=Plain\nPlain.CodePage=65001\n",
        ["book.pdf"], "a.txt",
        {"pdftotext": "pdftotext {inputs} {output}",
         "mutool": "mutool draw -q -F txt -o {output} {inputs}"}),
    "scans": Job(
        "12 colour scans to JPEG pages", "ImagesToPDF", "[Document.Compression]\nColor.Type=JPEG\n",
        ["scans.tif"], "a.pdf",
        {"tiff2pdf": "tiff2pdf -j -q 75 -o {output} {inputs}"}),
    # A picture file is read, and its PDF written, by as much memory as its size asks for: the
    # small one shows what the program takes besides.
    **{f"picture-{kind}{side}": Job(
        f"A {side} x {side} {label} to a PDF file", "ImagesToPDF", "", [f"picture{side}.{kind}"], "a.pdf", {})
       for kind, label in (("png", "PNG"), ("tif", "uncompressed TIFF"), ("gif", "GIF"),
                           ("jpg", "JPEG"), ("bmp", "BMP"))
       for side in (10, 6000)},
    "pictures": Job(
        "A picture drawn 20 times to BMP files", "ImagesFromPDF", "",
        ["drawn.pdf"], "i<Auto Number>.bmp",
        {"pdfimages": "pdfimages {inputs} out/i"}),
    "large": Job(
        "Six 5000 x 5000 colour pictures of a page to BMP files", "ImagesFromPDF", "",
        ["large.pdf"], "i<Auto Number>.bmp",
        {"pdfimages": "pdfimages {inputs} out/i"}),
    "fax": Job(
        "A fax picture drawn on 20 pages to BMP files", "ImagesFromPDF", "",
        ["fax.pdf"], "i<Auto Number>.bmp",
        {"pdfimages": "pdfimages {inputs} out/i"}),
    **{f"huge-{space.lower()}": Job(
        f"A {side} x {side} {space} Flate picture to a BMP file", "ImagesFromPDF", "",
        [f"huge-{space.lower()}.pdf"], "i.bmp",
        {"pdfimages": "pdfimages {inputs} out/i"})
       for space, side in (("RGB", 20000), ("CMYK", 23170))},
    "huge-dct": Job(
        "A 20000 x 20000 RGB DCT picture to a BMP file", "ImagesFromPDF", "", ["huge-dct.pdf"],
        "i.bmp", {"pdfimages": "pdfimages {inputs} out/i"}),
    "huge-rgb-tiff": Job(
        "A 20000 x 20000 RGB Flate picture to a TIFF file", "ImagesFromPDF",
        "[Extraction.Images]\nMode=AllToOne\n", ["huge-rgb.pdf"], "i.tif",
        {"pdfimages": "pdfimages -tiff {inputs} out/i"}),
    **{f"noise-{kind}": Job(
        f"A 12000 x 12000 RGB picture of noise, its Flate stream of 412 MiB, to {label}",
        "TextFromPDF" if kind == "rtf" else "ImagesFromPDF",
        "[Extraction.Images]\nMode=AllToOne\n" if kind == "tiff" else "", ["noise.pdf"],
        f"i.{kind}", {"pdfimages": "pdfimages -tiff {inputs} out/i"} if kind == "tiff" else {})
       for kind, label in (("bmp", "a BMP file"), ("tiff", "a TIFF file"), ("rtf", "RTF"))},
    # 2^30 pixels of 16-bit noise, whose stream is larger than the BMP or TIFF file that it makes.
    # Colour noise in LZW passes the 4 GiB of a TIFF file, which is refused as it is written.
    **{f"noise16{gray}-{kind}": Job(
        f"A 32768 x 32768 {space} picture of 16-bit noise, its Flate stream of {size}, to {label}",
        "TextFromPDF" if kind == "rtf" else "ImagesFromPDF", options, [f"noise16{gray}.pdf"],
        f"i.{kind[:4]}",
        {"pdfimages": "pdfimages -tiff {inputs} out/i"} if kind == "tiff" else {},
        refused=not gray and kind.startswith("tiff"))
       for gray, space, size in (("", "RGB", "6 GiB"), ("-gray", "gray", "2 GiB"))
       for kind, label, options in (
           ("bmp", "a BMP file", ""),
           ("tiff", "a TIFF file", "[Extraction.Images]\nMode=AllToOne\n"),
           ("tiff-page", "a TIFF file a page", "[Extraction.Images]\nMode=OnePageToOne\n"),
           ("rtf", "RTF", ""))},
    # The samples of the noise as they stand, and as the text of ASCIIHex and ASCII85 alone.
    **{f"noise-{coding}-{kind}": Job(
        f"The picture of noise {how}, a stream of {size}, to {label}",
        "TextFromPDF" if kind == "rtf" else "ImagesFromPDF",
        "[Extraction.Images]\nMode=AllToOne\n" if kind == "tiff" else "", [f"noise-{coding}.pdf"],
        f"i.{kind}", {"pdfimages": "pdfimages -tiff {inputs} out/i"} if kind == "tiff" else {})
       for coding, how, size in (("raw", "unfiltered", "412 MiB"), ("ahx", "in ASCIIHex", "824 MiB"),
                                 ("a85", "in ASCII85", "521 MiB"))
       for kind, label in (("bmp", "a BMP file"), ("tiff", "a TIFF file"), ("rtf", "RTF"))},
    "noise-rle-bmp": Job(
        "The picture of noise in RunLength runs, a stream of 415 MiB, to a BMP file",
        "ImagesFromPDF", "", ["noise-rle.pdf"], "i.bmp", {}),
    "noise-hex-bmp": Job(
        "The picture of noise in ASCIIHex then Flate, a stream of 824 MiB, to a BMP file",
        "ImagesFromPDF", "", ["noise-hex.pdf"], "i.bmp", {}),
    "noise-lzw-bmp": Job(
        "The picture of noise in LZW then Flate, a stream of 466 MiB, to a BMP file",
        "ImagesFromPDF", "", ["noise-lzw.pdf"], "i.bmp", {}),
    "noise-dct-bmp": Job(
        "The picture of noise as a JPEG file in Flate, a stream of 262 MiB, to a BMP file",
        "ImagesFromPDF", "", ["noise-dct.pdf"], "i.bmp", {}),
    **{f"noise-jpx{kind}-bmp": Job(
        f"A 4000 x 4000 RGB picture of noise in lossless JPEG 2000{label}, to a BMP file",
        "ImagesFromPDF", "", [f"noise-jpx{kind}.pdf"], "i.bmp",
        {"pdfimages": "pdfimages -png {inputs} out/i"})
       for kind, label in (("", ", one tile, a stream of 50 MiB"),
                           ("-tiled", " in tiles of 512, a stream of 50 MiB"),
                           ("-hex", " in tiles of 512 under ASCIIHex, a stream of 101 MiB"))},
    "huge-rgb-rtf": Job(
        "A 20000 x 20000 RGB Flate picture to RTF", "TextFromPDF", "", ["huge-rgb.pdf"], "a.rtf",
        {}),
    # 2^30 pixels, the most that the program takes: a BMP file of 3 GiB.
    "huge-rgb-32768": Job(
        "A 32768 x 32768 RGB Flate picture to a BMP file", "ImagesFromPDF", "",
        ["huge-rgb32768.pdf"], "i.bmp", {}),
    "tiff": Job(
        "Six 8000 x 8000 colour pictures of a page to one TIFF file", "ImagesFromPDF",
        "[Extraction.Images]\nMode=AllToOne\n", ["six.pdf"], "i.tif",
        {"pdfimages": "pdfimages {inputs} out/i"}),
    **{f"pages-{kind}-{mode}": pages_job(kind, mode)
       for kind in ("gif", "dcx") for mode in ("held", "each")},
    "poster": Job(
        "The text of a page of 1,100,000 words, each shown on its own", "TextFromPDF",
        "[Extraction.Text]\nType=Plain\nPlain.CodePage=65001\n", ["poster.pdf"], "a.txt",
        {"pdftotext": "pdftotext {inputs} {output}"}),
    **{f"images{count // 1000}k{'-crowded' if crowd else ''}": Job(
        f"{count} pictures to a BMP file each{', beside 8000 files' if crowd else ''}",
        "ImagesFromPDF", "[Extraction.Images]\nMode=OneToOne\n",
        [f"pictures{count}.pdf"], "i<Auto Number>.bmp",
        {"pdfimages": "pdfimages {inputs} out/i"}, crowd)
       for count, crowd in ((2000, 0), (8000, 0), (2000, 8000))},
    **{f"pages{count // 1000}k": Job(
        f"The text of {count} pages to a file each", "TextFromPDF",
        "[Extraction.Text]\nType=Plain\nPlain.CodePage=65001\nMode=OnePageToOne\n",
        [f"book{count}.pdf"], "p<Auto Number>.txt",
        {"mutool": "mutool draw -q -F txt -o out/p%d.txt {inputs}"})
       for count in (2000, 8000)},
    **{f"deep{levels // 1000}k-{tool}": Job(
        f"{label} a page tree {levels:,} levels deep", tool_name, options, [f"deep{levels}.pdf"],
        output, {"qpdf": peer} if peer else {})
       for levels in (2000, 8000, 16000)
       for tool, label, tool_name, options, output, peer in (
           ("merge", "Merge", "RuzadOdADE", "", "a.pdf", "qpdf --empty --pages {inputs} -- {output}"),
           ("text", "Extract the text of", "TextFromPDF",
            "[Extraction.Text]\nType=Plain\nPlain.CodePage=65001\n", "a.txt", ""),
           ("split", "Split", "RuzadOdADE", "[Conversion.Pages]\nMode=OneToOne\n", "a.pdf",
            "qpdf --split-pages {inputs} {output}"))},
}


def outline_objects(page_count, first):
    """The root and a bookmark for each page, all on one level, numbered from `first`."""
    root, last = first, first + page_count
    items = [b"<</First %d 0 R/Last %d 0 R/Count %d>>" % (root + 1, last, page_count)]
    for page in range(page_count):
        number = root + 1 + page
        links = b"/Prev %d 0 R" % (number - 1) if page else b""
        links += b"/Next %d 0 R" % (number + 1) if number < last else b""
        items.append(b"<</Title(Page %d)/Parent %d 0 R%s/Dest[%d 0 R/Fit]>>"
                     % (page + 1, root, links, 4 + 2 * page))
    return items


def write_book(path, page_count, bookmarks=False):
    """Pages of 50 lines of words, the same for the same file name."""
    choose = random.Random(path.name).choices
    kids = " ".join(f"{4 + 2 * n} 0 R" for n in range(page_count))
    outlines = b"/Outlines %d 0 R" % (4 + 2 * page_count) if bookmarks else b""
    objects = [b"<</Type/Catalog/Pages 2 0 R%s>>" % outlines,
               f"<</Type/Pages/Count {page_count}/Kids[{kids}]>>".encode(),
               b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>"]
    for _ in range(page_count):
        lines = "".join(f"({' '.join(choose(WORDS, k=12))})'\n" for _ in range(50))
        data = zlib.compress(f"BT /F1 10 Tf 14 TL 72 760 Td\n{lines}ET".encode())
        objects.append(b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents %d 0 R"
                       b"/Resources<</Font<</F1 3 0 R>>>>>>" % (len(objects) + 2))
        objects.append(b"<</Filter/FlateDecode/Length %d>>stream\n%s\nendstream" % (len(data), data))
    if bookmarks:
        objects += outline_objects(page_count, len(objects) + 1)
    write_objects(path, objects)


def write_pictured(path, page_count):
    """Pages that each draw a small picture of their own."""
    choose = random.Random(path.name).choices
    kids = " ".join(f"{3 + 3 * n} 0 R" for n in range(page_count))
    objects = [b"<</Type/Catalog/Pages 2 0 R>>",
               f"<</Type/Pages/Count {page_count}/Kids[{kids}]>>".encode()]
    content = b"q 100 0 0 100 50 50 cm /I Do Q"
    for _ in range(page_count):
        number = len(objects) + 1
        samples = bytes(choose(range(256), k=16 * 16 * 3))
        objects.append(b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents %d 0 R"
                       b"/Resources<</XObject<</I %d 0 R>>>>>>" % (number + 1, number + 2))
        objects.append(b"<</Length %d>>stream\n%s\nendstream" % (len(content), content))
        objects.append(b"<</Subtype/Image/Width 16/Height 16/BitsPerComponent 8"
                       b"/ColorSpace/DeviceRGB/Length %d>>stream\n%s\nendstream"
                       % (len(samples), samples))
    write_objects(path, objects)


def write_drawn(path):
    """One page that draws a 1000 x 1000 colour picture 20 times. Its Flate data goes on past
    the picture's 3 MB with zeros, to 256 MiB, as files made by careless or hostile writers do."""
    squeezer = zlib.compressobj(9)
    row = bytes(random.Random(path.name).choices(range(256), k=3000))
    data = squeezer.compress(row * 1000)
    data += b"".join(squeezer.compress(bytes(1 << 24)) for _ in range(16)) + squeezer.flush()
    content = " ".join(f"q 100 0 0 100 {x} {y} cm /I Do Q"
                       for x in range(0, 500, 100) for y in range(0, 400, 100)).encode()
    objects = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
               b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/Contents 4 0 R"
               b"/Resources<</XObject<</I 5 0 R>>>>>>",
               b"<</Length %d>>stream\n%s\nendstream" % (len(content), content),
               b"<</Subtype/Image/Width 1000/Height 1000/BitsPerComponent 8/ColorSpace/DeviceRGB"
               b"/Filter/FlateDecode/Length %d>>stream\n%s\nendstream" % (len(data), data)]
    write_objects(path, objects)


def write_six_pictures(path, pictures):
    """One page that draws the six pictures side by side, each its own object. A picture is
    (side, filter, data): a square of 8-bit RGB samples, coded by that filter."""
    content = " ".join(f"q 80 0 0 80 {80 * n} 0 cm /I{n} Do Q" for n in range(6)).encode()
    names = b"".join(b"/I%d %d 0 R" % (n, 5 + n) for n in range(6))
    objects = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
               b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/Contents 4 0 R"
               b"/Resources<</XObject<<%s>>>>>>" % names,
               b"<</Length %d>>stream\n%s\nendstream" % (len(content), content)]
    objects += [b"<</Subtype/Image/Width %d/Height %d/BitsPerComponent 8/ColorSpace/DeviceRGB"
                b"/Filter%s/Length %d>>stream\n%s\nendstream"
                % (side, side, coding.encode(), len(data), data) for side, coding, data in pictures]
    write_objects(path, objects)


def write_large(path):
    """One page that draws six 5000 x 5000 colour JPEG pictures, each its own object."""
    subprocess.run(["convert", "-size", "5000x5000", "gradient:red-blue", "-quality", "80",
                    "large.jpg"], check=True)
    write_six_pictures(path, [(5000, "DCTDecode", pathlib.Path("large.jpg").read_bytes())] * 6)


def write_fax(path):
    """20 pages that draw one 100 x 100 CCITT picture, whose parameters claim rows of 200,000
    pixels and whose data holds 2,000,000 white rows, one bit each."""
    data = b"\xff" * 250000
    objects = [b"<</Type/Catalog/Pages 2 0 R>>",
               b"<</Type/Pages/Count 20/Kids[%s]>>" % b" ".join(b"%d 0 R" % (5 + n) for n in range(20)),
               b"<</Length 29>>stream\nq 100 0 0 100 0 0 cm /I Do Q\nendstream",
               b"<</Subtype/Image/Width 100/Height 100/BitsPerComponent 1/ColorSpace/DeviceGray"
               b"/Filter/CCITTFaxDecode/DecodeParms<</K -1/Columns 200000>>/Length %d>>stream\n"
               b"%s\nendstream" % (len(data), data)]
    objects += [b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/Contents 3 0 R"
                b"/Resources<</XObject<</I 4 0 R>>>>>>"] * 20
    write_objects(path, objects)


def write_huge(path, space, side):
    """One page that draws one picture of `side` x `side` pixels, each row of its own colour, so
    that a row left out shows."""
    components = {"RGB": 3, "CMYK": 4}[space]
    squeezer = zlib.compressobj(1)
    data = b"".join(squeezer.compress(bytes([y & 255, y >> 8 & 255, 128, 0][:components]) * side)
                    for y in range(side)) + squeezer.flush()
    write_one_picture(path, side, space, "/FlateDecode", data)


def write_noise(path, side=12000, coding="flate"):
    """One page that draws one RGB picture of noise, which Flate hardly makes smaller: its stream
    is as large as its samples. RunLength codes it in runs of 128 bytes, and ASCIIHex doubles its
    Flate data."""
    noise = random.Random(7)
    if coding == "rle":
        rows = (noise.randbytes(3 * side) for _ in range(side))
        data = b"".join(b"".join(b"\x7f" + row[n:n + 128] for n in range(0, len(row), 128))
                        for row in rows) + b"\x80"
        write_one_picture(path, side, "RGB", "/RunLengthDecode", data)
        return
    if coding == "dct":
        write_noise_jpeg(path, side, noise)
        return
    if coding in ("raw", "ahx", "a85"):
        write_one_picture(path, side, "RGB", *plain_coded(
            b"".join(noise.randbytes(3 * side) for _ in range(side)), coding))
        return
    squeezer = zlib.compressobj(1)
    data = b"".join(squeezer.compress(noise.randbytes(3 * side)) for _ in range(side)) + squeezer.flush()
    if coding == "lzw":
        write_one_picture(path, side, "RGB", "[/LZWDecode/FlateDecode]", lzw_literals(data))
    elif coding == "hex":
        write_one_picture(path, side, "RGB", "[/ASCIIHexDecode/FlateDecode]",
                          binascii.hexlify(data) + b">")
    else:
        write_one_picture(path, side, "RGB", "/FlateDecode", data)


def plain_coded(samples, coding):
    """The filter and the data of samples unfiltered, as ASCIIHex text on one line, or as ASCII85
    text in lines of 80 characters. ASCII85 is coded in pieces of 4 MiB, whole groups of four bytes,
    so that the coder of the standard library never holds the whole picture as numbers."""
    if coding == "raw":
        return "", samples
    if coding == "ahx":
        return "/ASCIIHexDecode", binascii.hexlify(samples) + b">"
    piece = 4 << 20
    text = b"".join(base64.a85encode(samples[n:n + piece]) for n in range(0, len(samples), piece))
    return "/ASCII85Decode", b"\n".join(text[n:n + 80] for n in range(0, len(text), 80)) + b"~>"


def write_noise_jpx(path, kind, side=4000):
    """One page that draws one RGB picture of noise as a lossless JPEG 2000 code stream, a little
    larger than its samples: in one tile or in tiles of 512, and under ASCIIHex, which doubles it."""
    noise = random.Random(7)
    with open("noise-jpx.ppm", "wb") as samples:
        samples.write(b"P6\n%d %d\n255\n" % (side, side))
        for _ in range(side):
            samples.write(noise.randbytes(3 * side))
    tiles = [] if kind == "" else ["-t", "512,512"]
    subprocess.run(["opj_compress", "-i", "noise-jpx.ppm", "-o", "noise-jpx.j2k", *tiles],
                   check=True, stdout=subprocess.DEVNULL)
    data = pathlib.Path("noise-jpx.j2k").read_bytes()
    if kind == "-hex":
        write_one_picture(path, side, "RGB", "[/ASCIIHexDecode/JPXDecode]",
                          binascii.hexlify(data) + b">")
    else:
        write_one_picture(path, side, "RGB", "/JPXDecode", data)
    for made in ("noise-jpx.ppm", "noise-jpx.j2k"):
        os.remove(made)


def write_noise16(path, space="RGB", side=32768):
    """One page that draws one picture of noise at 16 bits a component, of 2^30 pixels, the most
    that the program takes: 6 GiB of samples in colour, 2 GiB in gray. Its Flate data (stored
    blocks, as noise leaves nothing to squeeze) goes to the file as it is made, and its length
    after it, so that it is never held whole."""
    components = {"RGB": 3, "Gray": 1}[space]
    noise = random.Random(16)
    squeezer = zlib.compressobj(0)
    with path.open("wb") as file:
        file.write(b"%PDF-1.4\n")
        offsets = []
        for body in write_one_picture_head(side, space, 16):
            offsets.append(file.tell())
            file.write(b"%d 0 obj\n%s\n" % (len(offsets), body))
        start = file.tell()
        for _ in range(side):
            file.write(squeezer.compress(noise.randbytes(2 * components * side)))
        file.write(squeezer.flush())
        length = file.tell() - start
        file.write(b"\nendstream\nendobj\n")
        offsets.append(file.tell())
        file.write(b"6 0 obj\n%d\nendobj\n" % length)
        table = file.tell()
        file.write(b"xref\n0 7\n0000000000 65535 f \n")
        file.writelines(b"%010d 00000 n \n" % offset for offset in offsets)
        file.write(b"trailer\n<</Root 1 0 R/Size 7>>\nstartxref\n%d\n%%%%EOF\n" % table)


def write_one_picture_head(side, space, bits):
    """The objects of write_one_picture up to the picture's data, whose length is object 6."""
    return [b"<</Type/Catalog/Pages 2 0 R>>\nendobj",
            b"<</Type/Pages/Count 1/Kids[3 0 R]>>\nendobj",
            b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/Contents 4 0 R"
            b"/Resources<</XObject<</I 5 0 R>>>>>>\nendobj",
            b"<</Length 29>>stream\nq 400 0 0 400 0 0 cm /I Do Q\nendstream\nendobj",
            b"<</Subtype/Image/Width %d/Height %d/BitsPerComponent %d/ColorSpace/Device%s"
            b"/Filter/FlateDecode/Length 6 0 R>>stream" % (side, side, bits, space.encode())]


def write_noise_jpeg(path, side, noise):
    """The noise as a JPEG file at the best quality, which is still most of its samples' size,
    inside Flate."""
    coder = subprocess.Popen(["cjpeg", "-quality", "100"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE)
    squeezer = zlib.compressobj(1)
    pieces = []

    def take():
        while piece := coder.stdout.read(1 << 20):
            pieces.append(squeezer.compress(piece))

    reader = threading.Thread(target=take)
    reader.start()
    coder.stdin.write(b"P6 %d %d 255\n" % (side, side))
    for _ in range(side):
        coder.stdin.write(noise.randbytes(3 * side))
    coder.stdin.close()
    reader.join()
    if coder.wait() != 0:
        raise SystemExit("cjpeg failed")
    pieces.append(squeezer.flush())
    write_one_picture(path, side, "RGB", "[/FlateDecode/DCTDecode]", b"".join(pieces))


# After a clear code, 247 literal codes keep LZW codes 9 bits wide; with the clear code they fill
# 31 groups of eight codes, 279 bytes.
LZW_LITERALS = 247


def lzw_literals(data):
    """LZW data that gives `data`: each byte its own 9-bit code, a clear code before every 247.
    The codes of eight slots fill nine bytes, so that each output byte is made from two columns of
    input bytes by table look-ups."""
    slots = b"".join(b"\0" + data[n:n + LZW_LITERALS] for n in range(0, len(data), LZW_LITERALS))
    whole = len(slots) // 8 * 8
    columns = [slots[j:whole:8] for j in range(8)]
    out = bytearray(whole // 8 * 9)
    for k in range(9):
        # Output byte k of a group holds the low bits of slot k - 1 and the high bits of slot k.
        left = columns[k - 1].translate(bytes((b << (8 - k)) & 255 for b in range(256))) \
            if k > 0 else None
        right = columns[k].translate(bytes(b >> (k + 1) for b in range(256))) if k < 8 else None
        if left is None or right is None:
            column = right if left is None else left
        else:
            column = (int.from_bytes(left, "big") | int.from_bytes(right, "big")).to_bytes(
                len(left), "big")
        out[k::9] = column
    # The clear code is a slot's value with its top bit set: slot 0 of every 31st group.
    out[0::9 * (LZW_LITERALS + 1) // 8] = out[0::9 * (LZW_LITERALS + 1) // 8].translate(
        bytes(b | 0x80 for b in range(256)))
    # The slots past the last whole group, then the end code, bit by bit.
    value, count = 0, 0
    for n, byte in enumerate(slots[whole:], start=whole):
        value, count = value << 9 | (256 if n % (LZW_LITERALS + 1) == 0 else byte), count + 9
    value, count = value << 9 | 257, count + 9
    padding = -count % 8
    out += (value << padding).to_bytes((count + padding) // 8, "big")
    return bytes(out)


def write_huge_dct(path, side=20000):
    """One page that draws one RGB JPEG picture of `side` x `side` pixels, each row of its own
    colour. The rows go to the coder as they are made, so that they are never held."""
    with open("huge.jpg", "wb") as output:
        coder = subprocess.Popen(["cjpeg", "-quality", "80"], stdin=subprocess.PIPE,
                                 stdout=output)
        coder.stdin.write(b"P6 %d %d 255\n" % (side, side))
        for y in range(side):
            coder.stdin.write(bytes([y & 255, y >> 8 & 255, 128]) * side)
        coder.stdin.close()
        if coder.wait() != 0:
            raise SystemExit("cjpeg failed")
    write_one_picture(path, side, "RGB", "/DCTDecode", pathlib.Path("huge.jpg").read_bytes())


def write_one_picture(path, side, space, coding, data):
    objects = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
               b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/Contents 4 0 R"
               b"/Resources<</XObject<</I 5 0 R>>>>>>",
               b"<</Length 29>>stream\nq 400 0 0 400 0 0 cm /I Do Q\nendstream",
               b"<</Subtype/Image/Width %d/Height %d/BitsPerComponent 8/ColorSpace/Device%s"
               b"%s/Length %d>>stream\n%s\nendstream"
               % (side, side, space.encode(), b"/Filter" + coding.encode() if coding else b"",
                  len(data), data)]
    write_objects(path, objects)


def write_six(path):
    """One page that draws six different 8000 x 8000 colour Flate pictures."""
    pictures = []
    for n in range(6):
        squeezer = zlib.compressobj(1)
        row = bytes([n * 40, 255 - n * 40, 128]) * 8000
        data = b"".join(squeezer.compress(row) for _ in range(8000)) + squeezer.flush()
        pictures.append((8000, "FlateDecode", data))
    write_six_pictures(path, pictures)


def write_poster(path):
    """One page of 1100 lines of 1000 words, each word shown by an operator of its own."""
    lines = [b"BT /F 1 Tf 1 0 0 1 10 %d Tm " % (line % 700 + 50) + b"(w) Tj " * 1000 + b"ET\n"
             for line in range(1100)]
    content = zlib.compress(b"".join(lines), 9)
    objects = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
               b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 600 800]/Contents 4 0 R"
               b"/Resources<</Font<</F 5 0 R>>>>>>",
               b"<</Filter/FlateDecode/Length %d>>stream\n%s\nendstream" % (len(content), content),
               b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"]
    write_objects(path, objects)


def write_deep(path, levels):
    """A page tree `levels` deep: each node holds a page and the node below, and only the root
    gives the pages their box, resources and font."""
    content = b"BT /F 12 Tf 20 20 Td (Deep) Tj ET"
    objects = [b"<</Type/Catalog/Pages 4 0 R>>", b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
               b"<</Length %d>>stream\n%s\nendstream" % (len(content), content)]
    for level in range(levels):
        node, page = 4 + 2 * level, 5 + 2 * level
        below = b" %d 0 R" % (node + 2) if level + 1 < levels else b""
        above = b"/Parent %d 0 R" % (node - 2) if level else b"/MediaBox[0 0 200 200]/Resources<</Font<</F 2 0 R>>>>"
        objects += [b"<</Type/Pages/Kids[%d 0 R%s]/Count %d%s>>" % (page, below, levels - level, above),
                    b"<</Type/Page/Parent %d 0 R/Contents 3 0 R>>" % node]
    write_objects(path, objects)


def write_objects(path, objects):
    with path.open("wb") as file:
        file.write(b"%PDF-1.4\n")
        table = [b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)]
        for number, body in enumerate(objects, 1):
            table.append(b"%010d 00000 n \n" % file.tell())
            file.write(b"%d 0 obj\n%s\nendobj\n" % (number, body))
        table.append(b"trailer\n<</Root 1 0 R/Size %d>>\nstartxref\n%d\n%%%%EOF\n"
                     % (len(objects) + 1, file.tell()))
        file.writelines(table)


def write_pages(list_path, count):
    """A folder of `count` files of one page each, a page of the book apiece, and the list of
    their names."""
    folder = pathlib.Path(list_path.stem)
    folder.mkdir(exist_ok=True)
    for number in range(count):
        write_book(folder / f"p{number}.pdf", 1)
    list_path.write_text("".join(f"{folder}\\p{number}.pdf\r\n" for number in range(count)))


def listed_inputs(list_path):
    return [line.replace("\\", "/") for line in pathlib.Path(list_path).read_text().split()]


def make_input(name):
    if os.path.exists(name):
        return
    if match := re.fullmatch(r"pages(\d+)\.txt", name):
        write_pages(pathlib.Path(name), int(match[1]))
    elif match := re.fullmatch(r"book(\d+)(-bookmarks)?\.pdf", name):
        write_book(pathlib.Path(name), int(match[1]), bool(match[2]))
    elif match := re.fullmatch(r"deep(\d+)\.pdf", name):
        write_deep(pathlib.Path(name), int(match[1]))
    elif match := re.fullmatch(r"noise(?:-(rle|hex|lzw|dct|raw|ahx|a85))?\.pdf", name):
        # In a process of its own: the memory that making it takes would be counted in the peak of
        # every program started after it.
        subprocess.run([sys.executable, "-c", "import pathlib, benchmark; benchmark.write_noise("
                        f"pathlib.Path('{name}'), coding='{match[1] or 'flate'}')"], check=True,
                       env={**os.environ, "PYTHONPATH": str(pathlib.Path(__file__).resolve().parent)})
    elif match := re.fullmatch(r"noise-jpx(-tiled|-hex)?\.pdf", name):
        subprocess.run([sys.executable, "-c", "import pathlib, benchmark; benchmark.write_noise_jpx("
                        f"pathlib.Path('{name}'), '{match[1] or ''}')"], check=True,
                       env={**os.environ, "PYTHONPATH": str(pathlib.Path(__file__).resolve().parent)})
    elif match := re.fullmatch(r"noise16(-gray)?\.pdf", name):
        write_noise16(pathlib.Path(name), "Gray" if match[1] else "RGB")
    elif name == "drawn.pdf":
        write_drawn(pathlib.Path(name))
    elif name == "large.pdf":
        write_large(pathlib.Path(name))
    elif name == "fax.pdf":
        write_fax(pathlib.Path(name))
    elif name == "six.pdf":
        write_six(pathlib.Path(name))
    elif name == "poster.pdf":
        write_poster(pathlib.Path(name))
    elif name == "huge-dct.pdf":
        write_huge_dct(pathlib.Path(name))
    elif match := re.fullmatch(r"huge-(rgb|cmyk)(\d*)\.pdf", name):
        space = match[1].upper()
        side = int(match[2]) if match[2] else 20000 if space == "RGB" else 23170
        write_huge(pathlib.Path(name), space, side)
    elif match := re.fullmatch(r"pictures(\d+)\.pdf", name):
        write_pictured(pathlib.Path(name), int(match[1]))
    elif match := re.fullmatch(r"picture(\d+)\.(png|tif|gif|jpg|bmp)", name):
        side, kind = int(match[1]), match[2]
        look = ["gradient:red-blue"] if kind == "gif" else ["xc:", "-seed", "1", "+noise", "Random"]
        subprocess.run(["convert", "-size", f"{side}x{side}", *look, "-depth", "8",
                        *(["-compress", "none"] if kind == "tif" else []), name], check=True)
    elif name.endswith(".pdf"):
        write_book(pathlib.Path(name), 2000 if name == "book.pdf" else 250)
    else:
        scans = [f"scan{n}.tif" for n in range(12)]  # all differ, as real scans do
        for seed, scan in enumerate(scans, 1):
            subprocess.run(["convert", "-seed", str(seed), "-size", "1700x2200", "plasma:",
                            "-depth", "8", "-compress", "lzw", scan], check=True)
        subprocess.run(["tiffcp", *scans, name], check=True)


def best_run(command, runs, writes=True, crowd=0):
    """The shortest wall time, and the most memory that one process of a run held (MiB). A run
    that fails or writes nothing ends the benchmark."""
    times = []
    peak = 0
    for _ in range(runs):
        shutil.rmtree("out", ignore_errors=True)
        os.mkdir("out")
        for number in range(crowd):
            pathlib.Path(f"out/other{number}.dat").touch()
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        times.append(time.perf_counter() - start)
        peak = max(peak, usage.ru_maxrss // 1024)
        if writes and process.returncode != 0:
            raise SystemExit(f"{command} failed with {process.returncode}")
        if writes and len(os.listdir("out")) <= crowd:
            raise SystemExit(f"nothing written by {command}")
    return min(times), peak


def table_row(job, runs):
    for name in job.inputs + ([job.listed] if job.listed else []):
        make_input(name)
    pathlib.Path("options.ini").write_text(job.options or "\n")
    command = ["wine", PROGRAM, job.tool, *[f"/i:{name}" for name in job.inputs],
               *([f"/il:{job.listed}"] if job.listed else []), f"/o:out\\{job.output}",
               "/s:options.ini"]
    if job.driver:
        command = ["wine", PROGRAM.parent / job.driver[0], *job.driver[1:]]
    ours, peak = best_run(command, runs, writes=not job.refused, crowd=job.crowd)
    inputs = job.inputs + (listed_inputs(job.listed) if job.listed else [])
    fields = {"inputs": " ".join(inputs), "output": f"out/{job.output}"}
    peers = {name: best_run(command.format(**fields).split(), runs, crowd=job.crowd)[0]
             for name, command in job.peers.items()}
    others = ", ".join(f"{name} {seconds:.2f} s" for name, seconds in peers.items())
    against = f"{ours / min(peers.values()):.2f}" if peers else ""
    return f"| {job.description} | {ours:.2f} s, {peak} MiB | {others} | {against} |"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3, help="the best of so many counts")
    parser.add_argument("jobs", nargs="*", metavar="JOB", help=", ".join(JOBS))
    arguments = parser.parse_args()
    if unknown := set(arguments.jobs) - set(JOBS):
        parser.error(f"no such job: {', '.join(sorted(unknown))}")

    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)
        start_up = best_run(["wine", PROGRAM, "NoSuchTool"], arguments.runs, writes=False)[0]
        print("| Job | PDFKorrin3 (time, peak memory) | Others | Against the fastest |\n"
              "|---|---|---|---|")
        for name in arguments.jobs or JOBS:
            print(table_row(JOBS[name], arguments.runs), flush=True)
        print(f"\nEach of our times includes {start_up:.2f} s of start-up under Wine."
              f" Load average: {os.getloadavg()[0]:.0f} on {os.cpu_count()} cores.")


if __name__ == "__main__":
    main()
