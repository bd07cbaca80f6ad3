"""Files as other programs write them, which readers take in stride: written here byte for byte."""

import io
import pathlib
import zlib

import pytest

from documents import korrin, page_texts, shell, structure, work_folder  # noqa: F401

MERGE_BOOKMARKS = "[Conversion.Pages] / IncludeBookmarks=Yes"
SPLIT_BOOKMARKS = MERGE_BOOKMARKS + " / Mode=OneToOne"
NUMBER = '[Document.Pages.Numbering] / Enable=1 / Mode=Private / Text="<PAGE>" / Position=Bottom / '
POTATO = b"\0secret potato bytes\xff"
MAIL = b"From: a@example.com\r\nContent-Type: application/pdf\r\n\r\n"


def stream(entries, data):
    return b"<<%s/Length %d>>stream\n%s\nendstream" % (entries, len(data), data)


def raw_pdf(name, objects, prefix=b"", xref_filter=None, trailer=b""):
    """Objects numbered from 1, the first the catalogue, with offsets counted from the header, which
    follows `prefix`. With `xref_filter` the table is a stream with that filter; `trailer` holds
    further entries of the trailer."""
    # Joined once: adding each object to the whole would take a long time over many pages.
    parts, offsets = [b"%PDF-1.5\n"], []
    for number, value in enumerate(objects, 1):
        offsets.append(offsets[-1] + len(parts[-1]) if offsets else len(parts[0]))
        parts.append(b"%d 0 obj\n%s\nendobj\n" % (number, value))
    body = b"".join(parts)
    start, size = len(body), len(objects) + 1
    if xref_filter is None:
        body += b"xref\n0 %d\n0000000000 65535 f \n" % size
        body += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
        body += b"trailer\n<</Size %d/Root 1 0 R%s>>\n" % (size, trailer)
    else:
        rows = b"\0\0\0\0\0\xff\xff" + b"".join(
            b"\1" + offset.to_bytes(4, "big") + b"\0\0" for offset in offsets + [start])
        body += b"%d 0 obj\n%s\nendobj\n" % (
            size, stream(b"/Type/XRef/Size %d/W[1 4 2]/Root 1 0 R%s%s" % (size + 1, xref_filter, trailer), rows))
    pathlib.Path(name).write_bytes(prefix + body + b"startxref\n%d\n%%%%EOF\n" % start)


