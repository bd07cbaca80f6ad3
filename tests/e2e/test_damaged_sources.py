"""Files with parts that cannot be read or undone: what can be kept is kept, and the rest is named."""

import hashlib
import pathlib
import re
import zlib

import pytest

from documents import korrin, page_texts, shell, work_folder  # noqa: F401
from test_unusual_files import POTATO, book, raw_pdf, stream

PAD = bytes.fromhex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A")
FILE_ID = b"0123456789abcdef"
SPLIT = "[Conversion.Pages] / Mode=OneToOne"


def read_alike(file):
    """The texts of the pages, which poppler and MuPDF must read alike; checks the structure too."""
    texts = page_texts(file)
    drawn = shell(f"mutool draw -q -F txt -o - {file} 2>/dev/null").split("\f")[:-1]
    assert [" ".join(page.split()) for page in drawn] == texts
    return texts


def rc4(key, data):
    state, j = list(range(256)), 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) % 256
        state[i], state[j] = state[j], state[i]
    out, i, j = bytearray(), 0, 0
    for byte in data:
        i = (i + 1) % 256
        j = (j + state[i]) % 256
        state[i], state[j] = state[j], state[i]
        out.append(byte ^ state[(state[i] + state[j]) % 256])
    return bytes(out)


def rounds(key, data):
    for n in range(20):
        data = rc4(bytes(byte ^ n for byte in key), data)
    return data


class Security:
    """The standard handler, revision 4, with an empty user password and the crypt filter StdCF
    (RC4) for streams and strings; the files here have no strings to seal."""

    def __init__(self):
        owner = hashlib.md5(b"owner" + PAD[:27]).digest()
        for _ in range(50):
            owner = hashlib.md5(owner).digest()
        self.o = rounds(owner, PAD)
        key = hashlib.md5(PAD + self.o + (-4).to_bytes(4, "little", signed=True) + FILE_ID).digest()
        for _ in range(50):
            key = hashlib.md5(key).digest()
        self.key = key
        self.u = rounds(key, hashlib.md5(PAD + FILE_ID).digest()) + bytes(16)

    def seal(self, number, data):
        return rc4(hashlib.md5(self.key + number.to_bytes(3, "little") + b"\0\0").digest(), data)

    def trailer(self, encrypt_number):
        return b"/Encrypt %d 0 R/ID[<%s><%s>]" % (encrypt_number, FILE_ID.hex().encode(), FILE_ID.hex().encode())

    def dictionary(self):
        return (b"<</Filter/Standard/V 4/R 4/Length 128/P -4/StmF/StdCF/StrF/StdCF"
                b"/CF<</StdCF<</CFM/V2/Length 16>>/Plain<</CFM/None>>>>/O<%s>/U<%s>>>"
                % (self.o.hex().encode(), self.u.hex().encode()))


# The data stream is object 8, after two pages; the Encrypt dictionary is object 9.
IDENTITY = b"<</Type/CryptFilterDecodeParms/Name/Identity>>"


@pytest.mark.parametrize("filters, sealed", [
    (b"/Filter[/Crypt/Potato]/DecodeParms[%s null]" % IDENTITY, False),
    (b"/Filter[/Crypt/Potato]", False),
    (b"/Filter[/Crypt/Potato]/DecodeParms[<</Name/Plain>> null]", False),
    (b"/Filter[/Crypt/Potato]/DecodeParms[<</Name/StdCF>> null]", True),
    (b"/Filter[/Potato/Crypt]/DecodeParms[null %s]" % IDENTITY, False),
    (b"/Filter[/Crypt/Potato/FlateDecode]/DecodeParms[null<</Spice 3>>null]", False),
])
@pytest.mark.parametrize("tool, options", [("OptimizePDF", ""), ("RuzadOdADE", SPLIT)])
def test_a_crypt_filter_beside_one_that_we_do_not_know_is_honoured(filters, sealed, tool, options):
    security = Security()
    book("a.pdf", ["a", "b"], page=b"/PieceInfo<</X<</Data 8 0 R>>>>", seal=security.seal,
         objects=[stream(filters, security.seal(8, POTATO) if sealed else POTATO), security.dictionary()],
         trailer=security.trailer(9))
    output = "o01.pdf" if options else "o.pdf"
    korrin(tool, "/i:a.pdf", "/o:o<Auto Number>.pdf" if options else "/o:o.pdf", options=options)
    assert read_alike(output)[0] == "a"
    shell(f"qpdf --decrypt {output} plain.pdf")
    saved = pathlib.Path("plain.pdf").read_bytes()
    assert saved.count(POTATO) == 1 and b"/Crypt" not in saved
    assert [saved.count(b"/Potato"), saved.count(b"/Spice 3")] == [1, filters.count(b"/Spice 3")]


