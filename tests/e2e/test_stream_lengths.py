"""Streams whose /Length is wrong: the data runs to the "endstream" that follows it, whatever the
stream holds, and what is written from it is sound."""

import base64
import json
import pathlib
import re
import zlib

import pytest
from PIL import Image

from documents import korrin, page_texts, shell, work_folder  # noqa: F401
from test_damaged_sources import Security
from test_unusual_files import NUMBER, book, raw_pdf

PLAIN = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001 / WordSpaceMode=Single / "
G = b"<</Type/Font/Subtype/Type1/BaseFont/Courier/ToUnicode 8 0 R>>"
PIXELS = bytes(range(0, 240, 20))  # 4 by 3, gray
TO_UNICODE = (b"% endstream endobj\n/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
              b"1 begincodespacerange <00> <FF> endcodespacerange\n"
              b"2 beginbfchar <01> <0041> <02> <0042> endbfchar\nendcmap end end")

LIES = {
    "9 short": lambda length: b"%d" % (length - 9),
    "half": lambda length: b"%d" % (length // 2),
    "9 long": lambda length: b"%d" % (length + 9),
    "over endstream": lambda length: b"%d" % (length + len(b"\nendstream")),
    "zero": lambda length: b"0",
    "missing object": lambda length: b"99 0 R",
}


def lying(entries, data, lie):
    return b"<<%s/Length %s>>stream\n%s\nendstream" % (entries, LIES[lie](len(data)), data)


def plain(entries, data):
    return b"<<%s/Length %d>>stream\n%s\nendstream" % (entries, len(data), data)


def lying_pdf(name, where, lie):
    """One page that paints picture P and shows "Hello" in font F and then "AB" in font G, codes 1
    and 2 that its ToUnicode maps. Both fonts lie in an object stream. The stream `where` has a
    Length that lies. The content and the ToUnicode map hold the keywords in a comment."""
    content = (b"% endstream endobj\nq 40 0 0 30 100 50 cm /P Do Q"
               b" BT /F 20 Tf 100 200 Td (Hello) Tj /G 20 Tf 0 -40 Td (\1\2) Tj ET")
    font = b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"

    def made(kind, entries, data):
        return lying(entries, data, lie) if where == kind else plain(entries, data)

    members = b"3 0 6 %d %s %s" % (len(font) + 1, font, G)
    packed = made("object stream", b"/Type/ObjStm/N 2/First %d/Filter/FlateDecode" % members.index(b"<"),
                  zlib.compress(members))
    objects = [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 500 400]"
        b"/Resources<</Font<</F 3 0 R/G 6 0 R>>/XObject<</P 7 0 R>>>>>>",
        None,
        b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>",
        made("content", b"", content),
        None,
        made("picture", b"/Subtype/Image/Width 4/Height 3/BitsPerComponent 8/ColorSpace/DeviceGray", PIXELS),
        made("font", b"", TO_UNICODE),
        packed,
    ]
    body, rows, packed_count = b"%PDF-1.5\n", b"\0\0\0\0\0\xff\xff", 0
    for number, value in enumerate(objects, 1):
        if value is None:
            rows += b"\2" + (9).to_bytes(4, "big") + packed_count.to_bytes(2, "big")
            packed_count += 1
            continue
        rows += b"\1" + len(body).to_bytes(4, "big") + b"\0\0"
        body += b"%d 0 obj\n%s\nendobj\n" % (number, value)
    start = len(body)
    rows += b"\1" + start.to_bytes(4, "big") + b"\0\0"
    body += b"10 0 obj\n%s\nendobj\n" % made("cross-reference stream", b"/Type/XRef/Size 11/W[1 4 2]/Root 1 0 R", rows)
    pathlib.Path(name).write_bytes(body + b"startxref\n%d\n%%%%EOF\n" % start)


def pictures(file):
    """The decoded data of every picture in the file."""
    text = shell(f"qpdf --json --json-stream-data=inline --decode-level=all {file}")
    objects = json.loads(text)["qpdf"][1]
    return [base64.b64decode(value["stream"]["data"]) for value in objects.values()
            if isinstance(value, dict) and value.get("stream", {}).get("dict", {}).get("/Subtype") == "/Image"]


WHERE = ["content", "object stream", "picture", "font", "cross-reference stream"]


@pytest.mark.parametrize("lie", list(LIES))
@pytest.mark.parametrize("where", WHERE)
@pytest.mark.parametrize("tool, options, words", [
    ("RuzadOdADE", "", ["Hello", "AB"]),
    ("OptimizePDF", NUMBER, ["Hello", "AB", "1"]),
])
def test_a_stream_ends_at_its_endstream_whatever_its_length_says(where, lie, tool, options, words):
    lying_pdf("a.pdf", where, lie)
    korrin(tool, "/i:a.pdf", "/o:o.pdf", options=options)
    assert page_texts("o.pdf") == [" ".join(words)]
    assert "WARNING" not in shell("qpdf --check o.pdf")
    assert pictures("o.pdf") == [PIXELS]
    assert shell("mutool draw -q -F txt -o - o.pdf 2>/dev/null").split() == words


@pytest.mark.parametrize("lie", list(LIES))
@pytest.mark.parametrize("where", ["content", "object stream", "font"])
def test_the_text_of_a_stream_whose_length_lies_is_read_whole(where, lie):
    lying_pdf("a.pdf", where, lie)
    assert korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt", options=PLAIN) == ""
    assert pathlib.Path("o.txt").read_text(encoding="utf-8-sig").split() == ["Hello", "AB"]


@pytest.mark.parametrize("lie", ["9 short", "9 long", "over endstream"])
def test_an_encrypted_stream_whose_length_lies_is_read_to_its_endstream(lie):
    security = Security()
    text = "Hello, sealed world"
    book("a.pdf", [text], seal=security.seal, objects=[security.dictionary()], trailer=security.trailer(6))
    sealed = pathlib.Path("a.pdf").read_bytes()
    length = len(b"BT /F 20 Tf 100 200 Td (%s) Tj ET" % text.encode())
    # The same count of digits keeps the offsets of the table.
    lying_length = b"/Length " + LIES[lie](length) + b">>stream"
    pathlib.Path("a.pdf").write_bytes(sealed.replace(b"/Length %d>>stream" % length, lying_length, 1))
    korrin("OptimizePDF", "/i:a.pdf", "/o:o.pdf")
    assert page_texts("o.pdf") == [text]
    assert "WARNING" not in shell("qpdf --check o.pdf")
    shell("qpdf --decrypt --stream-data=uncompress o.pdf plain.pdf")
    assert re.search(rb"\(%s\) Tj ET\s*endstream" % text.encode(), pathlib.Path("plain.pdf").read_bytes())
    assert korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt", options=PLAIN) == ""
    assert pathlib.Path("o.txt").read_text(encoding="utf-8-sig").split() == text.split()


@pytest.mark.parametrize("lie", list(LIES))
def test_a_picture_whose_length_lies_is_extracted_whole(lie):
    lying_pdf("a.pdf", "picture", lie)
    assert korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp") == ""
    assert Image.open("i01.bmp").convert("L").tobytes() == PIXELS
