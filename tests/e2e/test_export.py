"""The tools that take text and pictures out of PDF files."""

import base64
import binascii
import pathlib
import random
import re
import subprocess
import sys
import zlib

import pytest

from desktop import BIN
from documents import korrin, shell, work_folder, write_pdf  # noqa: F401

PLAIN = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001 / WordSpaceMode=Single / "
CYRILLIC = "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding<</Differences[1/afii10021/afii10065]>>>>"
PICTURE = ("<</Subtype/Image/Width 2/Height 1/BitsPerComponent 8/ColorSpace/DeviceRGB"
           "/Filter/ASCIIHexDecode/Length 13>>stream\nff00000000ff>\nendstream")
RESOURCES = "/Resources<</Font<</F 3 0 R/C 10 0 R>>/XObject<</I 11 0 R>>>>"


def write_illustrated(name, pages=1):
    """A word in Cyrillic, and a picture of a red and a blue pixel that is drawn mirrored."""
    text = r"Top) Tj ET q -80 0 0 40 180 120 cm /I Do Q BT /C 20 Tf 100 60 Td (\1\2"
    write_pdf(name, [text] * pages, page=RESOURCES, objects=[CYRILLIC, PICTURE])


def words(file):
    return pathlib.Path(file).read_text(encoding="utf-8-sig").split()


def colours(picture):
    return shell(f"convert {picture} -sample 2x1! -depth 8 rgb:- | od -An -tx1").replace(" ", "").strip()


def first_picture(rtf):
    """The colours of the first picture of an RTF file."""
    text = pathlib.Path(rtf).read_text(encoding="ascii")
    picture = re.search(r"\\pict.*?\s([0-9a-fA-F\s]{40,})}", text, re.S)[1]
    pathlib.Path("picture").write_bytes(bytes.fromhex(picture))
    return colours("picture")


def test_plain_text_in_each_grouping():
    write_pdf("a.pdf", ["one", "two"])
    write_illustrated("b.pdf")
    korrin("TextFromPDF", "/i:a.pdf", "/i:b.pdf", "/o:all.txt", options=PLAIN + "Mode=AllToOne")
    assert words("all.txt") == ["one", "two", "Top", "Да"]
    korrin("TextFromPDF", "/i:a.pdf", r"/o:out\p<Auto Number>.txt", options=PLAIN + "Mode=OnePageToOne")
    assert [words(file) for file in sorted(pathlib.Path("out").iterdir())] == [["one"], ["two"]]


def test_rich_text_holds_the_words_and_the_picture():
    write_illustrated("a.pdf")
    korrin("TextFromPDF", "/i:a.pdf", "/o:a.rtf")
    text = pathlib.Path("a.rtf").read_text(encoding="ascii")
    assert text.startswith(r"{\rtf1") and text.count("{") == text.count("}")
    assert "Top" in text and re.search(r"\\u1044\D.*\\u1072\D", text)
    assert first_picture("a.rtf") == "0000ffff0000"


def test_a_scanned_page_brings_its_picture():
    shell("convert -size 1x1 xc:red xc:blue +append scan.png")
    korrin("ImagesToPDF", "/i:scan.png", "/o:scan.pdf")
    korrin("TextFromPDF", "/i:scan.pdf", "/o:scan.rtf")
    assert first_picture("scan.rtf") == "ff00000000ff"


def write_bomb(name, content):
    """A 1000 x 1000 gray picture, black on the left, whose Flate data goes on past 1 GiB."""
    squeezer = zlib.compressobj(9)
    data = squeezer.compress((b"\0" * 500 + b"\xff" * 500) * 1000)
    zeros = b"\0" * (1 << 24)
    data += b"".join(squeezer.compress(zeros) for _ in range(68)) + squeezer.flush()
    picture = (b"<</Subtype/Image/Width 1000/Height 1000/BitsPerComponent 8/ColorSpace/DeviceGray"
               b"/Filter/FlateDecode/Length %d>>stream\n" % len(data) + data + b"\nendstream")
    bodies = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
              b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/Contents 4 0 R/Resources<</XObject<</I 5 0 R>>>>>>",
              b"<</Length %d>>stream\n%s\nendstream" % (len(content), content.encode()), picture]
    raw = b"".join(b"%d 0 obj %s endobj\n" % (n, body) for n, body in enumerate(bodies, 1))
    pathlib.Path("raw.tmp").write_bytes(b"%PDF-1.4\n" + raw + b"trailer <</Root 1 0 R/Size 6>>\n")
    shell(f"qpdf --warning-exit-0 raw.tmp {name}")