@pytest.mark.parametrize("filters, failure", [
    (b"/Filter[/Crypt/Potato]/DecodeParms[<</Name/Turnip>> null]", "Unknown crypt filter"),
    (b"/Filter[/Potato/Crypt]/DecodeParms[null<</Name/StdCF>>]", "Unknown crypt filter"),
    (b"/Filter[/Crypt/Potato]/DecodeParms[<</Type/Spice/Name/Identity>> null]", "/Crypt"),
    (b"/Filter[/Crypt/Potato]/DecodeParms[<</Name/Identity>>]", "/Crypt"),
])
def test_a_crypt_filter_that_we_cannot_follow_is_refused(filters, failure):
    security = Security()
    book("a.pdf", ["a"], page=b"/PieceInfo<</X<</Data 6 0 R>>>>", seal=security.seal,
         objects=[stream(filters, POTATO), security.dictionary()], trailer=security.trailer(7))
    assert failure in korrin("OptimizePDF", "/i:a.pdf", "/o:o.pdf", status=1)
    assert not pathlib.Path("o.pdf").exists()


@pytest.mark.parametrize("entries, key", [
    (b"/Filter 7 0 R", "/Filter"),
    (b"/Filter[/FlateDecode 7 0 R]", "/Filter"),
    (b"/Filter/Potato/DecodeParms 7 0 R", "/DecodeParms"),
    (b"/Filter[/Potato/FlateDecode]/DP[null 7 0 R]", "/DP"),
])
@pytest.mark.parametrize("tool, options", [("OptimizePDF", ""), ("RuzadOdADE", SPLIT)])
def test_a_filter_entry_that_leads_nowhere_is_refused(entries, key, tool, options):
    book("a.pdf", ["a"], page=b"/PieceInfo<</X<</Data 6 0 R>>>>", objects=[stream(entries, POTATO), b"7 0 R"])
    message = korrin(tool, "/i:a.pdf", "/o:o<Auto Number>.pdf", options=options, status=1)
    assert f"Invalid object structure: {key}" in message and "a.pdf" in message
    assert not list(pathlib.Path().glob("o*.pdf"))


def packed_font_pdf(name, objstm_filter):
    """One page whose font lies in an object stream with `objstm_filter`, its members unencoded."""
    font = b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"
    content = b"BT /F 20 Tf 100 200 Td (a) Tj ET"
    plain = [b"<</Type/Catalog/Pages 2 0 R>>",
             b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>>>",
             None, b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>", stream(b"", content),
             stream(b"/Type/ObjStm/N 1/First 4%s" % objstm_filter, b"3 0 " + font)]
    body, rows = b"%PDF-1.5\n", b"\0\0\0\0\0\xff\xff"
    for number, value in enumerate(plain, 1):
        if value is None:
            rows += b"\2" + (6).to_bytes(4, "big") + b"\0\0"
            continue
        rows += b"\1" + len(body).to_bytes(4, "big") + b"\0\0"
        body += b"%d 0 obj\n%s\nendobj\n" % (number, value)
    start = len(body)
    rows += b"\1" + start.to_bytes(4, "big") + b"\0\0"
    body += b"7 0 obj\n%s\nendobj\n" % stream(b"/Type/XRef/Size 8/W[1 4 2]/Root 1 0 R", rows)
    pathlib.Path(name).write_bytes(body + b"startxref\n%d\n%%%%EOF\n" % start)


MARK = "[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground / "
PAGE_MARK = MARK + "Type=Page / Page.FileName="
PICTURE_MARK = MARK + "Type=Image / Image.FileName="


