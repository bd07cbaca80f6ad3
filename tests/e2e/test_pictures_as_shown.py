"""Pictures taken out of PDF files keep the pixels that the page shows: every kind of samples into
BMP and TIFF files, and pictures turned or mirrored as the page draws them."""

import pathlib
import re

import pytest

from documents import korrin, shell, work_folder  # noqa: F401
from test_unusual_files import raw_pdf, stream


def picture_pdf(name, entries, data, rotate=0, matrix=None, smask=None):
    """One page that draws the picture over the whole page, ten points a sample, or by `matrix`
    over a page of 200 x 200 points."""
    width = int(entries.split(b"/Width ")[1].split(b"/")[0]) * 10
    height = int(entries.split(b"/Height ")[1].split(b"/")[0]) * 10
    box = (width, height) if matrix is None else (200, 200)
    draw = b"q %s cm /I Do Q" % (matrix or b"%d 0 0 %d 0 0" % (width, height))
    objects = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
               b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 %d %d]/Rotate %d/Contents 4 0 R"
               b"/Resources<</XObject<</I 5 0 R>>>>>>" % (*box, rotate),
               stream(b"", draw)]
    if smask:
        entries += b"/SMask 6 0 R"
    objects.append(stream(entries, data))
    if smask:
        objects.append(stream(b"/Subtype/Image/Width %d/Height %d/BitsPerComponent 8"
                              b"/ColorSpace/DeviceGray" % (width, height), smask))
    raw_pdf(name, objects)


def rgba(file, width, height):
    """The colours and opacity of a picture file, a quadruple a pixel, row by row from the top."""
    data = bytes.fromhex(shell(f"convert '{file}' -alpha on -depth 8 rgba:- | xxd -p").replace("\n", ""))
    assert len(data) == width * height * 4, file
    return [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]