def peak_mib(tool, *arguments, options=""):
    """Runs the command line, and gives the most memory that the program held at once."""
    probe = ("import resource, subprocess, sys;"
             " subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL);"
             " print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    pathlib.Path("options.ini").write_text(options.replace(" / ", "\n") + "\n")
    command = [sys.executable, "-c", probe, "wine", BIN / "PDFKorrin3.exe", tool, "/s:options.ini", *arguments]
    return int(subprocess.run(command, capture_output=True, text=True, check=True, timeout=300).stdout) // 1024


def test_a_picture_decodes_no_further_than_its_size_and_once_for_its_drawings():
    write_bomb("a.pdf", "q 100 0 0 100 0 0 cm /I Do Q q -100 0 0 100 300 0 cm /I Do Q q 100 0 0 100 300 200 cm /I Do Q")
    # The data inflates to more than 1 GiB, of which the picture takes 1 MB.
    assert peak_mib("ImagesFromPDF", "/i:a.pdf", r"/o:peak\i<Auto Number>.bmp") < 400
    assert peak_mib("TextFromPDF", "/i:a.pdf", "/o:a.rtf") < 400
    assert first_picture("a.rtf") == "000000ffffff"
    for as_on_pages, mirrored in [("No", "000000ffffff"), ("Yes", "ffffff000000")]:
        errors = korrin("ImagesFromPDF", "/i:a.pdf", rf"/o:{as_on_pages}\i<Auto Number>.bmp",
                        options=f"[Extraction.Images] / AsOnPages={as_on_pages}")
        assert errors == ""
        files = sorted(pathlib.Path(as_on_pages).iterdir())
        assert [colours(file) for file in files] == ["000000ffffff", mirrored, "000000ffffff"]


def test_the_pictures_of_a_page_are_held_only_until_each_is_written():
    """Six different 4000 x 4000 colour pictures, of 46 MiB each, on one page."""
    data = zlib.compress(bytes(4000 * 4000 * 3), 9)
    picture = (b"<</Subtype/Image/Width 4000/Height 4000/BitsPerComponent 8/ColorSpace/DeviceRGB"
               b"/Filter/FlateDecode/Length %d>>stream\n" % len(data) + data + b"\nendstream")
    content = " ".join(f"q 80 0 0 80 {80 * n} 0 cm /I{n} Do Q" for n in range(6)).encode()
    names = b"".join(b"/I%d %d 0 R" % (n, 5 + n) for n in range(6))
    bodies = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
              b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/Contents 4 0 R/Resources<</XObject<<%s>>>>>>" % names,
              b"<</Length %d>>stream\n%s\nendstream" % (len(content), content)] + [picture] * 6
    raw = b"".join(b"%d 0 obj %s endobj\n" % (n, body) for n, body in enumerate(bodies, 1))
    pathlib.Path("raw.tmp").write_bytes(b"%PDF-1.4\n" + raw + b"trailer <</Root 1 0 R/Size 11>>\n")
    shell("qpdf --warning-exit-0 raw.tmp a.pdf")
    # Each file is written, or each picture encoded for rich text, before the next is decoded: the
    # samples, the picture and what writes it take less than four pictures' worth, where all six
    # used to be held. So too for the pages of one TIFF file, and of one for each page.
    assert peak_mib("ImagesFromPDF", "/i:a.pdf", r"/o:out\i<Auto Number>.bmp") < 40 + 4 * 46
    assert len(list(pathlib.Path("out").iterdir())) == 6
    for mode in ("AllToOne", "OnePageToOne"):
        assert peak_mib("ImagesFromPDF", "/i:a.pdf", f"/o:{mode}.tif",
                        options=f"[Extraction.Images] / Mode={mode}") < 40 + 4 * 46
        assert shell(f"tiffinfo {mode}.tif | grep -c 'Image Width: 4000'") == "6\n"
    assert peak_mib("TextFromPDF", "/i:a.pdf", "/o:a.rtf") < 40 + 4 * 46
    assert first_picture("a.rtf") == "000000000000"