@pytest.mark.parametrize("tool, inputs, options, culprit", [
    ("OptimizePDF", ["packed.pdf"], "", "packed.pdf"),
    ("RuzadOdADE", ["good.pdf", "packed.pdf"], "", "packed.pdf"),
    ("RuzadOdADE", ["good.pdf", "loop.pdf"], "", "loop.pdf"),
    ("RuzadOdADE", ["good.pdf", "script.pdf"], "[Conversion.Pages] / IncludeBookmarks=Yes", "script.pdf"),
    ("OptimizePDF", ["good.pdf"], PAGE_MARK + "potato.pdf", "options.ini: Document.Watermark.Page.FileName: potato.pdf"),
    ("RuzadOdADE", ["good.pdf"], PAGE_MARK + "potato.pdf", "options.ini: Document.Watermark.Page.FileName: potato.pdf"),
    ("OptimizePDF", ["good.pdf"], PICTURE_MARK + "bad.gif", "options.ini: Document.Watermark.Image.FileName: bad.gif"),
    ("TextToPDF", ["a.txt"], PICTURE_MARK + "bad.gif", "options.ini: Document.Watermark.Image.FileName: bad.gif"),
])
def test_a_failure_names_the_file_that_holds_the_bad_data(tool, inputs, options, culprit):
    book("good.pdf", ["g"])
    book("potato.pdf", ["p"], content=b"/Filter/Potato")
    book("loop.pdf", ["l"], page=b"/PieceInfo<</X<</Data 6 0 R>>>>", objects=[stream(b"/Filter 7 0 R", POTATO), b"7 0 R"])
    packed_font_pdf("packed.pdf", b"/Filter/Potato")
    pathlib.Path("bad.gif").write_bytes(b"GIF89a\1\0 and nothing more")
    pathlib.Path("a.txt").write_text("words\n")
    book("script.pdf", ["s"], catalog=b"/Outlines 6 0 R",
         objects=[b"<</Type/Outlines/First 7 0 R/Last 7 0 R/Count 1>>",
                  b"<</Title(Run)/Parent 6 0 R/A<</S/JavaScript/JS 8 0 R>>>>",
                  stream(b"/Filter 9 0 R", b"app.alert(1)"), b"9 0 R"])
    message = korrin(tool, *(f"/i:{name}" for name in inputs), "/o:out.pdf", options=options, status=1)
    # A file that a key names is named by the key too.
    assert [re.sub(r"\S*\\", "", line.split(": Error")[0]) for line in message.splitlines()] == [culprit]
    assert not pathlib.Path("out.pdf").exists()


QUOTING = b"From: a@example.com\r\nSubject: the file that starts with %PDF-1.4\r\n\r\n"


@pytest.mark.parametrize("prefix, xref_filter, opens", [
    (QUOTING, None, True),
    (QUOTING + b"%PDF-1.3 was the old one\r\n", b"", True),
    (b"x" * 1020, None, True),
    (b"x" * 1024, None, False),
], ids=["quoted", "quoted twice", "across byte 1024", "after byte 1024"])
def test_every_header_in_the_first_kilobyte_is_tried(prefix, xref_filter, opens):
    book("a.pdf", ["a"], prefix=prefix, xref_filter=xref_filter)
    if opens:
        korrin("OptimizePDF", "/i:a.pdf", "/o:o.pdf")
        assert read_alike("o.pdf") == ["a"]
        return
    assert "Error" in korrin("OptimizePDF", "/i:a.pdf", "/o:o.pdf", status=1)


def test_a_broken_table_behind_a_quoted_header_is_refused():
    book("a.pdf", ["a"], prefix=QUOTING)
    pathlib.Path("a.pdf").write_bytes(pathlib.Path("a.pdf").read_bytes().replace(b"xref\n0 6", b"xref\n0 x"))
    assert "Invalid reference table (xref)" in korrin("OptimizePDF", "/i:a.pdf", "/o:o.pdf", status=1)


