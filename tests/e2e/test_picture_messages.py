"""What ImagesFromPDF and the RTF export say of pictures that are too large, damaged or cannot be
decoded: the file and the page, and the cause."""

import base64
import pathlib
import subprocess
import zlib

import pytest

from documents import korrin, shell, work_folder  # noqa: F401
from test_unusual_files import raw_pdf, stream

GRAY = b"/Subtype/Image/Width 16/Height 16/BitsPerComponent 8/ColorSpace/DeviceGray"
GOOD = (GRAY + b"/Filter/ASCIIHexDecode", b"80" * 256 + b">")
TOO_LARGE = "Too much data was requested: a picture of 40000 x 40000 pixels is larger than the program handles"
DAMAGED = "Error retrieving image: its data is damaged or ends early, and what is missing is left blank"


def jpeg(side):
    shell(f"convert -seed 1 -size {side}x{side} plasma: -colorspace gray -quality 90 picture.jpg")
    return pathlib.Path("picture.jpg").read_bytes()


def claiming(data, side, marker=b"\xff\xc0"):
    """The JPEG data with a frame header that claims `side` x `side` pixels."""
    frame = data.index(marker)
    size = side.to_bytes(2, "big")
    return data[:frame + 5] + size + size + data[frame + 9:]


def jpx_claiming(side):
    """A JPEG 2000 code stream of one tile that claims `side` x `side` gray pixels."""
    shell("convert -size 64x64 xc:gray picture.pgm && opj_compress -i picture.pgm -o picture.j2k >/dev/null")
    data = bytearray(pathlib.Path("picture.j2k").read_bytes())
    for offset in (8, 12, 24, 28):  # after SOC, the SIZ marker, its length and Rsiz
        data[offset:offset + 4] = side.to_bytes(4, "big")
    return bytes(data)


def pictures_pdf(name, pages, form=None):
    """Each page draws its picture, given as entries and data. With `form`, page 1 draws it
    through a form instead."""
    objects, kids = [b"<</Type/Catalog/Pages 2 0 R>>", b""], []
    for number, (entries, data) in enumerate(pages):
        kids.append(len(objects) + 1)
        draw = b"q 80 0 0 80 100 100 cm /I Do Q"
        base = len(objects) + 1
        resources = b"<</XObject<</I %d 0 R>>>>" % (base + 2)
        if form and number == 0:
            objects += [b"<</Type/Page/Parent 2 0 R/Contents %d 0 R/Resources<</XObject<</F %d 0 R>>>>>>"
                        % (base + 1, base + 3),
                        stream(b"", b"/F Do"), stream(entries, data),
                        stream(b"/Subtype/Form/BBox[0 0 500 400]/Resources" + resources, draw)]
        else:
            objects += [b"<</Type/Page/Parent 2 0 R/Contents %d 0 R/Resources%s>>" % (base + 1, resources),
                        stream(b"", draw), stream(entries, data)]
    objects[1] = b"<</Type/Pages/Count %d/Kids[%s]/MediaBox[0 0 500 400]>>" % (
        len(pages), b" ".join(b"%d 0 R" % kid for kid in kids))
    raw_pdf(name, objects)


def lines(message):
    return [line.split("\\")[-1] for line in message.splitlines()]


def failure(page, text, severity="Error", facility="PDFqv Pro 35"):
    return f"a.pdf, page {page}: {severity}: [{facility}] {text}"


POTATO = "Unsupported filter: /Potato"
KEYED_COLOUR = (b"/Subtype/Image/Width 16/Height 16/BitsPerComponent 8/ColorSpace/DeviceRGB"
                b"/Mask[0 0 0 0 0 0]/Filter/FlateDecode")
PAST_4_GIB = ("Too much data was requested: 32768 x 32768 pixels of 32 bits make a file of 4294967418"
              " bytes, more than the 4 GiB that a BMP file holds")
BITS_7 = GRAY.replace(b"BitsPerComponent 8", b"BitsPerComponent 7")
FAX = b"/Subtype/Image/Width 16/Height 16/BitsPerComponent 1/ColorSpace/DeviceGray/Filter/CCITTFaxDecode"