def test_pictures_as_stored_as_drawn_and_in_one_file():
    write_illustrated("a.pdf", pages=2)
    korrin("ImagesFromPDF", "/i:a.pdf", r"/o:out\i<Auto Number>.bmp")
    assert [colours(file) for file in pathlib.Path("out").iterdir()] == ["ff00000000ff"] * 2
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:all.tif", options="[Extraction.Images] / Mode=AllToOne / AsOnPages=Yes")
    assert [colours(f"all.tif[{n}]") for n in range(2)] == ["0000ffff0000"] * 2

    write_pdf("none.pdf", ["words"])
    korrin("ImagesFromPDF", "/i:none.pdf", "/o:none.bmp", status=1)
    assert not pathlib.Path("none.bmp").exists()


def run_length(data):
    """Literal runs of 128 bytes, as noise is best coded, and the end of data."""
    return b"".join(b"\x7f" + data[n:n + 128] for n in range(0, len(data), 128)) + b"\x80"


AES = "--allow-weak-crypto --encrypt '' owner 128 --use-aes=y --"
RC4 = "--allow-weak-crypto --encrypt '' owner 128 --use-aes=n --"


def picture_pdf(name, entries, data, encryption="", shown=(600, 400)):
    """A page of the size `shown` in points that one picture fills, with its stream's entries and
    data, kept as they are."""
    picture = b"<<%s/Length %d>>stream\n" % (entries, len(data)) + data + b"\nendstream"
    content = b"q %d 0 0 %d 0 0 cm /I Do Q" % shown
    bodies = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
              b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 %d %d]/Contents 4 0 R/Resources<</XObject<</I 5 0 R>>>>>>" % shown,
              b"<</Length %d>>stream\n%s\nendstream" % (len(content), content), picture]
    raw = b"".join(b"%d 0 obj %s endobj\n" % (n, body) for n, body in enumerate(bodies, 1))
    pathlib.Path("raw.tmp").write_bytes(b"%PDF-1.5\n" + raw + b"trailer <</Root 1 0 R/Size 6>>\n")
    shell(f"qpdf --warning-exit-0 --decode-level=none --compress-streams=n {encryption} raw.tmp {name}")


@pytest.mark.parametrize("kind,encryption", [("FlateDecode", ""), ("FlateDecode", AES), ("FlateDecode", RC4),
                                               ("RunLengthDecode", ""), ("RunLengthDecode", AES),
                                               ("", ""), ("", AES), ("ASCIIHexDecode", ""),
                                               ("ASCII85Decode", RC4)])
