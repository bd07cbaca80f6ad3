"""Pictures that other readers show are taken out of PDF files as the page shows them: JPEG 2000
indexes of few bits, colour keys of every kind, JPEG frames of another size than the picture's and
damaged fax data, each damage named with its page."""

import pathlib
import subprocess
import zlib

import pytest
from PIL import Image

from documents import korrin, shell, work_folder  # noqa: F401
from test_picture_messages import DAMAGED, failure, lines, pictures_pdf
from test_pictures_as_shown import picture_pdf, rendered, rgb, rtf_picture


def rgba(file, width, height):
    """The colours and alpha of a picture file, a quadruple a pixel, row by row from the top."""
    data = subprocess.run(["convert", file, "-alpha", "on", "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    assert len(data) == width * height * 4, file
    return [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]


def outputs(pdf, name, rtf=True):
    """BMP, TIFF and (with `rtf`) the picture of the RTF export of the picture of `pdf`."""
    korrin("ImagesFromPDF", f"/i:{pdf}", f"/o:{name}.bmp")
    korrin("ImagesFromPDF", f"/i:{pdf}", f"/o:{name}.tif", options="[Extraction.Images] / Mode=OnePageToOne")
    files = [f"{name}.bmp", f"{name}.tif"]
    if rtf:
        korrin("TextFromPDF", f"/i:{pdf}", f"/o:{name}.rtf")
        files.append(rtf_picture(f"{name}.rtf", f"{name}-rtf"))
    return files


PALETTE16 = bytes(sum(([17 * i, 255 - 13 * i, (90 * i) % 256] for i in range(16)), []))
SIDE = 16


def jpx_indexes(bits):
    """A JPEG 2000 code stream of 16 x 16 samples of `bits` bits, indexes into up to 16 colours,
    and the indexes it holds."""
    indexes = [(x + 3 * y) % min(1 << bits, 16) for y in range(SIDE) for x in range(SIDE)]
    pathlib.Path("i.raw").write_bytes(bytes(indexes))
    shell(f"opj_compress -i i.raw -o i.j2k -n 2 -F {SIDE},{SIDE},1,{bits},u >/dev/null")
    return pathlib.Path("i.j2k").read_bytes(), indexes


@pytest.mark.parametrize("bits", [2, 4, 8])
def test_jpeg_2000_indexes_of_few_bits_pick_their_palette_entries(bits):
    data, indexes = jpx_indexes(bits)
    colours = min(1 << bits, 16) - 1
    picture_pdf("a.pdf", b"/Subtype/Image/Width %d/Height %d/ColorSpace[/Indexed/DeviceRGB %d<%s>]"
                         b"/Filter/JPXDecode" % (SIDE, SIDE, colours, PALETTE16[:3 * (colours + 1)].hex().encode()),
                data)
    wanted = [tuple(PALETTE16[3 * i:3 * i + 3]) for i in indexes]
    shell("mutool extract -r a.pdf >/dev/null && convert image-0005.* theirs.ppm")
    assert rgb("theirs.ppm", SIDE, SIDE) == wanted
    for file in outputs("a.pdf", "a"):
        assert rgb(file, SIDE, SIDE) == wanted, file


IMAGE = b"/Subtype/Image/Width 4/Height 4"
# Each kind of picture with a colour key, its samples, and which of its 16 pixels the key hides.
KEYED = {
    "8-bit gray": (IMAGE + b"/BitsPerComponent 8/ColorSpace/DeviceGray/Mask[90 130]",
                   bytes([0, 40, 90, 128, 170, 200, 230, 255] * 2), [2, 3, 10, 11]),
    "1-bit gray": (IMAGE + b"/BitsPerComponent 1/ColorSpace/DeviceGray/Mask[1 1]",
                   bytes([0b01100000, 0b10010000] * 2), [1, 2, 4, 7, 9, 10, 12, 15]),
    "4-bit indexed": (IMAGE + b"/BitsPerComponent 4/ColorSpace[/Indexed/DeviceRGB 3<dc1414 1414dc 14a028 faf00a>]"
                              b"/Mask[2 2]", bytes([0x01, 0x23, 0x32, 0x10] * 2), [2, 5, 10, 13]),
    "16-bit gray": (IMAGE + b"/BitsPerComponent 16/ColorSpace/DeviceGray/Mask[1000 40000]",
                    b"".join(v.to_bytes(2, "big") for v in [0, 999, 1000, 20000, 40000, 40001, 65535, 5] * 2),
                    [2, 3, 4, 10, 11, 12]),
    "RGB": (IMAGE + b"/BitsPerComponent 8/ColorSpace/DeviceRGB/Mask[0 10 200 255 0 255]",
            bytes([5, 220, 9, 50, 220, 9] * 8)[:48], [0, 2, 4, 6, 8, 10, 12, 14]),
}


@pytest.mark.parametrize("kind", KEYED)
def test_a_colour_key_hides_its_pixels_whatever_the_kind_of_picture(kind):
    entries, data, hidden = KEYED[kind]
    picture_pdf("a.pdf", entries, data)
    picture_pdf("bare.pdf", entries.split(b"/Mask")[0], data)
    shown = rendered("bare.pdf", 4, 4)
    for file in outputs("a.pdf", "a", rtf=False):
        pixels = rgba(file, 4, 4)
        assert [i for i, pixel in enumerate(pixels) if pixel[3] == 0] == hidden, file
        assert all(pixel[3] == 255 for i, pixel in enumerate(pixels) if i not in hidden), file
        # 16-bit samples may round either way to 8 bits.
        assert all(abs(ours - theirs) <= 1 for i, (pixel, seen) in enumerate(zip(pixels, shown))
                   if i not in hidden for ours, theirs in zip(pixel, seen)), file


def jpeg(width, height, colour):
    shell(f"convert -size {width}x{height} gradient:white-black -colorspace {colour} -quality 95 f.jpg")
    return pathlib.Path("f.jpg").read_bytes()


@pytest.mark.parametrize("declared, frame, colour", [
    ((200, 100), (1, 1), "gray"),
    ((64, 60), (64, 40), "gray"),
    ((40, 30), (64, 40), "sRGB"),
    ((64, 40), (32, 40), "sRGB"),
])
@pytest.mark.parametrize("filters", [b"/DCTDecode", b"[/FlateDecode/DCTDecode]"])
def test_a_jpeg_frame_of_another_size_is_written_at_the_pictures_size(declared, frame, colour, filters):
    data = jpeg(*frame, colour)
    space = b"DeviceGray" if colour == "gray" else b"DeviceRGB"
    entries = b"/Subtype/Image/Width %d/Height %d/BitsPerComponent 8/ColorSpace/%s/Filter%s" % (
        *declared, space, filters)
    pictures_pdf("a.pdf", [(entries, zlib.compress(data) if b"Flate" in filters else data)])
    shell(f"convert f.jpg -depth 8 frame.ppm")
    frame_pixels = rgb("frame.ppm", *frame)
    for tool, output in [("ImagesFromPDF", "a.bmp"), ("TextFromPDF", "a.rtf")]:
        assert lines(korrin(tool, "/i:a.pdf", f"/o:{output}")) == [failure(1, DAMAGED, "Warning")]
    for file in ["a.bmp", rtf_picture("a.rtf", "a-rtf")]:
        pixels = rgb(file, *declared)
        for y in range(declared[1]):
            for x in range(declared[0]):
                inside = x < frame[0] and y < frame[1]
                wanted = frame_pixels[y * frame[0] + x] if inside else (255, 255, 255)
                assert pixels[y * declared[0] + x] == wanted, (file, x, y)


def fax(k):
    """A fax picture of 16 x 16 pixels of slanting stripes, coded with K of `k` (-1 or 0): the strip
    of a TIFF, whose rows are as wide as the picture (a fax file's are 1728 pixels wide)."""
    picture = Image.new("1", (16, 16))
    picture.putdata([0 if (x * 7 + y * 5) % 11 < 4 else 1 for y in range(16) for x in range(16)])
    # White is coded as white runs, as a PDF's fax data has it.
    picture.save("f.tif", compression="group4" if k < 0 else "group3", tiffinfo={262: 0})
    stored = Image.open("f.tif")
    start, length = stored.tag_v2[273][0], stored.tag_v2[279][0]
    return pathlib.Path("f.tif").read_bytes()[start:start + length]


def flipped(data, at):
    return data[:at] + bytes([data[at] ^ 0x5a]) + data[at + 1:]


FAX_IMAGE = b"/Subtype/Image/Width 16/Height 16/BitsPerComponent 1/ColorSpace/DeviceGray/Filter%s/DecodeParms%s"
# Each damage: the filters, their parameters, and the coded data.
FAX_DAMAGE = {
    "G4, a byte changed": (b"/CCITTFaxDecode", b"<</K -1/Columns 16>>", lambda: flipped(fax(-1), 3)),
    "G3, a byte changed": (b"/CCITTFaxDecode", b"<</K 0/Columns 16>>", lambda: flipped(fax(0), 6)),
    "junk": (b"/CCITTFaxDecode", b"<</K -1/Columns 16>>", lambda: bytes(range(7, 250, 3))),
    "Columns fewer than the data's": (b"/CCITTFaxDecode", b"<</K 0/Columns 8>>", lambda: fax(0)),
    "G4 behind Flate, a byte changed": (b"[/FlateDecode/CCITTFaxDecode]", b"[null<</K -1/Columns 16>>]",
                                        lambda: zlib.compress(flipped(fax(-1), 3))),
}


@pytest.mark.parametrize("damage", FAX_DAMAGE)
def test_damaged_fax_data_is_named_and_written_as_far_as_it_reads(damage):
    filters, params, data = FAX_DAMAGE[damage]
    pictures_pdf("a.pdf", [(FAX_IMAGE % (filters, params), data())])
    judged = subprocess.run(["pdftoppm", "-r", "9", "a.pdf", "page"], capture_output=True, text=True)
    assert "rror" in judged.stderr
    for tool, output in [("ImagesFromPDF", "i.bmp"), ("TextFromPDF", "o.rtf")]:
        assert lines(korrin(tool, "/i:a.pdf", f"/o:{output}")) == [failure(1, DAMAGED, "Warning")]
    assert shell("identify -format '%w %h' i.bmp") == "16 16"


def test_whole_fax_data_is_read_without_a_word():
    for k, params in [(-1, b"<</K -1/Columns 16>>"), (0, b"<</K 0/Columns 16>>")]:
        pictures_pdf("a.pdf", [(FAX_IMAGE % (b"/CCITTFaxDecode", params), fax(k))])
        # Each run writes a file of its own, which no name of an earlier run holds.
        assert lines(korrin("ImagesFromPDF", "/i:a.pdf", f"/o:i{k}.bmp")) == []
        judged = subprocess.run(["pdftoppm", "-r", "72", "a.pdf", "page"], capture_output=True, text=True)
        assert judged.returncode == 0 and not judged.stderr, judged.stderr
        got = Image.open(f"i{k}.bmp").convert("L")
        assert got.tobytes() == Image.open("f.tif").convert("L").tobytes(), k