def columns(count):
    return (f"Wrong decoding parameters of a filter: /CCITTFaxDecode declares rows of {count} pixels (Columns),"
            " but a row has 1 to 16777216")


def jbig2_page(width, height):
    """Embedded JBIG2 data: a page information segment and the end of the page."""
    info = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes(8) + b"\0\0\0"
    return (b"\0\0\0\0\x30\0\x01" + len(info).to_bytes(4, "big") + info
            + b"\0\0\0\x01\x31\0\x01\0\0\0\0")


# Each case: the pages' pictures, whether page 1 draws its picture in a form, the lines said, the
# exit code, and the files written.
CASES = [
    pytest.param([GOOD, (GRAY + b"/Filter/Potato", b"potato")], False,
                 [failure(2, POTATO, facility="PDF Trellan 35")], 1, ["i01.bmp"], id="unknown-filter-page-2"),
    pytest.param([(GRAY + b"/Filter/Potato", b"potato"), GOOD], True,
                 [failure(1, POTATO, facility="PDF Trellan 35")], 1, ["i01.bmp"], id="unknown-filter-in-form"),
    pytest.param([GOOD, (GRAY.replace(b"16/Height 16", b"40000/Height 40000"), b"\0" * 64)], False,
                 [failure(2, TOO_LARGE)], 1, ["i01.bmp"], id="over-the-pixel-limit"),
    pytest.param([(GRAY.replace(b"16/Height 16", b"100/Height 100") + b"/Filter/DCTDecode",
                   "claimed-jpeg"), GOOD], False,
                 [failure(1, "Too much data was requested: its data declares 60000 x 60000 pixels,"
                             " more than the program handles")], 1, ["i01.bmp"], id="jpeg-claims-more"),
    # Within the pixel limit, but a progressive colour picture's coefficients take 2.4 GB.
    pytest.param([(GRAY.replace(b"16/Height 16", b"100/Height 100") + b"/Filter/DCTDecode",
                   "progressive-jpeg"), GOOD], False,
                 [failure(1, "Too much data was requested: its data declares 20000 x 20000 pixels in"
                             " several scans, whose decoding would hold more than the 1 GiB that the"
                             " program gives a picture's coefficients")], 1, ["i01.bmp"],
                 id="progressive-jpeg-coefficients"),
    pytest.param([GOOD, (GRAY.replace(b"16/Height 16", b"100/Height 100") + b"/Filter/JPXDecode",
                         "claimed-jpx")], False,
                 [failure(2, "Too much data was requested: its data declares 30000 x 30000 pixels,"
                             " whose decoding would hold more than the 1 GiB that the program gives a"
                             " decoder besides the picture")], 1, ["i01.bmp"], id="jpx-claims-more"),
    pytest.param([GOOD, (GRAY.replace(b"16/Height 16", b"100/Height 100") + b"/Filter/JBIG2Decode",
                         jbig2_page(100000, 100000))], False,
                 [failure(2, "Too much data was requested: its data declares 100000 x 100000 pixels,"
                             " more than the program handles")], 1, ["i01.bmp"], id="jbig2-claims-more"),
    # Its few bytes of data would be damage, and leave the file: neither is said or made.
    pytest.param([(KEYED_COLOUR.replace(b"16/Height 16", b"32768/Height 32768"), zlib.compress(bytes(30)))],
                 False, [failure(1, PAST_4_GIB, facility="FormatBmp")], 1, [], id="bmp-past-4-gib"),
    pytest.param([(BITS_7, bytes(256)), GOOD], False,
                 [failure(1, "Unsupported value: the picture declares 7 bits a sample (BitsPerComponent),"
                             " but samples have 1, 2, 4, 8 or 16 bits", facility="PDF Trellan 35")],
                 1, ["i01.bmp"], id="seven-bits"),
    pytest.param([GOOD, (GRAY.replace(b"BitsPerComponent 8", b"BitsPerComponent 12"), bytes(384))], False,
                 [failure(2, "Unsupported value: the picture declares 12 bits a sample (BitsPerComponent),"
                             " but samples have 1, 2, 4, 8 or 16 bits", facility="PDF Trellan 35")],
                 1, ["i01.bmp"], id="twelve-bits"),
    pytest.param([(FAX + b"/DecodeParms<</Columns 2147483647>>", bytes(8)), GOOD], False,
                 [failure(1, columns(2147483647), facility="PDF Trellan 35")], 1, ["i01.bmp"],
                 id="fax-columns-too-many"),
    pytest.param([GOOD, (FAX + b"/DecodeParms<</Columns -5>>", bytes(8))], False,
                 [failure(2, columns(-5), facility="PDF Trellan 35")], 1, ["i01.bmp"],
                 id="fax-columns-negative"),
    pytest.param([GOOD, (GRAY + b"/Filter/FlateDecode", zlib.compress(bytes(range(256)))[:60])], False,
                 [failure(2, DAMAGED, "Warning")], 0, ["i01.bmp", "i02.bmp"], id="flate-cut"),
    pytest.param([(GRAY, bytes(100))], False, [failure(1, DAMAGED, "Warning")], 0, ["i01.bmp"],
                 id="samples-missing"),
    pytest.param([(GRAY.replace(b"/DeviceGray", b"[/Indexed/DeviceRGB 255<ff0000 00ff00>]"), bytes(range(256)))],
                 False, [failure(1, DAMAGED, "Warning")], 0, ["i01.bmp"], id="palette-short"),
    pytest.param([(GRAY.replace(b"16/Height 16", b"128/Height 128") + b"/Filter/DCTDecode", "cut-jpeg")],
                 False, [failure(1, DAMAGED, "Warning")], 0, ["i01.bmp"], id="jpeg-cut"),
    pytest.param([(GRAY.replace(b"8/Color", b"1/Color") + b"/Filter/CCITTFaxDecode"
                   b"/DecodeParms<</K -1/Columns 16/Rows 16>>", "cut-fax")],
                 False, [failure(1, DAMAGED, "Warning")], 0, ["i01.bmp"], id="fax-cut"),
]