def rgb(file, width, height):
    """The colours of a picture file, a triple a pixel, row by row from the top."""
    data = bytes.fromhex(shell(f"convert '{file}' -alpha off -depth 8 rgb:- | xxd -p").replace("\n", ""))
    assert len(data) == width * height * 3, file
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def centres(ppm, width, height, side):
    """The pixel in the middle of each square of `side` pixels."""
    page = rgb(ppm, width * side, height * side)
    return [page[(y * side + side // 2) * width * side + x * side + side // 2]
            for y in range(height) for x in range(width)]


def rendered(pdf, width, height, side=10):
    """The page as pdftoppm draws it at a pixel a point, the middle of each sample of `side`
    points: at one pixel a sample, the reader smooths a picture."""
    shell(f"pdftoppm -r 72 -singlefile {pdf} shown")
    return centres("shown.ppm", width, height, side)


def through_tiff2pdf(tiff, page, width, height):
    """A page of a TIFF file as tiff2pdf writes it and pdftoppm draws it, ten pixels a sample."""
    shell(f"tiffcp '{tiff},{page}' one.tif && tiff2pdf -o one.pdf one.tif")
    dpi = int(shell("tiffinfo one.tif").split("Resolution: ")[1].split(",")[0])
    shell(f"pdftoppm -r {dpi * 10} -singlefile one.pdf one")
    return centres("one.ppm", width, height, 10)


def samples(bits, values):
    """Packs sample values of `bits` bits, a row of four at a time, each row to a byte."""
    rows = b""
    for start in range(0, len(values), 4):
        number = 0
        for value in values[start:start + 4]:
            number = number << bits | value
        length = (4 * bits + 7) // 8
        rows += (number << (length * 8 - 4 * bits)).to_bytes(length, "big")
    return rows


PALETTE = bytes([220, 20, 20, 20, 20, 220, 20, 160, 40, 250, 240, 10])
INDEXES = [0, 1, 1, 0, 1, 0, 0, 1] + [0, 1, 2, 3, 3, 2, 1, 0]
GRAYS = [0, 40, 90, 128, 170, 200, 230, 255] * 2
COLOURS = bytes(sum(([g, 255 - g, g // 2] for g in GRAYS), []))


def indexed(bits, colours):
    base = PALETTE[:3 * colours].hex().encode()
    return (b"/Subtype/Image/Width 4/Height 4/BitsPerComponent %d/ColorSpace[/Indexed/DeviceRGB %d<%s>]"
            % (bits, colours - 1, base), samples(bits, [i % colours for i in INDEXES]))


IMAGE = b"/Subtype/Image/Width 4/Height 4"
KINDS = {
    "1-bit indexed, two colours": indexed(1, 2),
    "2-bit indexed": indexed(2, 4),
    "4-bit indexed": indexed(4, 4),
    "8-bit indexed": indexed(8, 4),
    "1-bit gray": (IMAGE + b"/BitsPerComponent 1/ColorSpace/DeviceGray", samples(1, INDEXES[:8] * 2)),
    "1-bit, black and white decoded inverted": (IMAGE + b"/BitsPerComponent 1/ColorSpace/DeviceGray/Decode[1 0]",
                                                samples(1, INDEXES[:8] * 2)),
    "8-bit gray": (IMAGE + b"/BitsPerComponent 8/ColorSpace/DeviceGray", bytes(GRAYS)),
    "16-bit gray": (IMAGE + b"/BitsPerComponent 16/ColorSpace/DeviceGray", b"".join(bytes([g, 7]) for g in GRAYS)),
    "RGB": (IMAGE + b"/BitsPerComponent 8/ColorSpace/DeviceRGB", COLOURS),
    "16-bit RGB": (IMAGE + b"/BitsPerComponent 16/ColorSpace/DeviceRGB", b"".join(bytes([c, 200]) for c in COLOURS)),
}


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("mode", ["AllToOne", "OnePageToOne"])
def test_each_kind_of_samples_keeps_its_colours_in_bmp_and_tiff(kind, mode):
    entries, data = KINDS[kind]
    picture_pdf("a.pdf", entries, data)
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:a.bmp")
    bmp = rgb("a.bmp", 4, 4)
    # 16-bit samples may round either way to 8 bits.
    shown = rendered("a.pdf", 4, 4)
    assert all(abs(ours - theirs) <= 1 for pixel in zip(bmp, shown) for ours, theirs in zip(*pixel))
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:a.tif", options=f"[Extraction.Images] / Mode={mode}")
    assert through_tiff2pdf("a.tif", 0, 4, 4) == bmp


def test_a_picture_with_a_soft_mask_keeps_its_colours_in_bmp_and_tiff():
    """The mask gives the opacity, which both files keep with the samples' colours."""
    picture_pdf("a.pdf", *KINDS["RGB"], smask=bytes(range(0, 256, 16)))
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:a.bmp")
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:a.tif", options="[Extraction.Images] / Mode=AllToOne")
    colours = [tuple(COLOURS[i:i + 3]) for i in range(0, len(COLOURS), 3)]
    assert rgb("a.bmp", 4, 4) == rgb("a.tif", 4, 4) == colours
    assert rgba("a.bmp", 4, 4) == rgba("a.tif", 4, 4)



def near(values):
    """16-bit samples that reduce to the 8-bit `values`, their low byte far from their high."""
    return b"".join((value * 257 + (120 if value < 128 else -120)).to_bytes(2, "big") for value in values)


INKS = bytes(sum(([g, 255 - g, g // 3, g // 5] for g in GRAYS), []))
# Pictures in each device space, with and without a Decode array that turns or narrows their
# range: the entries with their bits left open, and their 8-bit samples.
SIXTEEN = {
    "gray": (b"/ColorSpace/DeviceGray", bytes(GRAYS)),
    "gray decoded inverted": (b"/ColorSpace/DeviceGray/Decode[1 0]", bytes(GRAYS)),
    "RGB": (b"/ColorSpace/DeviceRGB", COLOURS),
    "RGB decoded into part of each range": (b"/ColorSpace/DeviceRGB/Decode[0.2 0.8 1 0 0 0.5]", COLOURS),
    "CMYK": (b"/ColorSpace/DeviceCMYK", INKS),
    "CMYK decoded inverted": (b"/ColorSpace/DeviceCMYK/Decode[1 0 1 0 1 0 1 0]", INKS),
}


def rtf_picture(rtf, name):
    """The first picture of an RTF file, written to a file of that name."""
    text = pathlib.Path(rtf).read_text(encoding="ascii")
    picture = re.search(r"\\pict.*?\s([0-9a-fA-F\s]{40,})}", text, re.S)[1]
    pathlib.Path(name).write_bytes(bytes.fromhex(picture))
    return name


def written(pdf, name):
    """The files that a picture makes: BMP, TIFF in both groupings, and the picture of RTF."""
    files = [f"{name}.bmp", f"{name}-all.tif", f"{name}-page.tif"]
    korrin("ImagesFromPDF", f"/i:{pdf}", f"/o:{files[0]}")
    korrin("ImagesFromPDF", f"/i:{pdf}", f"/o:{files[1]}", options="[Extraction.Images] / Mode=AllToOne")
    korrin("ImagesFromPDF", f"/i:{pdf}", f"/o:{files[2]}", options="[Extraction.Images] / Mode=OnePageToOne")
    korrin("TextFromPDF", f"/i:{pdf}", f"/o:{name}.rtf")
    return files + [rtf_picture(f"{name}.rtf", f"{name}-rtf")]


def stored_as(file):
    """How a file stores its pixels, as its format says."""
    return shell(f"identify -format '%m %[bit-depth] %[channels] %r' '{file}'")


@pytest.mark.parametrize("kind", SIXTEEN)
def test_16_bit_samples_are_their_8_bit_reduction_in_every_output(kind):
    space, levels = SIXTEEN[kind]
    picture_pdf("a.pdf", IMAGE + b"/BitsPerComponent 16" + space, near(levels))
    picture_pdf("twin.pdf", IMAGE + b"/BitsPerComponent 8" + space, levels)
    # pdfimages cuts 16-bit samples to 8 bits; the colours of CMYK are its own.
    shell("pdfimages a.pdf theirs")
    twins = written("twin.pdf", "twin")
    judged = rgb(twins[0] if b"CMYK" in space else shell("ls theirs-000.p?m").strip(), 4, 4)
    for ours, twin in zip(written("a.pdf", "a"), twins):
        assert all(abs(a - b) <= 1 for pixel in zip(rgb(ours, 4, 4), judged) for a, b in zip(*pixel)), ours
        assert stored_as(ours) == stored_as(twin), ours


# A picture of four samples, white, green, blue and red, drawn by each matrix over the whole page.
FOUR = (b"/Subtype/Image/Width 2/Height 2/BitsPerComponent 8/ColorSpace/DeviceRGB",
        bytes([255, 255, 255, 0, 200, 0, 0, 0, 255, 255, 0, 0]))
MATRICES = {"upright": b"200 0 0 200 0 0", "mirrored": b"-200 0 0 200 200 0",
            "flipped": b"200 0 0 -200 0 200", "turned half": b"-200 0 0 -200 200 200"}


@pytest.mark.parametrize("rotate", [0, 90, 180, 270])
@pytest.mark.parametrize("matrix", MATRICES)
def test_a_picture_as_on_its_page_is_what_the_page_shows(rotate, matrix):
    picture_pdf("a.pdf", *FOUR, rotate=rotate, matrix=MATRICES[matrix])
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:a.bmp", options="[Extraction.Images] / AsOnPages=Yes")
    assert rgb("a.bmp", 2, 2) == rendered("a.pdf", 2, 2, side=100)