def spacious_flate(head, spaces, tail):
    """Flate data of `spaces` spaces between two texts, made of one compressed block of 16 MiB
    repeated: each block starts afresh, so the copies need no more than a new checksum."""
    block_size = 1 << 24
    coder = zlib.compressobj(9)
    data = coder.compress(head) + coder.flush(zlib.Z_FULL_FLUSH)
    block = coder.compress(b" " * block_size) + coder.flush(zlib.Z_FULL_FLUSH)
    data += block * (spaces // block_size) + coder.compress(tail) + coder.flush()
    checksum = zlib.adler32(head)
    for _ in range(spaces // block_size):
        checksum = zlib.adler32(b" " * block_size, checksum)
    return data[:-4] + zlib.adler32(tail, checksum).to_bytes(4, "big")


GRAY = b"/Subtype/Image/Width 2/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"


def pages_pdf(name, pages):
    """Each page a list of content streams, given as their entries and data. Object 3 is the font;
    the pages may draw P, a picture under a filter that we do not know, G, one that we can read,
    and X, a form under that unknown filter."""
    objects = [b"", b"", b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
               stream(GRAY + b"/Filter/Potato", POTATO), stream(GRAY + b"/Filter/ASCIIHexDecode", b"00ff>"),
               stream(b"/Subtype/Form/BBox[0 0 500 400]/Filter/Potato", POTATO)]
    kids = []
    for contents in pages:
        kids.append(len(objects) + 1)
        numbers = range(kids[-1] + 1, kids[-1] + 1 + len(contents))
        objects.append(b"<</Type/Page/Parent 2 0 R/Contents[%s]>>" % b" ".join(b"%d 0 R" % n for n in numbers))
        objects += [stream(entries, data) for entries, data in contents]
    objects[0] = b"<</Type/Catalog/Pages 2 0 R>>"
    objects[1] = (b"<</Type/Pages/Count %d/Kids[%s]/MediaBox[0 0 500 400]"
                  b"/Resources<</Font<</F 3 0 R>>/XObject<</P 4 0 R/G 5 0 R/X 6 0 R>>>>>>"
                  % (len(pages), b" ".join(b"%d 0 R" % kid for kid in kids)))
    raw_pdf(name, objects)


def text(word, y=200):
    return b"BT /F 20 Tf 100 %d Td (%s) Tj ET" % (y, word)


PLAIN = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001 / WordSpaceMode=Single / "
POTATO_PAGE_1 = "a.pdf, page 1: Error: [PDF Trellan 35] Unsupported filter: /Potato"
DRAW_POTATO = b"q 80 0 0 40 100 100 cm /P Do Q"


@pytest.mark.parametrize("pages, options, words, failures", [
    ([[(b"/Filter/Potato", POTATO), (b"", text(b"a2"))], [(b"", text(b"b"))]], PLAIN, ["a2", "b"], [POTATO_PAGE_1]),
    ([[(b"", text(b"a"))], [(b"/Filter/Potato", POTATO)]], PLAIN, ["a"], [POTATO_PAGE_1.replace("1", "2")]),
    ([[(b"", text(b"a") + b" /X Do")], [(b"", b"/X Do " + text(b"b"))]], PLAIN, ["a", "b"],
     [POTATO_PAGE_1, POTATO_PAGE_1.replace("1", "2")]),
    ([[(b"", text(b"a") + DRAW_POTATO)], [(b"", text(b"b") + b" q 80 0 0 40 100 100 cm /G Do Q")]], "",
     ["a", "b"], [POTATO_PAGE_1]),
])
def test_text_of_a_page_in_part_unreadable_is_written_and_the_rest_named(pages, options, words, failures):
    pages_pdf("a.pdf", pages)
    output = "o.txt" if options else "o.rtf"
    message = korrin("TextFromPDF", "/i:a.pdf", f"/o:{output}", options=options, status=1)
    assert [line.split("\\")[-1] for line in message.splitlines()] == failures
    written = pathlib.Path(output).read_text(encoding="utf-8-sig" if options else "ascii")
    if options:
        assert written.split() == words
    else:
        assert all(word in written for word in words) and written.count("\\pict") == 1


@pytest.mark.parametrize("options, output, written", [
    (PLAIN + "Mode=OnePageToOne", "o<Auto Number>.txt", ["o01.txt"]),
    ("[Extraction.Text] / Mode=OnePageToOne", "o<Auto Number>.rtf", ["o01.rtf"]),
    (PLAIN + "Mode=AllToOne", "o.txt", []),
])
def test_a_page_whose_text_cannot_be_read_leaves_no_empty_file(options, output, written):
    """Page 2 fails alone in a file a page; in one file for all, so does page 1 of b.pdf."""
    pages_pdf("a.pdf", [[(b"", text(b"a"))], [(b"/Filter/Potato", POTATO)]])
    files = ["a.pdf"]
    if not written:
        pages_pdf("b.pdf", [[(b"/Filter/Potato", POTATO)]])
        files = ["b.pdf"]
    message = korrin("TextFromPDF", *[f"/i:{f}" for f in files], f"/o:{output}", options=options,
                     status=1)
    page = POTATO_PAGE_1.replace("1", "2") if written else POTATO_PAGE_1.replace("a.pdf", "b.pdf")
    assert [line.split("\\")[-1] for line in message.splitlines()] == [page]
    assert sorted(path.name for path in pathlib.Path().iterdir() if path.suffix != ".pdf" and path.name != "options.ini") == written
    for name in written:
        assert "a" in pathlib.Path(name).read_text(encoding="utf-8-sig", errors="replace")


def test_the_text_of_a_page_past_the_decoding_limit_is_named():
    content = spacious_flate(b"BT /F 20 Tf 100 200 Td (a) Tj ", 3 << 29, b" (b) Tj ET")
    pages_pdf("a.pdf", [[(b"/Filter/FlateDecode", content)], [(b"", text(b"c"))]])
    message = korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt", options=PLAIN, status=1)
    assert message.split("\\")[-1].startswith("a.pdf, page 1: Error")
    assert pathlib.Path("o.txt").read_text(encoding="utf-8-sig").split() == ["c"]


def test_pictures_under_a_content_stream_that_we_cannot_decode_are_named():
    pages_pdf("a.pdf", [[(b"/Filter/Potato", POTATO)], [(b"", b"q 80 0 0 40 100 100 cm /G Do Q")]])
    message = korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp", status=1)
    assert [line.split("\\")[-1] for line in message.splitlines()] == [POTATO_PAGE_1]
    assert [path.name for path in pathlib.Path().glob("i*.bmp")] == ["i01.bmp"]
    pages_pdf("b.pdf", [[(b"/Filter/Potato", POTATO)]])
    message = korrin("ImagesFromPDF", "/i:b.pdf", "/o:j.bmp", status=1)
    assert message.splitlines()[0].endswith("b.pdf, page 1: Error: [PDF Trellan 35] Unsupported filter: /Potato")
    assert "The document draws no pictures on the pages taken" in message and not pathlib.Path("j.bmp").exists()


TO_UNICODE = (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n1 begincodespacerange <00> <FF>"
              b" endcodespacerange\n2 beginbfchar <01> <0041> <02> <0042> endbfchar\nendcmap end end")


def font_pdf(name, font, extra):
    """Two pages that show codes 1 and 2, then 'AB', in the font `font`, object 3; `extra` are
    objects 7 on."""
    content = stream(b"", b"BT /F 20 Tf 100 200 Td (\1\2) Tj 0 -30 Td (AB) Tj ET")
    page = b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>"
    raw_pdf(name, [b"<</Type/Catalog/Pages 2 0 R>>",
                   b"<</Type/Pages/Count 2/Kids[4 0 R 6 0 R]/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>>>",
                   font, page, content, page, *extra])


TYPE1 = b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/ToUnicode 7 0 R>>"
TRUETYPE = b"<</Type/Font/Subtype/TrueType/BaseFont/Odd/FontDescriptor 8 0 R>>"
DESCRIPTOR = b"<</Type/FontDescriptor/FontName/Odd/Flags 32/FontFile2 7 0 R>>"
UNSUPPORTED = "Error: [PDF Trellan 35] Unsupported filter: /Potato"


@pytest.mark.parametrize("font, extra, readable", [
    (TYPE1, [stream(b"/Filter/Potato", TO_UNICODE)], False),
    (TYPE1, [stream(b"/Filter[/FlateDecode/Potato]", zlib.compress(TO_UNICODE))], False),
    (TRUETYPE, [stream(b"/Filter/Potato", POTATO), DESCRIPTOR], True),
    (b"<</Type/Font/Subtype/Type0/BaseFont/Odd/Encoding/Identity-H/DescendantFonts[7 0 R]/ToUnicode 9 0 R>>",
     [b"<</Type/Font/Subtype/CIDFontType2/BaseFont/Odd/CIDToGIDMap 8 0 R>>",
      stream(b"/Filter/Potato", POTATO), stream(b"/Filter/Potato", TO_UNICODE)], False),
], ids=["ToUnicode", "ToUnicode behind Flate", "font program", "composite font"])
def test_a_font_stream_that_cannot_be_decoded_is_named_on_each_page_and_no_control_character_written(
        font, extra, readable):
    font_pdf("a.pdf", font, extra)
    message = korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt", options=PLAIN, status=1)
    assert [line.split("\\")[-1] for line in message.splitlines()] == [
        f"a.pdf, page {n}: {UNSUPPORTED}" for n in (1, 2)]
    written = pathlib.Path("o.txt").read_text(encoding="utf-8-sig")
    assert not [c for c in written if ord(c) < 32 and c not in "\r\n\t"], repr(written)
    if readable:
        assert written.split().count("AB") == 2


@pytest.mark.parametrize("tool, output", [("TextFromPDF", "o.txt"), ("OptimizePDF", "o.pdf")])
def test_a_font_that_cannot_be_loaded_gives_every_tool_the_same_answer(tool, output):
    packed_font_pdf("a.pdf", b"/Filter 6 0 R")
    message = korrin(tool, "/i:a.pdf", f"/o:{output}", options=PLAIN if tool == "TextFromPDF" else "", status=1)
    assert "Invalid object structure: /Filter" in message and "a.pdf" in message