def test_a_picture_of_noise_is_read_from_its_file_as_it_is_decoded(kind, encryption):
    """4000 x 4000 colour samples of noise, whose stream of 46 MiB or more is as large as they are:
    in Flate, in RunLength runs, as they stand, or as ASCIIHex or ASCII85 text."""
    noise = random.Random(5)
    samples = noise.randbytes(12000 * 4000)
    if kind == "FlateDecode":
        squeezer = zlib.compressobj(1)
        data = b"".join(squeezer.compress(samples[n:n + 12000]) for n in range(0, len(samples), 12000))
        data += squeezer.flush()
    elif kind == "RunLengthDecode":
        data = run_length(samples)
    elif kind == "ASCIIHexDecode":
        data = binascii.hexlify(samples) + b">"
    elif kind == "ASCII85Decode":
        data = base64.a85encode(samples, wrapcol=80) + b"~>"
    else:
        data = samples
    del samples
    entries = b"/Subtype/Image/Width 4000/Height 4000/BitsPerComponent 8/ColorSpace/DeviceRGB"
    picture_pdf("a.pdf", entries + (b"/Filter/" + kind.encode() if kind else b""), data, encryption,
                shown=(400, 400))
    kept = re.search(r"/Filter */(\w+)", shell("qpdf --show-object=5 a.pdf"))
    assert (kept[1] if kept else "") == kind
    del data
    # Neither the samples nor their data are held: the stream of 46 MiB is read a piece at a time.
    assert peak_mib("ImagesFromPDF", "/i:a.pdf", "/o:a.bmp") < 40 + 20
    assert peak_mib("ImagesFromPDF", "/i:a.pdf", "/o:a.tif", options="[Extraction.Images] / Mode=AllToOne") < 40 + 20
    # Nor is the picture's file for rich text (10 MB), nor its digits (20 MB): it waits in a
    # temporary file, and is copied to the output a piece at a time.
    assert peak_mib("TextFromPDF", "/i:a.pdf", "/o:a.rtf") < 40 + 25
    first_picture("a.rtf")
    assert shell("identify -format %wx%h picture") == "4000x4000"
    shell("pdfimages -png a.pdf ref")
    assert shell("convert ref-000.png rgb:- | md5sum") == shell("convert a.bmp rgb:- | md5sum")
    assert shell("tiff2pdf -o t.pdf a.tif && pdfimages -png t.pdf tif && convert tif-000.png rgb:- | md5sum") == \
        shell("convert a.bmp rgb:- | md5sum")


def noise_jpx(options):
    """A lossless JPEG 2000 file of 600 x 400 colour samples of noise, which it hardly makes smaller."""
    pathlib.Path("noise.ppm").write_bytes(b"P6\n600 400\n255\n" + random.Random(7).randbytes(600 * 400 * 3))
    shell(f"opj_compress -i noise.ppm {options} >/dev/null")


# How the data is coded, stored and protected: its file for opj_compress, what comes before its
# filter, and how qpdf protects it.
JPX_CASES = {
    "plain": ("-o a.j2k", "", ""),
    "tiled": ("-o a.j2k -t 128,128", "", ""),
    "boxes": ("-o a.jp2", "", ""),
    "RC4": ("-o a.j2k -t 128,128", "", RC4),
    "AES": ("-o a.jp2", "", AES),
    "ASCIIHex": ("-o a.j2k -t 128,128", "ASCIIHex", ""),
    "Flate and AES": ("-o a.j2k", "Flate", AES),
    "cut": ("-o a.j2k -t 128,128", "", ""),
}


@pytest.mark.parametrize("case", JPX_CASES)
def test_a_jpeg_2000_picture_read_from_its_file_gives_the_pixels_of_its_data(case):
    options, front, encryption = JPX_CASES[case]
    noise_jpx(options)
    whole = pathlib.Path(options.split()[1]).read_bytes()
    data = whole[:len(whole) * 2 // 3] if case == "cut" else whole
    filters = b"/JPXDecode"
    if front == "ASCIIHex":
        data, filters = data.hex().encode() + b">", b"[/ASCIIHexDecode/JPXDecode]"
    elif front == "Flate":
        data, filters = zlib.compress(data), b"[/FlateDecode/JPXDecode]"
    picture_pdf("a.pdf", b"/Subtype/Image/Width 600/Height 400/Filter" + filters, data, encryption)
    message = korrin("ImagesFromPDF", "/i:a.pdf", "/o:a.bmp")
    damaged = "its data is damaged or ends early, and what is missing is left blank"
    assert (damaged in message) == (case == "cut"), message
    # Cut data holds its first two rows of tiles whole, as the whole data gives them.
    rows = "600x256+0+0" if case == "cut" else "600x400+0+0"
    picture_pdf("whole.pdf", b"/Subtype/Image/Width 600/Height 400/Filter/JPXDecode", whole)
    shell("pdfimages -png whole.pdf ref")
    assert shell(f"convert ref-000.png -crop {rows} rgb:- | md5sum") == \
        shell(f"convert a.bmp -crop {rows} rgb:- | md5sum")
