"""Files with parts that cannot be read or undone: what can be kept is kept, and the rest is named."""

import hashlib
import pathlib

import pytest

from documents import korrin, page_texts, shell, work_folder  # noqa: F401
from test_unusual_files import POTATO, book, stream

PAD = bytes.fromhex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A")
FILE_ID = b"0123456789abcdef"
SPLIT = "[Conversion.Pages] / Mode=OneToOne"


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
    assert page_texts(output)[0] == "a"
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


MARK = ("[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground"
        " / Type=Page / Page.FileName=")


@pytest.mark.parametrize("tool, inputs, options, culprit", [
    ("OptimizePDF", ["packed.pdf"], "", "packed.pdf"),
    ("RuzadOdADE", ["good.pdf", "packed.pdf"], "", "packed.pdf"),
    ("RuzadOdADE", ["good.pdf", "loop.pdf"], "", "loop.pdf"),
    ("OptimizePDF", ["good.pdf"], MARK + "potato.pdf", "potato.pdf"),
    ("RuzadOdADE", ["good.pdf"], MARK + "potato.pdf", "potato.pdf"),
])
def test_a_failure_names_the_file_that_holds_the_bad_data(tool, inputs, options, culprit):
    book("good.pdf", ["g"])
    book("potato.pdf", ["p"], content=b"/Filter/Potato")
    book("loop.pdf", ["l"], page=b"/PieceInfo<</X<</Data 6 0 R>>>>", objects=[stream(b"/Filter 7 0 R", POTATO), b"7 0 R"])
    packed_font_pdf("packed.pdf", b"/Filter/Potato")
    message = korrin(tool, *(f"/i:{name}" for name in inputs), "/o:out.pdf", options=options, status=1)
    assert [line.split(": Error")[0].split("\\")[-1] for line in message.splitlines()] == [culprit]
    assert not pathlib.Path("out.pdf").exists()
