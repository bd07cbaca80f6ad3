"""What text and picture extraction say of a page that reaches a bound on what is read of it: the
file, the page and what was left out, and everything before the bound. Structures nested far deeper
than usual, which split and merge keep whole, and nesting that no file needs, which is refused by
its cause."""

import pathlib
import subprocess
import zlib

import pytest

from documents import korrin, outcomes, page_texts, shell, work_folder, write_pdf  # noqa: F401
from test_kept_bookmarks import field_values, objects_of
from test_unusual_files import book, raw_pdf, stream

GRAY = b"/Subtype/Image/Width 1/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray/Filter/ASCIIHexDecode"
LEFT_OUT = "a.pdf, page 1: Warning: [PDFqv Pro 35] Part of the page was left out: "


def packed(data, cut=False, end=True):
    """Flate data, cut within its last half, if asked; or whole without its final block."""
    if not end:
        coder = zlib.compressobj(9)
        return coder.compress(data) + coder.flush(zlib.Z_SYNC_FLUSH)
    whole = zlib.compress(data, 9)
    return whole[:len(whole) * 6 // 10] if cut else whole


def run_length(data, cut=False):
    """RunLength data of literal runs, cut within its last half, and without its end, if asked."""
    whole = b"".join(bytes([len(data[at:at + 128]) - 1]) + data[at:at + 128] for at in range(0, len(data), 128))
    return whole[:len(whole) * 6 // 10] if cut else whole + b"\x80"


def lzw(data, cut=False, end=True):
    """LZW codes of 9 bits, for data short enough that its table never needs more, cut within its
    last half, and without its end code, if asked; or whole without its end code."""
    table, codes, word = {bytes([n]): n for n in range(256)}, [256], b""
    for byte in data:
        if word + bytes([byte]) not in table:
            codes.append(table[word])
            table[word + bytes([byte])] = len(table) + 2
            word = b""
        word += bytes([byte])
    codes.append(table[word])
    assert len(table) + 2 < 510
    codes = codes[:len(codes) * 6 // 10] if cut else codes + [257] * end
    bits = "".join(f"{code:09b}" for code in codes)
    bits += "0" * (-len(bits) % 8)
    return int(bits, 2).to_bytes(len(bits) // 8, "big")


FLATE = (b"/Filter/FlateDecode", packed)
RUN_LENGTH = (b"/Filter/RunLengthDecode", run_length)
LZW = (b"/Filter/LZWDecode", lzw)


def page_pdf(content, forms=(), cut="", coder=FLATE):
    """One page with the content, a font F, a picture I and forms X0, X1, ... of the given
    contents, each of which may draw the others. The data of the page's content, or of the
    forms, is cut where `cut` says so; the page's is coded by `coder`, the forms' by Flate."""
    names = b"".join(b"/X%d %d 0 R" % (n, 7 + n) for n in range(len(forms)))
    objects = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
               b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 600 800]/Contents 4 0 R"
               b"/Resources<</Font<</F 5 0 R>>/XObject<</I 6 0 R%s>>>>>>" % names,
               stream(coder[0], coder[1](content, cut == "page")), b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
               stream(GRAY, b"80>")]
    resources = b"/Resources<</Font<</F 5 0 R>>/XObject<</I 6 0 R%s>>>>" % names
    objects += [stream(b"/Subtype/Form/BBox[0 0 600 800]" + resources + b"/Filter/FlateDecode",
                       packed(form, cut == "form")) for form in forms]
    raw_pdf("a.pdf", objects)


def shown_often():
    """1100 lines of 1000 words each, one text-show a word: more than the 1048576 that are kept,
    and a last line of its own. The lines lie side by side in two columns, as a line drawn again
    over another is written once."""
    lines = [b"BT /F 0.25 Tf 1 0 0 1 %d %d Tm " % (10 + line // 700 * 300, line % 700 + 50) +
             b"(w) Tj " * 1000 + b"ET\n" for line in range(1100)]
    page_pdf(b"".join(lines) + b"BT /F 9 Tf 1 0 0 1 10 20 Tm (LAST) Tj ET")


def many_characters():
    """One text-show of more than the 16777216 characters that are kept, and a word after it."""
    page_pdf(b"BT /F 1 Tf 10 50 Td (" + b"w" * ((1 << 24) + 100) + b") Tj ET BT /F 9 Tf 10 20 Td (LAST) Tj ET")


def drawn_often():
    """A form of 1 MiB that draws a word and the picture, drawn 140 times: past the 128 MiB of
    content that is read again."""
    form = b" " * (1 << 20) + b"BT /F 9 Tf 0 0 Td (word) Tj ET q 9 0 0 9 0 0 cm /I Do Q"
    page_pdf(b"".join(b"q 1 0 0 1 %d %d cm /X0 Do Q\n" % (n % 10 * 50, n // 10 * 50) for n in range(140)),
             [form])


def nested_deep():
    """A word and the picture, and forms within forms 40 deep, the innermost of which draws them
    again."""
    forms = [b"/X%d Do" % (n + 1) for n in range(39)]
    forms.append(b"BT /F 9 Tf 100 100 Td (deep) Tj ET q 9 0 0 9 0 0 cm /I Do Q")
    page_pdf(b"BT /F 9 Tf 100 300 Td (top) Tj ET q 9 0 0 9 0 0 cm /I Do Q /X0 Do", forms)


def noise_lines(count):
    """Comments that Flate cannot squeeze, so that a cut in its data falls among them."""
    seed, lines = 7, []
    for _ in range(count):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        lines.append(b"%% %032x\n" % (seed * 2654435761 % 2 ** 128))
    return b"".join(lines)


def cut_content():
    return (b"BT /F 9 Tf 100 300 Td (top) Tj ET q 9 0 0 9 0 0 cm /I Do Q\n" + noise_lines(2000)
            + b"BT /F 9 Tf 100 200 Td (after) Tj ET q 9 0 0 9 50 50 cm /I Do Q")


def cut_page(coder=FLATE):
    """A word and the picture, then noise and a word after it, in data cut within the noise."""
    page_pdf(cut_content(), cut="page", coder=coder)


def cut_lzw_page():
    """The same in LZW data, with less noise, which its codes of 9 bits hold."""
    page_pdf(b"BT /F 9 Tf 100 300 Td (top) Tj ET q 9 0 0 9 0 0 cm /I Do Q\n" + noise_lines(4)
             + b"BT /F 9 Tf 100 200 Td (after) Tj ET q 9 0 0 9 50 50 cm /I Do Q", cut="page", coder=LZW)


def cut_form():
    """The same in a form, drawn once by a page that shows a word before it."""
    page_pdf(b"BT /F 9 Tf 100 400 Td (page) Tj ET /X0 Do",
             [b"BT /F 9 Tf 100 300 Td (top) Tj ET q 9 0 0 9 0 0 cm /I Do Q\n" + noise_lines(2000)
              + b"BT /F 9 Tf 100 200 Td (after) Tj ET q 9 0 0 9 50 50 cm /I Do Q"], cut="form")


RUNS = "it shows text more than 1048576 times, and the text after that is left out"
CODES = "it shows more than 16777216 characters, and the rest are left out"
AGAIN = "its forms draw more than 128 MiB of content again, and what they draw after that is left out"
DEEP = "it draws forms within forms more than 32 deep, and the deeper ones are left out"
CUT = "its content stream ends early, and what came before the end was read"


# Each case: the page, the tool and what it writes, the bound said, and what comes out of it.
CASES = [
    pytest.param(shown_often, "TextFromPDF", "o.txt", RUNS, id="text-shown-too-often"),
    pytest.param(many_characters, "TextFromPDF", "o.txt", CODES, id="text-of-too-many-characters"),
    pytest.param(drawn_often, "TextFromPDF", "o.txt", AGAIN, id="text-of-a-form-drawn-too-often"),
    pytest.param(drawn_often, "ImagesFromPDF", "i<Auto Number>.bmp", AGAIN, id="pictures-of-a-form-drawn-too-often"),
    pytest.param(nested_deep, "TextFromPDF", "o.txt", DEEP, id="text-nested-too-deep"),
    pytest.param(nested_deep, "ImagesFromPDF", "i<Auto Number>.bmp", DEEP, id="pictures-nested-too-deep"),
    pytest.param(cut_page, "TextFromPDF", "o.txt", CUT, id="text-of-a-cut-page"),
    pytest.param(cut_page, "ImagesFromPDF", "i<Auto Number>.bmp", CUT, id="pictures-of-a-cut-page"),
    pytest.param(cut_lzw_page, "TextFromPDF", "o.txt", CUT, id="text-of-a-cut-lzw-page"),
    pytest.param(cut_form, "TextFromPDF", "o.txt", CUT, id="text-of-a-cut-form"),
    pytest.param(cut_form, "ImagesFromPDF", "i<Auto Number>.bmp", CUT, id="pictures-of-a-cut-form"),
]


@pytest.mark.parametrize("make, tool, output, said", CASES)
def test_a_page_past_a_bound_is_named_with_what_was_left_out(make, tool, output, said):
    make()
    options = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001"
    message = korrin(tool, "/i:a.pdf", f"/o:{output}", options=options)
    assert [line.split("\\")[-1] for line in message.splitlines()] == [LEFT_OUT + said]
    if tool == "TextFromPDF":
        text = pathlib.Path("o.txt").read_text(encoding="utf-8-sig")
        words = text.split()
        if make is shown_often:
            assert text.count("w") == 1 << 20 and "LAST" not in text
        elif make is many_characters:
            assert "LAST" not in text
        elif make is drawn_often:
            assert 120 <= text.count("word") < 140
        elif make is cut_form:
            assert words == ["page", "top"]
        else:
            assert words == ["top"]
    else:
        pictures = list(pathlib.Path().glob("i*.bmp"))
        assert (120 <= len(pictures) < 140) if make is drawn_often else len(pictures) == 1


@pytest.mark.parametrize("tool", ["OptimizePDF", "RuzadOdADE"])
def test_a_watermark_page_whose_content_ends_early_is_named_and_laid_on_as_far_as_it_was_read(tool):
    cut_page()
    book("body.pdf", ["body", "more"])
    options = ("[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground / "
               "Type=Page / Page.FileName=a.pdf")
    message = korrin(tool, "/i:body.pdf", "/o:out.pdf", options=options)
    # Said once, of the watermark's page, however many pages it goes on.
    assert [line.split("\\")[-1] for line in message.splitlines()] == [LEFT_OUT + CUT]
    assert [page.split() for page in page_texts("out.pdf")] == [["body", "top"], ["more", "top"]]


UNOPTIMISED = "[Document.Optimization] / Full=No / Fonts=No / Streams=No / NamedDestinations=No / "
MARK = "[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground / "


# Each tool that reads the content of the pages it writes, to mark them, to lay a page over them
# or to compress it again (which Flate data is not).
@pytest.mark.parametrize("tool, options, coder", [
    pytest.param("OptimizePDF", UNOPTIMISED + MARK + "Text=Draft", FLATE, id="text-watermark"),
    pytest.param("RuzadOdADE", MARK + "Type=Page / Page.FileName=body.pdf", FLATE, id="page-watermark"),
    pytest.param("PagesSetup", "[Document.Pages] / Numbering.Enable=Yes / Numbering.Mode=Private", FLATE,
                 id="page-numbers"),
    pytest.param("OptimizePDF", "", RUN_LENGTH, id="streams-compressed-again"),
])
def test_a_page_whose_content_ends_early_is_named_once_and_written_as_its_file_holds_it(tool, options, coder):
    cut_page(coder)
    book("body.pdf", ["body"])
    message = korrin(tool, "/i:a.pdf", "/o:out.pdf", options=options)
    assert [line.split("\\")[-1] for line in outcomes(message).splitlines()] == [LEFT_OUT + CUT]
    # The cut data itself, whose damage another reader sees too, and what came before the cut.
    assert coder[1](cut_content(), cut=True) in pathlib.Path("out.pdf").read_bytes()
    assert "top" in shell("pdftotext -raw out.pdf -").split()



DRAWS_CUT = "a form, picture or font that it draws ends early, and is kept as the file holds it"
UNDRAWN_CUT = "Warning: [FormatBase] File corrupted. A stream that no page draws ends early, and is kept as the file holds it."


def hex_of(coder):
    """The coder with the data written as ASCIIHex text before it: a chain whose front filter is
    the coder's."""
    return (coder[0].replace(b"/Filter", b"/Filter[") + b"/ASCIIHexDecode]",
            lambda data, **cut: coder[1](data.hex().encode() + b">", **cut))


CID_FONT = (b"<</Type/Font/Subtype/Type0/BaseFont/Cut/Encoding/Identity-H/DescendantFonts[20 0 R]>>",
            b"<</Type/Font/Subtype/CIDFontType2/BaseFont/Cut/CIDSystemInfo<</Registry(Adobe)"
            b"/Ordering(Identity)/Supplement 0>>/FontDescriptor 21 0 R/DW 1000/CIDToGIDMap/Identity>>")


def cut_drawings(coder):
    """Page 1 draws a form whose data is cut, page 2 a picture cut in its data through a form of its
    own, page 3 a picture whose data holds every row but not its end, which is whole, page 4 a
    TrueType font whose program is cut, page 5 a Type 0 font whose TrueType program is cut; the
    catalogue's metadata, cut, no page draws. Each is coded by `coder`."""
    filter, code = coder
    form = code(b"0 0 m 100 100 l S 0 100 m 100 0 l S " * 3, cut=True)
    picture = code(bytes(range(64)), cut=True)
    program = code(b"glyf" * 40, cut=True)
    cid_program = code(b"loca" * 40, cut=True)
    descriptor = (b"<</Type/FontDescriptor/FontName/Cut/Flags 32/FontBBox[0 0 1000 1000]/ItalicAngle 0"
                  b"/Ascent 800/Descent -200/CapHeight 700/StemV 80/FontFile2 %d 0 R>>")
    objects = [b"<</Type/Catalog/Pages 2 0 R/Metadata 12 0 R>>",
               b"<</Type/Pages/Count 5/Kids[3 0 R 4 0 R 5 0 R 17 0 R 23 0 R]/MediaBox[0 0 200 200]>>",
               b"<</Type/Page/Parent 2 0 R/Contents 6 0 R/Resources<</XObject<</X 9 0 R>>>>>>",
               b"<</Type/Page/Parent 2 0 R/Contents 7 0 R/Resources<</XObject<</Y 10 0 R>>>>>>",
               b"<</Type/Page/Parent 2 0 R/Contents 8 0 R/Resources<</XObject<</Z 13 0 R>>>>>>",
               stream(b"", b"/X Do"), stream(b"", b"/Y Do"), stream(b"", b"q 90 0 0 90 0 0 cm /Z Do Q"),
               stream(b"/Subtype/Form/BBox[0 0 200 200]" + filter, form),
               stream(b"/Subtype/Form/BBox[0 0 200 200]/Resources<</XObject<</I 11 0 R>>>>",
                      b"q 90 0 0 90 0 0 cm /I Do Q"),
               stream(b"/Subtype/Image/Width 8/Height 8/BitsPerComponent 8/ColorSpace/DeviceGray" + filter,
                      picture),
               stream(b"/Type/Metadata/Subtype/XML" + filter, code(b"<x/>" * 8, cut=True)),
               stream(b"/Subtype/Image/Width 8/Height 8/BitsPerComponent 8/ColorSpace/DeviceGray" + filter,
                      code(bytes(range(64)), end=False)),
               b"<</Type/Font/Subtype/TrueType/BaseFont/Cut/FirstChar 32/LastChar 32/Widths[500]"
               b"/FontDescriptor 15 0 R>>",
               descriptor % 16, stream(filter, program),
               b"<</Type/Page/Parent 2 0 R/Contents 18 0 R/Resources<</Font<</F 14 0 R>>>>>>",
               stream(b"", b"BT /F 12 Tf 10 10 Td ( ) Tj ET"), *CID_FONT, descriptor % 22,
               stream(filter, cid_program),
               b"<</Type/Page/Parent 2 0 R/Contents 24 0 R/Resources<</Font<</F 19 0 R>>>>>>",
               stream(b"", b"BT /F 12 Tf 10 10 Td <0001> Tj ET")]
    raw_pdf("a.pdf", objects)
    return form, picture, program, cid_program


# Compressing every stream again, and only fonts' programs, which names pages 4 and 5 once; data
# coded by each filter, and by a chain whose front filter is that one.
@pytest.mark.parametrize("coder", [LZW, FLATE, hex_of(LZW), hex_of(FLATE)], ids=["LZW", "Flate", "LZW-hex", "Flate-hex"])
@pytest.mark.parametrize("options, pages, undrawn", [
    pytest.param("", [1, 2, 4, 5], ["a.pdf, object 12: " + UNDRAWN_CUT], id="streams"),
    pytest.param("[Document.Optimization] / Full=No / Fonts=Yes / Streams=No / NamedDestinations=No",
                 [4, 5], [], id="fonts"),
])
def test_pages_that_draw_a_stream_cut_short_are_named_where_it_is_compressed_again(coder, options, pages, undrawn):
    cut = cut_drawings(coder)
    message = korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf", options=options)
    assert [line.split("\\")[-1] for line in message.splitlines()] == [
        f"a.pdf, page {page}: Warning: [PDFqv Pro 35] Part of the page was left out: " + DRAWS_CUT
        for page in pages] + undrawn
    written = pathlib.Path("out.pdf").read_bytes()
    assert all(data in written for data in cut)
    # Other readers take the file as they took its source: its structure sound, with warnings of
    # the cut streams at most, and every page drawn.
    assert subprocess.run(["qpdf", "--check", "out.pdf"], capture_output=True).returncode in (0, 3)
    shell("pdftoppm -r 10 -gray out.pdf page")
    assert len(list(pathlib.Path().glob("page-*.pgm"))) == 5


def deep_page_tree(depth=300):
    """A page below `depth` levels of the page tree, which inherits its box and font from the top,
    and a page right below the top."""
    font, nodes = 3, list(range(4, 4 + depth))
    deep, top = 4 + depth, 6 + depth
    objects = {1: b"<</Type/Catalog/Pages 2 0 R>>",
               2: b"<</Type/Pages/Count 2/Kids[4 0 R %d 0 R]/MediaBox[0 0 500 400]"
                  b"/Resources<</Font<</F %d 0 R>>>>>>" % (top, font),
               font: b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"}
    for parent, node, kid in zip([2] + nodes, nodes, nodes[1:] + [deep]):
        objects[node] = b"<</Type/Pages/Count 1/Parent %d 0 R/Kids[%d 0 R]>>" % (parent, kid)
    for page, parent, word in ((deep, nodes[-1], b"DEEP"), (top, 2, b"TOP")):
        objects[page] = b"<</Type/Page/Parent %d 0 R/Contents %d 0 R>>" % (parent, page + 1)
        objects[page + 1] = stream(b"", b"BT /F 20 Tf 100 200 Td (%s) Tj ET" % word)
    raw_pdf("a.pdf", [objects[number] for number in sorted(objects)])


def deep_field_tree(depth=40):
    """A form whose one field, on no page, holds its value `depth` levels down."""
    fields = [f"<</T(f{n})/Kids[{11 + n} 0 R]" + (f"/Parent {9 + n} 0 R>>" if n else ">>")
              for n in range(depth - 1)]
    fields.append(f"<</T(f{depth - 1})/FT/Tx/V(deep)/Parent {8 + depth} 0 R>>")
    write_pdf("a.pdf", ["a"], catalog="/AcroForm<</Fields[10 0 R]>>", objects=fields)


def deep_order(depth=40):
    """A group that the page uses, listed in labelled groups of groups `depth` deep."""
    order = "".join(f"[(l{n})" for n in range(depth)) + "10 0 R" + "]" * depth
    write_pdf("a.pdf", ["a"], page="/Resources<</Font<</F 3 0 R>>/Properties<</oc 10 0 R>>>>",
              catalog=f"/OCProperties<</OCGs[10 0 R]/D<</Order[{order}]>>>>",
              objects=["<</Type/OCG/Name(g)>>"])


def order_labels(file):
    """The labels down the first group of the first group, and the name of the group below them."""
    objects = objects_of(file)

    def follow(value):
        return objects[value] if isinstance(value, str) and value.endswith(" R") else value

    catalog = next(value for value in objects.values() if isinstance(value, dict) and value.get("/Type") == "/Catalog")
    group, labels = follow(follow(follow(catalog["/OCProperties"])["/D"])["/Order"])[0], []
    while isinstance(follow(group), list):
        labels.append(follow(group)[0][2:])
        group = follow(group)[1]
    return labels, follow(group)["/Name"]


# Each case: the file, the tool, its output and options, and what comes out of it.
KEPT = [
    pytest.param(deep_page_tree, "/o:p<Auto Number>.pdf", "Mode=OneToOne",
                 lambda: [page_texts(f"p0{n}.pdf") for n in (1, 2)] == [["DEEP"], ["TOP"]],
                 id="a-page-tree-300-deep-split"),
    pytest.param(deep_page_tree, "/o:m.pdf", "",
                 lambda: page_texts("m.pdf") == ["DEEP", "TOP", "a"], id="a-page-tree-300-deep-merged"),
    pytest.param(deep_field_tree, "/o:m.pdf", "",
                 lambda: field_values("m.pdf") == [(".".join(f"f{n}" for n in range(40)), "u:deep")],
                 id="a-field-tree-40-deep-merged"),
    pytest.param(deep_order, "/o:m.pdf", "",
                 lambda: order_labels("m.pdf") == ([f"l{n}" for n in range(40)], "u:g"),
                 id="an-order-of-groups-40-deep-merged"),
]


@pytest.mark.parametrize("make, output, options, kept", KEPT)
def test_what_is_nested_deep_is_kept_whole_without_a_word(make, output, options, kept):
    make()
    write_pdf("b.pdf", ["a"])
    inputs = ["/i:a.pdf"] if "Mode" in options else ["/i:a.pdf", "/i:b.pdf"]
    assert korrin("RuzadOdADE", *inputs, output, options="[Conversion.Pages] / " + options) == ""
    assert kept()


def test_arrays_nested_past_any_use_are_refused_by_their_cause():
    nested = b"[" * 250 + b"]" * 250
    raw_pdf("a.pdf", [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
                      b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 600 800]/PieceInfo%s>>" % nested])
    message = korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt", status=1)
    assert message.split("\\")[-1] == ("a.pdf: Error: [PDF Trellan 35] Invalid object structure: "
                                        "arrays and dictionaries are nested more than 200 deep\n")


MIB = 1 << 20


@pytest.mark.parametrize("content", [
    b"BT /F 20 Tf 100 200 Td (Near) Tj 5000000 0 Td (Far) Tj ET",
    b"BT /F 20 Tf 9999000 200 Td (Far) Tj ET BT /F 20 Tf 100 200 Td (Near) Tj ET",
    b"BT /F 20 Tf 100 200 Td (Near) Tj 10000000 0 Td (Far) Tj ET",
    b"BT /F 20 Tf 100 200 Td (Near) Tj 0 -20000000 Td (Far) Tj ET",
    b"BT /F 1 Tf 100 200 Td " + b"(%s) Tj " % (b"x" * MIB) * 11 + b"ET",
    b"BT /F 2 Tf 100 200 Td " + b"(%s) Tj " % (b"x" * MIB) * 12 + b"ET",
], ids=["far right", "just inside the bound", "past the bound right", "past the bound down", "long line",
        "a line past the bound"])
def test_text_placed_off_the_page_is_left_out_however_far(content):
    """The judges read only what lies on the page, of the long lines the characters that the page
    holds, each half a point or a point wide."""
    page_pdf(content)
    message = korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt",
                     options="[Extraction.Text] / Type=Plain / Plain.CodePage=65001 / WordSpaceMode=Single")
    assert message == ""
    words = pathlib.Path("o.txt").read_text(encoding="utf-8-sig").split()
    for judge in ("pdftotext -raw a.pdf -", "mutool draw -q -F txt -o - a.pdf 2>/dev/null"):
        shown = shell(judge).split()
        assert shown == words if "Near" in words else (len(shown) == len(words) == 1 and
                                                        abs(len(shown[0]) - len(words[0])) <= 1)


NEAR = b"q 9 0 0 9 100 100 cm /I Do Q "
FAR_PICTURES = "it places %s 10000000 points or more from the corner of the page, and %s left out"


@pytest.mark.parametrize("content, kept, said", [
    (NEAR + b"q 9 0 0 9 9999000 100 cm /I Do Q", 2, None),
    (NEAR + b"q 9 0 0 9 20000000 100 cm /I Do Q", 1, FAR_PICTURES % ("a picture", "that picture is")),
    (NEAR + b"q 9 0 0 9 100 -10000000 cm /I Do Q q 1 0 0 1 0 0 cm 9 0 0 9 100 100000000 cm /I Do Q", 1,
     FAR_PICTURES % ("2 pictures", "they are")),
    # The text lies off the page, which no reader sees, and is left out as such.
    (NEAR + b"q 9 0 0 9 20000000 100 cm /I Do Q BT /F 20 Tf 100 200 Td 10000000 0 Td (Far) Tj ET", 1,
     FAR_PICTURES % ("a picture", "that picture is")),
], ids=["just inside", "too far right", "two too far", "text and a picture too far"])
def test_pictures_placed_far_from_the_page_are_named_where_the_text_export_leaves_them_out(content, kept, said):
    """Both pictures are drawn, as an independent reader lists them; the export keeps those that lie
    within the bound. Plain text has no pictures, and so leaves nothing out for them."""
    page_pdf(content)
    assert len(shell("pdfimages -list a.pdf").splitlines()) - 2 == content.count(b"/I Do")
    message = korrin("TextFromPDF", "/i:a.pdf", "/o:o.rtf")
    assert [line.split("\\")[-1] for line in message.splitlines()] == ([LEFT_OUT + said] if said else [])
    assert pathlib.Path("o.rtf").read_text(encoding="ascii").count("\\pict") == kept
    plain = korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt", options="[Extraction.Text] / Type=Plain")
    assert plain == ""