def book(name, texts, catalog=b"", page=b"", content=b"", objects=(), prefix=b"", xref_filter=None,
         trailer=b"", seal=lambda number, data: data):
    """Page n, from 0, is object 4 + 2n, and the first has `page` among its entries; `objects` follow the
    pages. `seal` turns the data of object `number`'s content stream into its stored bytes."""
    kids = b" ".join(b"%d 0 R" % (4 + 2 * n) for n in range(len(texts)))
    values = [b"<</Type/Catalog/Pages 2 0 R%s>>" % catalog,
              b"<</Type/Pages/Count %d/Kids[%s]/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>>>"
              % (len(texts), kids),
              b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"]
    for n, text in enumerate(texts):
        values.append(b"<</Type/Page/Parent 2 0 R/Contents %d 0 R%s>>" % (5 + 2 * n, b"" if n else page))
        values.append(stream(content, seal(5 + 2 * n, b"BT /F 20 Tf 100 200 Td (%s) Tj ET" % text.encode())))
    raw_pdf(name, values + list(objects), prefix, xref_filter, trailer)


@pytest.mark.parametrize("tool, inputs, options, outputs", [
    ("OptimizePDF", ["a.pdf"], "", {"o.pdf": (["a", "b"], 1)}),
    ("RuzadOdADE", ["a.pdf", "c.pdf"], "", {"o.pdf": (["a", "b", "a", "b"], 2)}),
    ("RuzadOdADE", ["a.pdf"], "[Conversion.Pages] / Mode=OneToOne", {"o01.pdf": (["a"], 1), "o02.pdf": (["b"], 0)}),
])
def test_a_stream_that_we_cannot_decode_is_copied_as_it_stands(tool, inputs, options, outputs):
    book("a.pdf", ["a", "b"], page=b"/PieceInfo<</X<</Data 8 0 R>>>>",
         objects=[stream(b"/Filter/Potato/DecodeParms<</Spice 3>>", POTATO)])
    shell("cp a.pdf c.pdf")
    output = "/o:o<Auto Number>.pdf" if len(outputs) > 1 else "/o:o.pdf"
    korrin(tool, *(f"/i:{name}" for name in inputs), output, options=options)
    for name, (texts, copies) in outputs.items():
        assert page_texts(name) == texts
        saved = pathlib.Path(name).read_bytes()
        assert [saved.count(POTATO), saved.count(b"/Filter /Potato"),
                saved.count(b"/DecodeParms <</Spice 3 >>")] == [copies] * 3


@pytest.mark.parametrize("xref_filter, options", [(None, NUMBER), (b"/Filter/Potato", "")])
def test_a_stream_that_the_job_needs_fails_naming_its_filter(xref_filter, options):
    book("a.pdf", ["a"], content=b"/Filter/Potato" if options else b"", xref_filter=xref_filter)
    assert "Unsupported filter: /Potato" in korrin("OptimizePDF", "/i:a.pdf", "/o:o.pdf", options=options, status=1)
    assert not pathlib.Path("o.pdf").exists()


def test_offsets_count_from_a_header_behind_other_bytes():
    book("a.pdf", ["a"], prefix=MAIL)
    book("c.pdf", ["c"], prefix=b"HTTP/1.1 200 OK\r\n\r\n", xref_filter=b"")
    korrin("RuzadOdADE", "/i:a.pdf", "/i:c.pdf", "/o:o.pdf")
    assert page_texts("o.pdf") == ["a", "c"]
    broken = pathlib.Path("a.pdf").read_bytes().replace(b"xref\n0 6", b"xref\n0 x")
    pathlib.Path("a.pdf").write_bytes(broken)
    assert "Invalid reference table (xref)" in korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf", status=1)


def test_an_outline_a_name_tree_and_a_form_written_into_the_catalogue():
    book("a.pdf", ["one", "two"], page=b"/Annots[8 0 R]",
         catalog=b"/Outlines<</Type/Outlines/First 9 0 R/Last 10 0 R/Count 2>>"
                 b"/Names<</Dests<</Names[(second)[6 0 R/Fit]]>>>>/AcroForm<</Fields[8 0 R]>>",
         objects=[b"<</Subtype/Widget/FT/Tx/T(name)/Rect[9 9 90 30]/P 4 0 R>>",
                  b"<</Title(First)/Next 10 0 R/Dest[4 0 R/Fit]>>",
                  b"<</Title(Second)/Prev 9 0 R/Dest(second)>>"])
    shell("cp a.pdf c.pdf")
    korrin("RuzadOdADE", "/i:a.pdf", "/i:c.pdf", "/o:m.pdf", options=MERGE_BOOKMARKS)
    merged = structure("m.pdf")
    assert [(top["title"], top["destpageposfrom1"]) for top in merged["outlines"]] == [
        ("First", 1), ("Second", 2), ("First", 3), ("Second", 4)]
    assert [field["fullname"] for field in merged["acroform"]["fields"]] == ["name", "Merged-0.name"]
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p<Auto Number>.pdf", options=SPLIT_BOOKMARKS)
    assert [[(top["title"], top["destpageposfrom1"]) for top in structure(f"p0{n}.pdf")["outlines"]]
            for n in (1, 2)] == [[("First", 1)], [("Second", 1)]]


def packed(bits):
    """A string of 0s and 1s, in which spaces part the codes, as bytes, the last padded with 0s."""
    bits = bits.replace(" ", "")
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def bits_of(data):
    return "".join(f"{byte:08b}" for byte in data)


# 32 codes of "a", then codes whose bits read " EI (" and end with the end code: 9 bits each. The
# second of these names an entry that two "a"s made.
LZW_EI = packed(f"{97:09b}" * 32 + bits_of(b" EI (") + "00001")
# Three rows of 128 pixels coded two-dimensionally, each from the one above and starting on a
# byte: black at 40 to 50, 60 to 70, 80 to 90 and 100 to 110; then at 29 to 35, 40 to 49, 59 to 69,
# 79 to 92 and 100 to 110, from a byte that reads " EI "; then at 11 to 14 and as above from 29,
# from "(".
# The end of block follows.
FAX_EI = (packed("001 00101001 0000100" + "001 00111 0000100" * 3 + "1") +
          packed(bits_of(b" EI ") + "11 111") + packed("001 01000 10" + "1" * 11) +
          packed("000000000001" * 2))
# Two rows of 102 pixels coded one-dimensionally, each starting on a byte: the first reads " EI "
# (runs of 12, 9, 51, 3 and 27), the second starts with "(" (39, 3 and 60). No end of block.
FAX_ROWS_EI = b" EI " + packed("00101000 10 01001011")


@pytest.mark.parametrize("entries, data, judge", [
    (b"/W 10 /H 1 /BPC 8 /CS /G", b"ab EI (cde", True),
    (b"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB", b"a EI (b EI c", True),
    (b"/W 5 /H 1 /BPC 8 /CS [/I /RGB 1 <000000FFFFFF>]", b" EI (", True),
    (b"/W 80 /H 1 /IM true", b"ab EI (cde", True),
    (b"/W 4 /H 1 /BPC 8 /CS /G /F /A85", b" EI (!!~>", True),
    (b"/W 3 /H 3 /BPC 8 /CS /RGB /F [/RL]", b"\x08 EI (abcd\xef\x00\x80", True),
    (b"/W 10 /H 1 /BPC 8 /CS /G /F /Fl", zlib.compress(b"ab EI (cde", 0), True),
    (b"/W 8 /H 8 /BPC 8 /CS /G /F /DCT", "jpeg", True),
    (b"/W 37 /H 1 /BPC 8 /CS /G /F /LZW", LZW_EI, True),
    (b"/W 128 /H 3 /IM true /F /CCF /DP <</K -1 /Columns 128 /EncodedByteAlign true>>", FAX_EI, True),
    (b"/W 102 /H 2 /IM true /F [/CCF] /DP [<</Columns 102 /Rows 2 /EncodedByteAlign true "
     b"/EndOfBlock false>>]", FAX_ROWS_EI, True),
    (b"/W 2 /H 1 /BPC 8 /CS /CS0", b" EI (b", True),
    (b"/W 5 /H 1 /BPC 8 /CS /CS1", b" EI (", True),
    (b"/W 2 /H 1 /BPC 8 /CS /G", b"abcdefghij", False),
], ids=["gray", "RGB", "indexed", "mask", "ASCII85", "RunLength", "Flate", "DCT", "LZW",
        "CCITT to its end of block", "CCITT rows", "named RGB", "named indexed",
        "longer than its dictionary says"])
def test_inline_image_data_that_holds_ei_is_taken_at_the_length_its_dictionary_gives(entries, data, judge):
    """With no filter, or one that marks its end, the data is as long as its dictionary says, also
    in a colour space that the resources name, and a "(" behind an "EI" within it would hide the
    rest of the page, its text and the picture that it draws. Data that no "EI" follows there ends
    at the first one, where poppler loses what follows."""
    if data == "jpeg":
        from PIL import Image
        picture = io.BytesIO()
        Image.new("L", (8, 8), 128).save(picture, "JPEG", comment=b" EI (")
        data = picture.getvalue()
    content = (b"BT /F 20 Tf 100 300 Td (Before) Tj ET q 20 0 0 20 50 50 cm BI %s ID %s EI Q "
               b"BT /F 20 Tf 100 100 Td (After) Tj ET q 9 0 0 9 10 10 cm /I Do Q" % (entries, data))
    raw_pdf("a.pdf", [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>"
        b"/ColorSpace<</CS0[/CalRGB<</WhitePoint[0.9505 1 1.089]>>]/CS1[/Indexed/DeviceRGB 1"
        b"<000000FFFFFF>]>>/XObject<</I 6 0 R>>>>>>",
        b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
        b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>", stream(b"", content),
        stream(b"/Subtype/Image/Width 1/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray", b"\x80")])
    if judge:
        assert shell("pdftotext -raw a.pdf -").split() == ["Before", "After"]
    assert shell("mutool draw -q -F txt -o - a.pdf 2>/dev/null").split() == ["Before", "After"]
    korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt", options="[Extraction.Text] / Type=Plain / Plain.CodePage=65001")
    assert pathlib.Path("o.txt").read_text(encoding="utf-8-sig").split() == ["Before", "After"]
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp")
    assert len(list(pathlib.Path().glob("i*.bmp"))) == 1