def make_data(data):
    if data == "claimed-jpeg":
        return claiming(jpeg(100), 60000)
    if data == "progressive-jpeg":
        shell("convert -seed 1 -size 64x64 plasma: -interlace JPEG -quality 90 picture.jpg")
        return claiming(pathlib.Path("picture.jpg").read_bytes(), 20000, b"\xff\xc2")
    if data == "claimed-jpx":
        return jpx_claiming(30000)
    if data == "cut-fax":
        shell("convert -seed 1 -size 16x16 plasma: -monochrome group4:picture.g4")
        whole = pathlib.Path("picture.g4").read_bytes()
        return whole[:len(whole) // 2]
    if data == "cut-jpeg":
        whole = jpeg(128)
        return whole[:len(whole) // 2]
    return data


@pytest.mark.parametrize("pages, in_form, said, status, files", CASES)
def test_each_picture_that_fails_or_is_damaged_is_named_with_its_page(pages, in_form, said, status, files):
    pictures_pdf("a.pdf", [(entries, make_data(data)) for entries, data in pages], form=in_form)
    message = korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp", status=status)
    assert lines(message) == said
    assert sorted(path.name for path in pathlib.Path().glob("i*.bmp")) == files


def lzw_codes(samples):
    """A clear code and the samples as codes of 9 bits, with no end code after them."""
    bits = "".join(f"{code:09b}" for code in [256, *samples])
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def flate_cut(samples):
    coder = zlib.compressobj()
    return coder.compress(samples) + coder.flush(zlib.Z_SYNC_FLUSH)


# Data for the first ten samples of 256, and then nothing: not even a row's worth.
SHORT = bytes(range(10))
CUT_BY_FILTER = {
    "none": (b"", SHORT),
    "Flate": (b"/FlateDecode", flate_cut(SHORT)),
    "LZW": (b"/LZWDecode", lzw_codes(SHORT)),
    "RunLength": (b"/RunLengthDecode", b"\x7f" + SHORT),  # inside a run that promises 128
    "ASCIIHex": (b"/ASCIIHexDecode", SHORT.hex().encode()),
    "ASCII85": (b"/ASCII85Decode", base64.a85encode(SHORT)),
    "ASCIIHex and Flate": (b"[/ASCIIHexDecode/FlateDecode]", flate_cut(SHORT).hex().encode()),
    # A predicted row cut short is decoded as far as it goes; the picture, which knows its rows,
    # names what it lacks. Of data that holds more than the picture needs it says nothing.
    "Flate, PNG-predicted": (b"/FlateDecode/DecodeParms<</Predictor 15/Columns 16>>", flate_cut(b"\0" + SHORT)),
}


@pytest.mark.parametrize("filters", CUT_BY_FILTER)
def test_a_picture_whose_data_ends_early_is_written_as_far_as_it_was_read_whatever_its_filter(filters):
    names, data = CUT_BY_FILTER[filters]
    pictures_pdf("a.pdf", [(GRAY + (b"/Filter" + names if names else b""), data)])
    message = korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp")
    assert lines(message) == [failure(1, DAMAGED, "Warning")]
    pixels = subprocess.run(["convert", "i01.bmp", "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
    assert pixels == SHORT + b"\xff" * (256 - len(SHORT))


SMALL = b"/Subtype/Image/Width 8/Height 8/BitsPerComponent 8/ColorSpace/DeviceGray"
EVERY = bytes(range(0, 256, 4))
# Data that gives every sample but lacks its end (an LZW end code, Flate's final block), also where
# that filter comes before another.
WHOLE_WITHOUT_END = {
    "LZW": (b"/LZWDecode", lzw_codes(EVERY)),
    "Flate": (b"/FlateDecode", flate_cut(EVERY)),
    "LZW and ASCIIHex": (b"[/LZWDecode/ASCIIHexDecode]", lzw_codes(EVERY.hex().encode() + b">")),
    "Flate and ASCIIHex": (b"[/FlateDecode/ASCIIHexDecode]", flate_cut(EVERY.hex().encode() + b">")),
    "Flate and LZW": (b"[/FlateDecode/LZWDecode]", flate_cut(lzw_codes(EVERY))),
}


@pytest.mark.parametrize("filters", WHOLE_WITHOUT_END)
def test_a_picture_whose_data_gives_every_sample_is_whole_without_its_end(filters):
    names, data = WHOLE_WITHOUT_END[filters]
    pictures_pdf("a.pdf", [(SMALL + b"/Filter" + names, data)])
    assert lines(korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp")) == []
    pixels = subprocess.run(["convert", "i01.bmp", "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
    assert pixels == EVERY


@pytest.mark.parametrize("names", [b"", b"/FlateDecode", b"/LZWDecode", b"/RunLengthDecode", b"/DCTDecode",
                                   b"/CCITTFaxDecode", b"[/ASCIIHexDecode/FlateDecode]"])
@pytest.mark.parametrize("tool", ["ImagesFromPDF", "TextFromPDF"])
def test_a_picture_with_no_data_is_written_blank_as_one_cut_short_is(names, tool):
    first_written_blank(tool, [(GRAY + (b"/Filter" + names if names else b""), b"")])


def first_written_blank(tool, pictures):
    """Runs the tool on a page of the pictures: the first is named as damaged, and written blank."""
    pictures_pdf("a.pdf", pictures)
    output = "i<Auto Number>.bmp" if tool == "ImagesFromPDF" else "o.rtf"
    assert lines(korrin(tool, "/i:a.pdf", f"/o:{output}")) == [failure(1, DAMAGED, "Warning")]
    if tool == "ImagesFromPDF":
        pixels = subprocess.run(["convert", "i01.bmp", "-depth", "8", "gray:-"], capture_output=True,
                                check=True).stdout
        assert pixels == b"\xff" * 256


JUNK = bytes((i * 73 + 11) % 256 for i in range(300))
# Data that not a first row can be decoded from, behind each filter.
UNREADABLE = {
    "JPEG without its start": (b"/DCTDecode", lambda: jpeg(16)[2:]),
    "junk as JPEG": (b"/DCTDecode", lambda: JUNK),
    "junk behind Flate as JPEG": (b"[/FlateDecode/DCTDecode]", lambda: zlib.compress(JUNK)),
    "junk as JPEG 2000": (b"/JPXDecode", lambda: JUNK),
    "junk as JBIG2": (b"/JBIG2Decode", lambda: JUNK),
    "junk as Flate": (b"/FlateDecode", lambda: JUNK),
    "LZW of all ones": (b"/LZWDecode", lambda: b"\xff" * 300),
    "RunLength that ends at once": (b"/RunLengthDecode", lambda: b"\x80" + JUNK),
}


@pytest.mark.parametrize("data", UNREADABLE)
@pytest.mark.parametrize("tool", ["ImagesFromPDF", "TextFromPDF"])
def test_a_picture_unreadable_from_its_first_byte_is_written_blank_as_one_without_data_is(data, tool):
    names, make = UNREADABLE[data]
    first_written_blank(tool, [(GRAY + b"/Filter" + names, make()), GOOD])
    assert tool != "ImagesFromPDF" or pathlib.Path("i02.bmp").exists()


# Colour spaces that samples cannot be read in: the picture is as blank as one without data.
UNREADABLE_SPACES = {
    "an unknown name": b"/ColorSpace/Potato",
    "an unknown family": b"/ColorSpace[/Potato]",
    "a palette of an unknown base": b"/ColorSpace[/Indexed/Potato 1<0000>]",
    "a profile that is missing": b"/ColorSpace[/ICCBased 99 0 R]",
    "a pattern": b"/ColorSpace/Pattern",
    "none": b"",
}


@pytest.mark.parametrize("space", UNREADABLE_SPACES)
@pytest.mark.parametrize("tool", ["ImagesFromPDF", "TextFromPDF"])
def test_a_picture_in_a_colour_space_that_cannot_be_read_is_written_blank(space, tool):
    entries = GRAY.replace(b"/ColorSpace/DeviceGray", UNREADABLE_SPACES[space])
    first_written_blank(tool, [(entries, b"\0" * 256), GOOD])
    if tool == "ImagesFromPDF":
        assert pathlib.Path("i02.bmp").exists()
    else:
        assert pathlib.Path("o.rtf").read_text().count("\\pict") == 2


def jbig2_segment(number, kind, data, referred=()):
    """A segment of page 1; a symbol dictionary is kept for the region that refers to it."""
    data = bytes.fromhex(data)
    return (number.to_bytes(4, "big") + bytes([kind, len(referred) << 5 | (kind == 0)]) + bytes(referred)
            + b"\x01" + len(data).to_bytes(4, "big") + data)


# A page of 8 x 2 pixels, a dictionary of two symbols and a text region that places them twice.
JBIG2_TEXT = (jbig2_segment(0, 48, "00000008 00000002 0000000000000000 00 0000")
              + jbig2_segment(7, 0, "0001 00000001 00000002 67E0 B0 0840")
              + jbig2_segment(8, 6, "00000008 00000002 00000000 00000000 00 0011 0000 00000002"
                                    "01 00000000000000000000000000000000 00 400BA2", [7]))
JBIG2_PICTURE = b"/Subtype/Image/Width 8/Height 2/BitsPerComponent 1/ColorSpace/DeviceGray/Filter/JBIG2Decode"


@pytest.mark.parametrize("cut", [0, 3, 30, 60])
def test_jbig2_data_cut_in_a_dictionary_or_a_text_region_keeps_what_was_decoded(cut):
    pictures_pdf("a.pdf", [(JBIG2_PICTURE, JBIG2_TEXT[:len(JBIG2_TEXT) - cut])])
    shell("qpdf --check a.pdf && pdftoppm -r 9 a.pdf page")
    said = [failure(1, DAMAGED, "Warning")] if cut else []
    assert lines(korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp")) == said
    assert shell("identify -format '%w %h' i01.bmp") == "8 2"


INLINE = b"q 80 0 0 80 300 100 cm BI /W 2 /H 1 /CS /G /BPC 8 ID \x10\xf0 EI Q"


def inline_pdf(name, pages):
    """Each page draws a picture inline, and the picture object given, if any."""
    objects, kids = [b"<</Type/Catalog/Pages 2 0 R>>", b""], []
    for picture in pages:
        kids.append(len(objects) + 1)
        base = len(objects) + 1
        draw = INLINE + (b" q 80 0 0 80 100 100 cm /I Do Q" if picture else b"")
        resources = b"/Resources<</XObject<</I %d 0 R>>>>" % (base + 2) if picture else b""
        objects += [b"<</Type/Page/Parent 2 0 R/Contents %d 0 R%s>>" % (base + 1, resources), stream(b"", draw)]
        if picture:
            objects.append(stream(*picture))
    objects[1] = b"<</Type/Pages/Count %d/Kids[%s]/MediaBox[0 0 500 400]>>" % (
        len(pages), b" ".join(b"%d 0 R" % kid for kid in kids))
    raw_pdf(name, objects)


INLINE_ONLY = "Page holds only inline pictures, which are not extracted"


@pytest.mark.parametrize("pages, said, status, files", [
    ([None], [failure(1, INLINE_ONLY, "Warning"), "a.pdf: Warning: [Application] The document draws no pictures on the "
              "pages taken, so no picture file is made of it.", "ImagesFromPDF wrote nothing."], 1, []),
    ([GOOD, None], [failure(2, INLINE_ONLY, "Warning")], 0, ["i01.bmp"]),
    ([GOOD, GOOD], [], 0, ["i01.bmp", "i02.bmp"]),
])
def test_a_page_whose_pictures_are_all_inline_is_named(pages, said, status, files):
    inline_pdf("a.pdf", pages)
    shell("pdfimages -list a.pdf")
    assert lines(korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp", status=status)) == said
    assert sorted(path.name for path in pathlib.Path().glob("i*.bmp")) == files
    assert lines(korrin("TextFromPDF", "/i:a.pdf", "/o:o.rtf")) == [line for line in said if ", page " in line]


@pytest.mark.parametrize("pages, said, status", [
    ([GOOD, (GRAY.replace(b"16/Height 16", b"40000/Height 40000"), b"\0" * 64)], [failure(2, TOO_LARGE)], 1),
    ([(GRAY, bytes(100)), GOOD], [failure(1, DAMAGED, "Warning")], 0),
])
def test_the_rtf_export_names_the_page_of_a_picture_too_large_or_damaged(pages, said, status):
    pictures_pdf("a.pdf", pages)
    message = korrin("TextFromPDF", "/i:a.pdf", "/o:o.rtf", status=status)
    assert lines(message) == said
    assert pathlib.Path("o.rtf").exists()


def test_a_file_without_pictures_is_named():
    pictures_pdf("a.pdf", [])
    raw_pdf("b.pdf", [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox[0 0 9 9]>>",
                      b"<</Type/Page/Parent 2 0 R>>"])
    message = korrin("ImagesFromPDF", "/i:b.pdf", "/o:i.bmp", status=1)
    assert lines(message) == ["b.pdf: Warning: [Application] The document draws no pictures on the pages taken, so no "
                              "picture file is made of it.", "ImagesFromPDF wrote nothing."]


@pytest.mark.parametrize("sizes", [b"/Width 16.0/Height 16/BitsPerComponent 8.0", b"/Width 16/Height 16.0/BitsPerComponent 8"])
def test_a_picture_whose_sizes_are_written_as_reals_is_read_by_them(sizes):
    pictures_pdf("a.pdf", [(GOOD[0].replace(b"/Width 16/Height 16/BitsPerComponent 8", sizes), GOOD[1])])
    assert lines(korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp")) == []
    pixels = subprocess.run(["convert", "i01.bmp", "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
    assert pixels == b"\x80" * 256
