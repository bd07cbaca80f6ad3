"""Words kept apart in every font, what a layer hides left out, and columns, stamps and notes read
as a person reads them, as poppler and MuPDF both read them."""

import math
import pathlib
import random
import re
import unicodedata
import zlib

import pytest
from fontTools.misc import eexec
from fontTools.misc.psCharStrings import T1CharString

from documents import korrin, shell, work_folder  # noqa: F401
from test_unusual_files import raw_pdf, stream

LIBERATION_MONO = pathlib.Path("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf")
HELVETICA = b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"
COURIER = b"<</Type/Font/Subtype/Type1/BaseFont/Courier>>"


def page_pdf(content, fonts=(HELVETICA,), objects=(), catalog=b"", properties=b""):
    """One page with the fonts /F0, /F1 ... as objects 5 on, and `objects` numbered after them."""
    names = b"".join(b"/F%d %d 0 R" % (n, 5 + n) for n in range(len(fonts)))
    raw_pdf("a.pdf", [
        b"<</Type/Catalog/Pages 2 0 R%s>>" % catalog,
        b"<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox[0 0 600 800]>>",
        b"<</Type/Page/Parent 2 0 R/Contents 4 0 R/Resources<</Font<<%s>>%s>>>>"
        % (names, b"/Properties<<%s>>" % properties if properties else b""),
        stream(b"", content), *fonts, *objects])


def text(x, y, shown, font=0, size=10):
    return b"BT /F%d %d Tf %g %g Td (%s) Tj ET\n" % (font, size, x, y, shown)


def exported(kind="Plain", mode=None):
    output = "o.txt" if kind == "Plain" else f"o.{kind.lower()}"
    space = f" / WordSpaceMode={mode}" if mode else ""
    plain = " / Plain.CodePage=65001" if kind == "Plain" else ""
    errors = korrin("TextFromPDF", "/i:a.pdf", f"/o:{output}",
                    options=f"[Extraction.Text] / Type={kind}{plain}{space}")
    assert errors == ""
    return pathlib.Path(output).read_text(encoding="utf-8-sig" if kind == "Plain" else "ascii")


def judged():
    """The words of the page where the two readers agree."""
    poppler = shell("pdftotext a.pdf -").split()
    assert shell("mutool draw -q -F txt a.pdf 2>/dev/null").split() == poppler
    return poppler


# Fonts that give no widths of their own.
def unmeasured(base, subtype=b"TrueType", descriptor=b""):
    return b"<</Type/Font/Subtype/%s/BaseFont/%s/Encoding/WinAnsiEncoding%s>>" % (subtype, base, descriptor)


def embedded_mono_pdf(content=text(50, 700, b"words with spaces here") + text(50, 680, b"and more")):
    """A program with the widths of a fixed face, under a name that says nothing of it."""
    program = LIBERATION_MONO.read_bytes()
    font = (b"<</Type/Font/Subtype/TrueType/BaseFont/Quirk/Encoding/WinAnsiEncoding/FontDescriptor 6 0 R>>")
    page_pdf(content, fonts=[font],
             objects=[b"<</Type/FontDescriptor/FontName/Quirk/Flags 32/FontBBox[0 -300 600 900]/ItalicAngle 0"
                      b"/Ascent 800/Descent -200/CapHeight 700/StemV 80/FontFile2 7 0 R>>",
                      stream(b"/Filter/FlateDecode/Length1 %d" % len(program), zlib.compress(program))])


def type3_pdf(scale, size):
    """Glyphs of 10 points drawn in a few units of a small matrix at a large size."""
    unit = 10 / (size * scale)  # the units of 10 points
    letters = sorted(set("Please be sure to pay on time") - {" "})
    names = b" ".join(b"/%s" % c.encode() for c in letters)
    procs = b"".join(b"/%s %d 0 R" % (c.encode(), 7 + n) for n, c in enumerate(letters))
    widths = b" ".join(b"%g" % (unit * w) for w in [0.3] + [0.55] * len(letters))
    glyph = stream(b"", b"%g 0 0 0 %g %g d1 0 0 %g %g re f" % (unit * 0.55, unit * 0.5, unit * 0.7,
                                                               unit * 0.5, unit * 0.7))
    font = (b"<</Type/Font/Subtype/Type3/FontBBox[0 0 %g %g]/FontMatrix[%g 0 0 %g 0 0]/FirstChar 32"
            b"/LastChar %d/Widths[%s]/Encoding<</Type/Encoding/Differences[32/space %s]>>"
            b"/CharProcs<</space 6 0 R %s>>/Resources<<>>>>"
            % (unit, unit, scale, scale, 32 + len(letters), widths, names, procs))
    codes = {c: bytes([33 + n]) for n, c in enumerate(letters)} | {" ": b" "}
    shown = [b"".join(codes[c] for c in line) for line in ("Please be sure", "to pay on time")]
    content = b"".join(b"BT /F0 %d Tf 50 %d Td <%s> Tj ET\n" % (size, 700 - 14 * n, s.hex().encode())
                       for n, s in enumerate(shown))
    page_pdf(content, fonts=[font], objects=[stream(b"", b"%g 0 d0" % (unit * 0.3)), *[glyph] * len(letters)])


def type1_program(widths):
    """A Type 1 program of boxes, each as wide as `widths` gives by its glyph's name, in the
    standard encoding: the clear part, the encrypted one and the closing zeros."""
    def encrypted(data, key):
        return eexec.encrypt(b"\0\0\0\0" + data, key)[0]

    def glyph(width):
        outline = T1CharString(program=[0, width, "hsbw", 50, 0, "rmoveto", width - 100, "hlineto", 600,
                                        "vlineto", 100 - width, "hlineto", "closepath", "endchar"])
        outline.compile()
        return encrypted(outline.bytecode, 4330)

    clear = (b"%!PS-AdobeFont-1.0: Quirk 001.000\n11 dict begin\n/FontName /Quirk def\n/Encoding StandardEncoding def\n"
             b"/PaintType 0 def\n/FontType 1 def\n/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n"
             b"/FontBBox {0 -200 1000 800} readonly def\ncurrentdict end\ncurrentfile eexec\n")
    private = (b"dup /Private 8 dict dup begin\n/RD {string currentfile exch readstring pop} executeonly def\n"
               b"/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n/lenIV 4 def\n"
               b"/BlueValues [] def\n/password 5839 def\n/Subrs 1 array\ndup 0 5 RD %s NP\nND\n"
               b"2 index /CharStrings %d dict dup begin\n" % (encrypted(b"\x0b", 4330), len(widths) + 1))
    for name, width in {".notdef": 500, **widths}.items():
        private += b"/%s %d RD %s ND\n" % (name.encode(), len(glyph(width)), glyph(width))
    private += b"end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile closefile\n"
    return clear, encrypted(private, 55665), b"0" * 512 + b"\ncleartomark\n"


def embedded_type1_pdf(name):
    """Words set apart by the widths of an embedded Type 1 program, which the font gives neither
    widths nor an encoding for; poppler measures them by a standard face."""
    line = "The quick brown fox jumps over the lazy dogs"
    widths = {letter: 350 + n * 137 % 500 for n, letter in enumerate(sorted(set(line) - {" "}))}
    parts = type1_program(widths)
    content, x = b"", 50
    for word in line.split():
        content += b"BT /F0 12 Tf %g 700 Td (%s) Tj ET\n" % (x, word.encode())
        x += sum(widths[letter] for letter in word) * 12 / 1000 + 3
    page_pdf(content, fonts=[b"<</Type/Font/Subtype/Type1/BaseFont/%s/FontDescriptor 6 0 R>>" % name],
             objects=[b"<</Type/FontDescriptor/FontName/%s/Flags 32/FontBBox[0 -200 1000 800]/ItalicAngle 0"
                      b"/Ascent 800/Descent -200/CapHeight 700/StemV 80/FontFile 7 0 R>>" % name,
                      stream(b"/Length1 %d/Length2 %d/Length3 %d" % tuple(map(len, parts)), b"".join(parts))])
    return line.split()


def full_line(first, second):
    """A line that fills the column and ends in `first`, and the line below it."""
    return (b"BT /F0 10 Tf 50 700 Td [(we pack the bags for a long and cold day out on the)-333(%s)] TJ ET "
            b"BT /F0 10 Tf 50 688 Td (%s and more) Tj ET" % (first, second))


FORM = [(b"Name:", b"John Smith"), (b"Date of birth:", b"3 June 1970"), (b"Address:", b"4 Market Street"),
        (b"Town:", b"Central City"), (b"Phone:", b"0123 456789"), (b"Email:", b"john@example.org"),
        (b"Policy:", b"ZX-1234-5678")]


def filled_form_pdf(drop, size):
    """Labels, and values filled in beside them a little lower, as the fields of a form set them."""
    page_pdf(b"".join(text(50, 700 - 18 * n, label) + text(130, 700 - 18 * n - drop, value, size=size)
                      for n, (label, value) in enumerate(FORM)))


def codes_in_columns_pdf():
    """Two columns of entries whose codes, in brackets, are set in a larger bold face; the right
    column stands half a line higher, so that a line of the page takes in an entry of each."""
    content = b"".join(text(50, 760 - 13.2 * n, line, size=11)
                       for n, line in enumerate([b"This page lists the codes", b"of the glyphs of a font,",
                                                 b"two columns of them."]))
    for column, x in enumerate((50, 250)):
        for n in range(12):
            content += b"BT /F0 11 Tf %g %g Td (No. a%d [) Tj /F1 13 Tf (x%d) Tj /F0 11 Tf (]) Tj ET\n" % (
                x, 700 - 13.2 * n + 5.8 * column, n, 2701 + n + 20 * column)
    page_pdf(content, fonts=[b"<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>", b"<</Type/Font/Subtype/Type1/BaseFont/Times-Bold>>"])


CASES = {
    "Arial without widths": lambda: page_pdf(b"BT /F0 12 Tf 50 700 Td (words with spaces here) Tj ET",
                                             fonts=[unmeasured(b"Arial")]),
    "Times New Roman without widths": lambda: page_pdf(
        b"BT /F0 12 Tf 50 700 Td (words with spaces here) Tj 0 -20 Td (and a second line) Tj ET",
        fonts=[unmeasured(b"TimesNewRomanPS-BoldMT")]),
    "Verdana without widths": lambda: page_pdf(b"BT /F0 12 Tf 50 700 Td (words with spaces here) Tj ET",
                                               fonts=[unmeasured(b"Verdana", b"Type1")]),
    "widths in the program alone": embedded_mono_pdf,
    "Type 3 at 0.0042 and size 58": lambda: type3_pdf(0.0042, 58),
    "a line that begins with a hyphen-minus": lambda: page_pdf(full_line(b"trip", b"- warm clothes")),
    "a number with a sign at the start of a line": lambda: page_pdf(full_line(b"about", b"-5 degrees")),
    "a word space beside the ends of the lines around it": lambda: page_pdf(
        text(50, 700, b"The first of these lines is set", 0)
        + text(50, 688, b"in Courier and goes on by half an inch", 0)
        + text(50, 676, b"beyond the two lines around it.", 0), fonts=[COURIER]),
    "values of a form set below their labels": lambda: filled_form_pdf(3, 10),
    "values of a form in a smaller face set a little below": lambda: filled_form_pdf(1, 8),
    "a word in two faces beside a column set higher": codes_in_columns_pdf,
    "an embedded Type 1 without widths or encoding": lambda: embedded_type1_pdf(b"Quirk"),
    "an embedded Type 1 under a standard face's name": lambda: embedded_type1_pdf(b"Helvetica"),
}


@pytest.mark.parametrize("case", CASES)
def test_words_are_kept_apart_and_lines_in_order(case):
    """As the two readers agree, or as the maker of a page they differ on gives its words."""
    shown = CASES[case]()
    assert exported().split() == (shown or judged())


def test_the_widths_of_the_program_place_its_text_as_it_draws_it():
    """Poppler measures such a font with a like face in any case, MuPDF as the program draws it."""
    embedded_mono_pdf(text(50, 700, b"illi") + text(74, 700, b"cit words"))
    words = exported().split()
    assert words == shell("mutool draw -q -F txt a.pdf 2>/dev/null").split() == ["illicit", "words"]


BODY = ["The first line of the body runs across the page here",
        "and the second line of the body follows it closely",
        "while the third line goes on below the two of them",
        "until the fourth line ends the short paragraph now"]


def stamped_pdf(stamp, degrees):
    content = b"".join(text(50, 700 - 14 * n, line.encode(), size=12) for n, line in enumerate(BODY))
    turn = math.radians(degrees)
    content += b"BT /F0 24 Tf %f %f %f %f 200 660 Tm (%s) Tj ET" % (
        math.cos(turn), math.sin(turn), -math.sin(turn), math.cos(turn), stamp)
    page_pdf(content)


@pytest.mark.parametrize("stamp, degrees", [(b"APPROVED", 10), (b"DRAFT COPY", 45)])
def test_a_stamp_at_a_slant_is_a_block_of_its_own(stamp, degrees):
    """Poppler reads the lines of the body as they are, and the stamp a letter at a time."""
    stamped_pdf(stamp, degrees)
    body = " ".join(BODY).split()
    assert " ".join(body) in " ".join(shell("pdftotext a.pdf -").split())
    words = exported().split()
    assert words == shell("mutool draw -q -F txt a.pdf 2>/dev/null").split() == body + stamp.decode().split()


HEBREW = "אבגדהוזחטיכלמנסעפצקרשת "


def hebrew_columns_pdf():
    """Two columns of eight lines, the first to be read on the right, each line drawn from the left."""
    font, objects = unicode_font(HEBREW)
    dice = random.Random(4)
    word = lambda: "".join(dice.choice(HEBREW[:-1]) for _ in range(dice.randint(3, 6)))  # noqa: E731
    columns = [[" ".join(word() for _ in range(5)) for _ in range(8)] for _ in range(2)]
    content = b"".join(b"BT /F0 10 Tf %d %d Td %s Tj ET\n" % (x, 700 - 14 * n, unicode_codes(line[::-1]))
                       for lines, x in zip(columns, (320, 50)) for n, line in enumerate(lines))
    page_pdf(content, fonts=[font], objects=objects)
    return " ".join(line for lines in columns for line in lines).split()


def test_the_columns_of_a_page_written_from_the_right_are_read_from_the_right():
    """MuPDF reads the columns so too, but writes each line as it is drawn."""
    read = hebrew_columns_pdf()
    words = exported().split()
    assert words == shell("pdftotext a.pdf -").replace("\u202b", "").replace("\u202c", "").split() == read


def unicode_font(characters):
    """A composite font whose code n, from 1, is the nth of `characters`, and its objects 6 to 8."""
    pairs = b" ".join(b"<%04x> <%s>" % (n, c.encode("utf-16-be").hex().encode())
                      for n, c in enumerate(characters, 1))
    return (b"<</Type/Font/Subtype/Type0/BaseFont/U/Encoding/Identity-H/DescendantFonts[6 0 R]/ToUnicode 7 0 R>>",
            [b"<</Type/Font/Subtype/CIDFontType2/BaseFont/U/FontDescriptor 8 0 R/DW 500"
             b"/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>>>",
             stream(b"", b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n1 begincodespacerange\n"
                         b"<0000> <FFFF>\nendcodespacerange\n%d beginbfchar\n%s\nendbfchar\nendcmap end end"
                    % (len(characters), pairs)),
             b"<</Type/FontDescriptor/FontName/U/Flags 4/FontBBox[0 0 1000 1000]/ItalicAngle 0/Ascent 800"
             b"/Descent -200/CapHeight 700/StemV 80>>"])


def unicode_codes(shown, characters=HEBREW):
    return b"<%s>" % b"".join(b"%04x" % (characters.index(c) + 1) for c in shown)


def optional_content_pdf(membership):
    """Group On is on and Off is off; the marked text belongs to `membership`."""
    page_pdf(b"/OC /M BDC BT /F0 10 Tf 50 700 Td (Marked words) Tj ET EMC BT /F0 10 Tf 50 680 Td (Last line) Tj ET",
             objects=[b"<</Type/OCG/Name(On)>>", b"<</Type/OCG/Name(Off)>>", membership],
             catalog=b"/OCProperties<</OCGs[6 0 R 7 0 R]/D<</OFF[7 0 R]>>>>",
             properties=b"/M 8 0 R")


VISIBILITY = {
    "And of on and not off": (b"<</Type/OCMD/VE[/And 6 0 R[/Not 7 0 R]]>>", True),
    "Or of off and not on": (b"<</Type/OCMD/VE[/Or 7 0 R[/Not 6 0 R]]>>", False),
    "Not of on, beside groups and a policy that show it": (
        b"<</Type/OCMD/OCGs[6 0 R]/P/AnyOn/VE[/Not 6 0 R]>>", False),
    "And of on, beside groups and a policy that hide it": (
        b"<</Type/OCMD/OCGs[7 0 R]/P/AllOn/VE[/And 6 0 R]>>", True),
}


@pytest.mark.parametrize("case", VISIBILITY)
def test_a_visibility_expression_decides_what_is_shown(case):
    membership, shown = VISIBILITY[case]
    optional_content_pdf(membership)
    words = exported().split()
    assert words == shell("pdftotext a.pdf -").split()
    assert words == (["Marked", "words"] if shown else []) + ["Last", "line"]


def gb18030_pdf(words, cmap):
    """Words in a font of the Adobe collection for simplified Chinese, coded as GB 18030 is."""
    page_pdf(b"BT /F0 12 Tf 50 700 Td <%s> Tj ET" % words.encode("gb18030").hex().encode(), fonts=[
        b"<</Type/Font/Subtype/Type0/BaseFont/STSong-Light/Encoding/%s/DescendantFonts[6 0 R]>>" % cmap],
        objects=[b"<</Type/Font/Subtype/CIDFontType0/BaseFont/STSong-Light/FontDescriptor 7 0 R/DW 1000"
                 b"/CIDSystemInfo<</Registry(Adobe)/Ordering(GB1)/Supplement 4>>>>",
                 b"<</Type/FontDescriptor/FontName/STSong-Light/Flags 4/FontBBox[0 -200 1000 900]/ItalicAngle 0"
                 b"/Ascent 880/Descent -120/CapHeight 700/StemV 80>>"])


@pytest.mark.parametrize("cmap", [b"GBK2K-H", b"GBK2K-V"])
def test_the_codes_of_gb_18030_give_their_characters(cmap):
    """Codes of two bytes, which both readers know, and of four, of which they know none."""
    words = "中文 é ǹ ㄦ À Āā ₪ 丂 𠀀"
    gb18030_pdf(words, cmap)
    two_bytes = [word for word in words.split() if all(len(c.encode("gb18030")) <= 2 for c in word)]
    for reader in ("pdftotext a.pdf -", "mutool draw -q -F txt a.pdf 2>/dev/null"):
        assert [word for word in shell(reader).split() if word in two_bytes] == two_bytes
    assert exported().split() == words.split()


def presentation_forms_pdf():
    """Arabic in its positional forms and the ligature of lam and alef, drawn from the left, and a
    letter beyond U+FFFF."""
    forms = "\ufefb \ufeb3\ufee0\ufee8\ufe8e\ufee1"
    characters = sorted(set(forms + "A\U0001d400 "))
    font, objects = unicode_font(characters)
    page_pdf(b"BT /F0 12 Tf 50 700 Td %s Tj ET BT /F0 12 Tf 50 650 Td %s Tj ET"
             % (unicode_codes(forms[::-1], characters), unicode_codes("A\U0001d400A", characters)),
             fonts=[font], objects=objects)


def test_arabic_presentation_forms_are_written_as_their_letters():
    """Poppler writes the forms as they are, which their compatibility decomposition makes letters."""
    presentation_forms_pdf()
    poppler = shell("pdftotext a.pdf -").translate({0x202a: None, 0x202b: None, 0x202c: None})
    arabic = ["\u0644\u0627", "\u0633\u0644\u0646\u0627\u0645"]
    assert unicodedata.normalize("NFKC", poppler).split()[:2] == arabic
    assert exported().split() == arabic + ["A\U0001d400A"]


def test_a_character_beyond_u_ffff_that_the_code_page_lacks_is_one_question_mark():
    presentation_forms_pdf()
    result = korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt",
                    options="[Extraction.Text] / Type=Plain / Plain.CodePage=1252", status=None)
    assert pathlib.Path("o.txt").read_bytes().split()[-1] == b"A?A"
    assert "\U0001d400" in result.stderr


def test_the_codes_that_the_windows_encoding_leaves_unused_are_its_bullet():
    page_pdf(b"BT /F0 12 Tf 50 700 Td (\x7f one \x81 two \x8d three \x8f four \x90 five \x9d six \x95 seven) Tj ET",
             fonts=[b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>"])
    assert exported().split() == judged() == "\u2022 one \u2022 two \u2022 three \u2022 four \u2022 five \u2022 six " \
        "\u2022 seven".split()


def rtf_paragraphs(rtf):
    """Each paragraph's control words before its text, and its text."""
    return re.findall(r"\\pard((?:\\[a-z]+-?\d*)*)(.*?)\\par\b", rtf, re.S)


def test_a_paragraph_written_from_the_right_runs_from_the_right_in_rtf():
    font, objects = unicode_font(HEBREW + "Latin")
    page_pdf(b"BT /F0 10 Tf 50 700 Td %s Tj ET BT /F0 10 Tf 50 600 Td %s Tj ET"
             % (unicode_codes("אבג דהו Latin"[::-1], HEBREW + "Latin"), unicode_codes("Latin a", HEBREW + "Latin")),
             fonts=[font], objects=objects)
    paragraphs = rtf_paragraphs(exported("RTF"))
    assert [("\\rtlpar" in words) for words, _ in paragraphs] == [True, False]


COURIER_TABLE = [("Item", "Count", "Price"), ("Apples", "12", "0.50"), ("Pears", "7", "1.25"),
                 ("Plums in syrup", "130", "12.00")]


def test_proportional_spaces_are_counted_in_the_face_s_own_space():
    """The columns of a table in Courier start at the same character on every line."""
    content = b"".join(text(50 + 6 * column, 700 - 12 * row, cell.encode(), font=0)
                       for row, cells in enumerate(COURIER_TABLE) for cell, column in zip(cells, (0, 20, 30)))
    page_pdf(content, fonts=[COURIER])
    lines = [line for line in exported(mode="Proportional").splitlines() if line.strip()]
    assert [[line.index(cell) for cell in cells] for line, cells in zip(lines, COURIER_TABLE)] == [[0, 20, 30]] * 4


def test_marked_content_that_gives_its_text_is_written_as_that_text():
    """As poppler writes it: a ligature glyph without a character, a check mark meant as a word,
    and glyphs that stand for nothing. MuPDF writes the glyphs."""
    raw_pdf("a.pdf", [
        b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox[0 0 600 800]>>",
        b"<</Type/Page/Parent 2 0 R/Contents 4 0 R/Resources<</Font<</F0 5 0 R/F1 6 0 R>>>>>>",
        stream(b"", b"BT /F0 12 Tf 50 700 Td (the ) Tj /Span<</ActualText(fi)>> BDC (\x01) Tj EMC (nal line) Tj ET "
                    b"BT /F1 12 Tf 50 680 Td /Span<</ActualText<FEFF005900650073>>> BDC (4) Tj EMC ET "
                    b"BT /F0 12 Tf 70 680 Td (is the answer) Tj ET "
                    b"BT /F0 12 Tf 50 660 Td /Span<</ActualText()>> BDC (xx) Tj EMC ( end) Tj ET"),
        b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding<</Differences[1/g123]>>>>",
        b"<</Type/Font/Subtype/Type1/BaseFont/ZapfDingbats>>"])
    assert exported().split() == shell("pdftotext a.pdf -").split() == "the final line Yes is the answer end".split()


def test_a_heading_spaced_out_is_a_line_of_words_apart_from_the_text_below_it():
    """Poppler reads the heading's words and the lines as the page shows them; MuPDF writes each
    letter of the heading as a word."""
    page_pdf(b"BT /F0 10 Tf 50 700 Td 3 Tc (ANNUAL REPORT OF THE BOARD) Tj ET\n"
             + text(50, 640, b"The body text of the page follows here."))
    lines = [line for line in exported().splitlines() if line]
    assert lines == [line for line in shell("pdftotext a.pdf -").splitlines() if line] == [
        "ANNUAL REPORT OF THE BOARD", "The body text of the page follows here."]


def test_the_letters_of_one_glyph_keep_their_order_in_a_line_read_from_the_right():
    """Lam with alef drawn as one glyph, whose letters the font gives in the order they are read;
    poppler turns them round with the line, and MuPDF writes the line as it is drawn."""
    shown = ["\u0628", "\u0627", "\u062a", "\u0643", " ", "\u0645", "\u0644\u0627", "\u0633"]
    font, objects = unicode_font(shown)
    page_pdf(b"BT /F0 12 Tf 50 700 Td %s Tj ET" % unicode_codes(shown, shown), fonts=[font], objects=objects)
    assert exported().split() == ["\u0633\u0644\u0627\u0645", "\u0643\u062a\u0627\u0628"]


def test_a_number_keeps_its_signs_in_a_line_read_from_the_right():
    """Each number with its percent or currency sign is read from the left, as the bidirectional
    rules give; poppler moves the spaces around them, and MuPDF writes the line as it is drawn."""
    read = "מחיר 50% הנחה ועוד $100 או ₪50 בלבד"
    shown = " ".join(word if any(c.isdigit() for c in word) else word[::-1] for word in reversed(read.split()))
    characters = sorted(set(read))
    font, objects = unicode_font(characters)
    page_pdf(b"BT /F0 12 Tf 50 700 Td %s Tj ET" % unicode_codes(shown, characters), fonts=[font], objects=objects)
    assert exported().split() == read.split()


def test_a_note_in_the_margin_is_read_apart_from_the_lines_beside_it():
    """A wide column of running text, and a note of three smaller lines that are not level with it."""
    dice = random.Random(7)
    words = "the of and to in is was for on that with as by at from his her an be this which or had are".split()
    line = lambda: " ".join(dice.choice(words) + dice.choice(["", "s", "ed", "ing"]) for _ in range(13))  # noqa: E731
    content = b"".join(text(50, 720 - 13 * n, line().encode()) for n in range(18))
    content += b"".join(text(480, 676 - 13 * n, note, size=8)
                        for n, note in enumerate([b"Margin note", b"reader follows", b"it here"]))
    page_pdf(content, fonts=[b"<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"])
    assert exported().split() == judged()


HELVETICA_BOLD = b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica-Bold>>"


def column_lines(dice, count, width):
    """Lines of running text in Helvetica at 10 points that fit a column `width` wide."""
    words = "the of and to in is was for on that with as by at from river stone market harbour".split()
    lines = []
    for _ in range(count):
        line = [dice.choice(words)]
        while True:
            word = dice.choice(words) + dice.choice(["", "s", "ed", "ing"])
            if len(" ".join(line + [word])) * 5.8 > width:
                break
            line.append(word)
        lines.append(" ".join(line))
    return lines


def newsletter_pdf():
    """Three columns; a headline over the first two, beside the top of the third, which starts higher."""
    dice = random.Random(4)
    content = b"BT /F1 20 Tf 50 740 Td (Stone garden opens by the river) Tj ET\n"
    for x, top, count in [(50, 700, 40), (220, 700, 40), (390, 750, 44)]:
        content += b"".join(text(x, top - 12 * n, line.encode()) for n, line in enumerate(column_lines(dice, count, 150)))
    page_pdf(content, fonts=[HELVETICA, HELVETICA_BOLD])
    return "Stone garden opens by the river".split()


def lists_side_by_side_pdf():
    """Two columns of headed lists, no running text, on baselines of their own: the right one starts
    lower and is set wider apart."""
    sections = [
        [(b"Canvas element", [b"width unsigned long", b"height unsigned long"]),
         (b"Methods", [b"toDataURL string type", b"getContext string id", b"save void", b"restore void"]),
         (b"Transformation", [b"scale float x", b"rotate float angle", b"translate float y"])],
        [(b"Compositing", [b"globalAlpha float one", b"operation string over"]),
         (b"Line styles", [b"lineWidth float wide", b"lineCap string butt", b"lineJoin string miter"])]]
    content = b""
    for x, top, pitch, heads in [(50, 740, 12, sections[0]), (310, 735, 13.5, sections[1])]:
        y = top
        for head, rows in heads:
            content += text(x, y, head, font=1, size=11)
            y -= pitch + 4
            for row in rows:
                content += text(x, y, row)
                y -= pitch
            y -= 8
    page_pdf(content, fonts=[HELVETICA, HELVETICA_BOLD])
    return []


def timetable_pdf(title=b""):
    """Two days side by side, each a column of times in a small face close beside the cells of its
    acts, which stand on baselines of their own; the times of the two days stand level. A title
    close above them runs across the strip between the second day's times and its acts."""
    acts = [[(b"Stone Gods", 2), (b"Acid Drop", 5), (b"Young Guns", 9), (b"Black Silence", 13)],
            [(b"Raucous Jays", 1), (b"Million Dollar", 6), (b"Fall From Grace", 10), (b"The Reload", 14)]]
    content = text(190, 708, title, size=12) if title else b""
    for x, day in [(50, acts[0]), (250, acts[1])]:
        content += b"".join(text(x, 700 - 5.3 * n, b"%d:%02d" % (11 + n // 4, n % 4 * 15), size=5) for n in range(18))
        content += b"".join(text(x + 17, 696 - 5.3 * row, act, size=7) for act, row in day)
    page_pdf(content)
    return []


def titled_timetable_pdf():
    return timetable_pdf(b"Summer Festival Timetable")


def report_pdf():
    """A title of three lines centred over two columns of Times close apart, the right one 40 points
    lower: the word space after the short first word of a line of the title runs down the page's
    strip beside the ends of the left column's lines."""
    dice = random.Random(1)
    content = text(150, 760, b"Stone garden opens by the river", font=1, size=16)
    content += text(220, 742, b"A report of the harbour market", size=11) + text(240, 729, b"by the river people", size=11)
    for x, top in [(50, 705), (304.5, 665)]:
        lines = column_lines(dice, int((top - 60) / 12), 233)
        content += b"".join(text(x, top - 12 * n, line.encode(), font=1) for n, line in enumerate(lines))
    page_pdf(content, fonts=[HELVETICA_BOLD, b"<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"])
    return []


FIGURE_LABELS = [b"0", b"50", b"100", b"time (s)", b"speed", b"Stone", b"1.5", b"2.0"]


def figure_in_a_column_pdf():
    """Two columns of Times, the right one 40 points lower, and in the left a figure with labels
    strewn over it and a caption, below which the left column's lines fall level with the right's.
    The readers differ from each other only in the order of the labels."""
    dice = random.Random(1)
    content = b""
    for x, top in [(50, 740), (307, 700)]:
        y = top
        for n, line in enumerate(column_lines(dice, int((top - 60) / 10.8), 207.8)):
            if x == 50 and n == 12:
                for k, label in enumerate(FIGURE_LABELS):
                    content += text(x + 5 + k * 37 % 223, y - 20 - k * 13 % 110, label, size=7)
                content += text(x + 10, y - 150, b"Figure 1: the stone garden by the river", font=1, size=8)
                y -= 170
            if y < 60:
                break
            content += text(x, y, line.encode(), font=1, size=9)
            y -= 10.8
    page_pdf(content, fonts=[HELVETICA, b"<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"])


def test_a_column_broken_by_a_figure_is_read_whole_before_the_next():
    """Its labels, strewn over the figure, may be read in another order."""
    figure_in_a_column_pdf()
    labels = " ".join(label.decode() for label in FIGURE_LABELS).split()
    without = lambda words: [w for w in words if w not in labels]  # noqa: E731
    poppler = shell("pdftotext a.pdf -").split()
    assert shell("mutool draw -q -F txt a.pdf 2>/dev/null").split() == poppler
    assert without(exported().split()) == without(poppler)


def running_head_pdf():
    """Two columns of Times on spacings of their own under a running head in a smaller face whose
    page number stands far right, above the right column, and a page number at the foot."""
    dice = random.Random(3)
    content = text(50, 770, b"Journal of Stone Gardens", size=8) + text(520, 770, b"17", size=8) + text(300, 40, b"3")
    for x, pitch in [(50, 10.8), (307, 11.5)]:
        lines = column_lines(dice, int(680 / pitch), 207.8)
        content += b"".join(text(x, 750 - pitch * n, line.encode(), font=1, size=9) for n, line in enumerate(lines))
    page_pdf(content, fonts=[HELVETICA, b"<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"])
    return ["3"]


@pytest.mark.parametrize("make", [newsletter_pdf, lists_side_by_side_pdf, timetable_pdf, titled_timetable_pdf,
                                  report_pdf, running_head_pdf])
def test_columns_that_are_not_level_are_read_one_after_the_other(make):
    """Where the two readers differ only in where they put a headline, poppler's place for it holds."""
    headline = make()
    poppler = shell("pdftotext a.pdf -").split()
    mupdf = shell("mutool draw -q -F txt a.pdf 2>/dev/null").split()
    without = lambda words: [w for w in words if w not in headline]  # noqa: E731
    assert without(mupdf) == without(poppler)
    assert exported().split() == poppler


PAYMENT_TERMS = [b"Due Date: Jun 3, 2013", b"When paying by check, please complete this payment advice and post it to us.",
                 b"Electronic payment preferred, to our account or by the link to pay online."]
INVOICE_HEAD = [["INVOICE", "Bayside Wholesale"],
                ["Invoice Date", "June 3, 2013", "Invoice Number", "INV-0046", "State Tax ID", "123456789"],
                ["Orange Demo Inc.", "23 Main Street", "Central City", "MARINEVILLE NY 12123", "USA"]]


def test_groups_of_lines_side_by_side_on_baselines_of_their_own_are_read_one_after_the_other():
    """The head of an invoice: a title and a name, labels and values, and an address, each group set
    on its own spacing, above a line across the page. Poppler reads the address after that line."""
    content = text(50, 740, INVOICE_HEAD[0][0].encode(), font=1, size=18) + text(60, 712, INVOICE_HEAD[0][1].encode())
    for x, top, pitch, size, group in [(260, 742, 11.5, 9, INVOICE_HEAD[1]), (420, 744, 13, 10, INVOICE_HEAD[2])]:
        content += b"".join(text(x, top - pitch * n, line.encode(), size=size) for n, line in enumerate(group))
    content += text(50, 620, b"Description of the work done for the customer this month, and the amount due for it")
    page_pdf(content, fonts=[HELVETICA, HELVETICA_BOLD])
    poppler = " ".join(shell("pdftotext a.pdf -").split())
    assert all(" ".join(group) in poppler for group in INVOICE_HEAD)
    assert exported().split() == shell("mutool draw -q -F txt a.pdf 2>/dev/null").split()


def test_groups_of_lines_side_by_side_are_read_one_after_the_other_above_more_of_the_page():
    """An invoice's head whose groups are set on spacings that put a line of each beside lines of the
    others, above a table and running text: the groups that both readers keep whole stay whole, in
    MuPDF's order (poppler puts the title between two labels)."""
    labels = [b"Invoice Date", b"Jun 3, 2013", b"Invoice Number", b"INV-0046", b"e.g. State Tax ID", b"123456789"]
    address = [b"Orange Demo Inc.", b"23 Main Street", b"Central City", b"MARINEVILLE NY 12123", b"USA"]
    content = text(28, 662, b"INVOICE", font=1, size=18) + text(57, 641, b"Bayside Wholesale", size=9)
    content += b"".join(text(361.5, 677 - 10.8 * (n % 2) - 28.7 * (n // 2), line, size=9) for n, line in enumerate(labels))
    content += b"".join(text(472.6, 676 - 13 * n, line, size=9) for n, line in enumerate(address))
    for y, row in [(516, [b"Description", b"Quantity", b"Amount USD"]),
                   (493, [b"Project management and a workshop", b"1.00", b"250.00"])]:
        content += b"".join(text(x, y, cell, size=9) for x, cell in zip([31, 330, 430], row))
    content += b"".join(text(31, 440 - 12 * n, line, size=9) for n, line in enumerate(PAYMENT_TERMS))
    page_pdf(content, fonts=[HELVETICA, HELVETICA_BOLD])
    ours = " ".join(exported().split())
    poppler = " ".join(shell("pdftotext a.pdf -").split())
    for group in [address, labels[:2], labels[2:4], labels[4:]]:
        assert b" ".join(group).decode() in poppler
        assert b" ".join(group).decode() in ours
    assert ours.split() == shell("mutool draw -q -F txt a.pdf 2>/dev/null").split()


TIMES = b"<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"
STORY = ["The story began on a cold morning in the hills above the",
         "town, where the herdsmen gathered their flocks for the",
         "long walk down to the river and the market beside it,",
         "as they had done every autumn since the old bridge was",
         "built of the grey stone that the quarry still gives us."]


def initial_pdf(lines, size, heading=b""):
    """The story's first letter set `size` large beside its first `lines` lines, its baseline on the
    lowest of them; the lines below it run under it to the margin. A heading may stand above."""
    content = text(50, 700 - 12 * (lines - 1), b"T", size=size)
    content += text(50, 730, heading, font=1, size=14) if heading else b""
    indent = 50 + 0.611 * size + 3
    for n, line in enumerate(STORY):
        shown = line[1:] if n == 0 else line
        content += text(indent if n < lines else 50, 700 - 12 * n, shown.encode())
    page_pdf(content, fonts=[TIMES, HELVETICA_BOLD])
    return (heading.decode() + " " + " ".join(STORY)).split()


def right_to_left_initial_pdf(lines, size):
    """A Hebrew story whose first letter is set `size` large right of its first `lines` lines, its
    baseline on the lowest of them; each line drawn from the left, the lines below the initial
    running under it to the margin."""
    font, objects = unicode_font(HEBREW)
    dice = random.Random(3)
    word = lambda: "".join(dice.choice(HEBREW[:-1]) for _ in range(dice.randint(3, 6)))  # noqa: E731
    story = [" ".join(word() for _ in range(6)) for _ in range(5)]
    beside = 550 - 0.5 * size - 3  # the font's letters are half their size wide
    content = b"BT /F0 %d Tf %g %d Td %s Tj ET\n" % (size, 550 - 0.5 * size, 700 - 12 * (lines - 1),
                                                     unicode_codes(story[0][0]))
    for n, line in enumerate(story):
        shown = line[1:] if n == 0 else line
        content += b"BT /F0 10 Tf %g %d Td %s Tj ET\n" % (
            (beside if n < lines else 550) - 5 * len(shown), 700 - 12 * n, unicode_codes(shown[::-1]))
    page_pdf(content, fonts=[font], objects=objects)
    return " ".join(story).split()


TALE = ["long time ago, in a land beyond the hills and the", "river, there lived a miller who had three sons and",
        "a cat that could talk, though it seldom chose to do", "so, and the sons never listened when it did speak."]


def drawn_initial_pdf(parts, lines, read):
    """An initial of three lines drawn as `parts`, each a string and its width as a part of the
    size: a letter with a blank after it or an opening quotation mark before it, in one string or
    two. The lines beside and below it are `lines`, and `read` the words as they are read."""
    content, x = b"", 50
    for shown, width in parts:
        content += text(x, 676, shown, size=40)
        x += 40 * width
    content += b"".join(text(x + 3 if n < 3 else 50, 700 - 12 * n, line.encode()) for n, line in enumerate(lines))
    page_pdf(content, fonts=[TIMES])
    return read.split()


def uneven_columns_pdf(counts):
    """Columns of running text side by side, level at the top, of `counts` lines each."""
    dice = random.Random(len(counts))
    width = 500 / len(counts) - 14
    content, read = b"", []
    for column, count in enumerate(counts):
        lines = column_lines(dice, count, width)
        content += b"".join(text(50 + column * (width + 14), 700 - 12 * n, line.encode())
                            for n, line in enumerate(lines))
        read += " ".join(lines).split()
    page_pdf(content)
    return read


def lower_column_pdf(head, drop):
    """Two columns of running text on one grid of lines; a heading or a quote over the left one, and
    the right one starting `drop` points lower than the left's first line."""
    dice = random.Random(9)
    content = b"".join(text(50, 740 - 16 * n, line, font=1, size=14) for n, line in enumerate(head))
    left, right = column_lines(dice, 20, 230), column_lines(dice, 18, 230)
    top = 740 - 16 * len(head) - 8
    content += b"".join(text(50, top - 12 * n, line.encode()) for n, line in enumerate(left))
    content += b"".join(text(310, top - drop - 12 * n, line.encode()) for n, line in enumerate(right))
    page_pdf(content, fonts=[HELVETICA, HELVETICA_BOLD])
    return (b" ".join(head).decode() + " " + " ".join(left + right)).split()


def margin_note_pdf(note, left, level=False, top=None):
    """Two paragraphs of running text, and a note of one or two lines in a small face in the
    margin beside the first, not level with it, or on the baselines of its second and third, or
    from `top` down."""
    dice = random.Random(5)
    first, second = column_lines(dice, 6, 380), column_lines(dice, 5, 380)
    x = 50 if left else 120
    content = b"".join(text(120 if left else 50, 700 - 12 * n, line.encode()) for n, line in enumerate(first))
    content += b"".join(text(120 if left else 50, 620 - 12 * n, line.encode()) for n, line in enumerate(second))
    top, step = (688, 12) if level else (top or 683, 9)
    content += b"".join(text(x if left else 460, top - step * n, part, size=7) for n, part in enumerate(note))
    page_pdf(content)
    return (" ".join(first) + " " + b" ".join(note).decode() + " " + " ".join(second)).split()


def quote_in_column_pdf(drop):
    """Two columns of running text on one grid, a quote in a larger face between two parts of the
    left one, and the right column starting `drop` points lower than the left."""
    dice = random.Random(11)
    above, below, right = column_lines(dice, 6, 230), column_lines(dice, 12, 230), column_lines(dice, 19, 230)
    quote = [b"They came down from the hills", b"with the first snow"]
    content = b"".join(text(50, 740 - 12 * n, line.encode()) for n, line in enumerate(above))
    content += b"".join(text(60, 660 - 16 * n, line, font=1, size=13) for n, line in enumerate(quote))
    content += b"".join(text(50, 620 - 12 * n, line.encode()) for n, line in enumerate(below))
    content += b"".join(text(310, 740 - drop - 12 * n, line.encode()) for n, line in enumerate(right))
    page_pdf(content, fonts=[HELVETICA, HELVETICA_BOLD])
    return (" ".join(above) + " " + b" ".join(quote).decode() + " " + " ".join(below + right)).split()


def stamp_over_text_pdf(matrix, stamp=b"VOID STAMP", second=b""):
    """The body's lines, and a stamp in a larger face drawn over them by `matrix`, with a `second`
    line below its first as the stamp's own lines run."""
    content = b"".join(text(50, 700 - 14 * n, line.encode(), size=12) for n, line in enumerate(BODY))
    below = b" 0 -30 Td (%s) Tj" % second if second else b""
    content += b"BT /F1 28 Tf %g %g %g %g %g %g Tm (%s) Tj%s ET" % (*matrix, stamp, below)
    page_pdf(content, fonts=[HELVETICA, HELVETICA_BOLD])
    return " ".join(BODY).split() + (stamp + b" " + second).decode().split()


def stamp_in_gutter_pdf(matrix):
    """Two columns of running text side by side, and a stamp in a larger face drawn by `matrix`
    in the gutter between them."""
    dice = random.Random(2)
    left, right = column_lines(dice, 12, 230), column_lines(dice, 12, 230)
    content = b"".join(text(x, 700 - 12 * n, line.encode())
                       for x, lines in [(50, left), (310, right)] for n, line in enumerate(lines))
    content += b"BT /F1 30 Tf %g %g %g %g %g %g Tm (COPY) Tj ET" % matrix
    page_pdf(content, fonts=[HELVETICA, HELVETICA_BOLD])
    return " ".join(left + right).split() + ["COPY"]


LAYOUTS = {
    "an initial of three lines": lambda: initial_pdf(3, 40),
    "an initial of two lines": lambda: initial_pdf(2, 28),
    "an initial of three lines under a heading": lambda: initial_pdf(3, 40, b"The stone bridge"),
    "a raised initial": lambda: initial_pdf(1, 30),
    "an initial that is a word, a blank after it": lambda: drawn_initial_pdf(
        [(b"A ", 0.972)], TALE, "A " + " ".join(TALE)),
    "an initial after an opening quotation mark": lambda: drawn_initial_pdf(
        [(b"\\252T", 1.055)], [STORY[0][1:]] + STORY[1:], "\u201c" + " ".join(STORY)),
    "an initial after an opening quotation mark drawn apart": lambda: drawn_initial_pdf(
        [(b"\\252", 0.444), (b"T", 0.611)], [STORY[0][1:]] + STORY[1:], "\u201c" + " ".join(STORY)),
    "an initial of three lines written from the right": lambda: right_to_left_initial_pdf(3, 40),
    "an initial of two lines written from the right": lambda: right_to_left_initial_pdf(2, 28),
    "a raised initial written from the right": lambda: right_to_left_initial_pdf(1, 30),
    "two columns, the second of three lines": lambda: uneven_columns_pdf([24, 3]),
    "three columns, the middle of one line": lambda: uneven_columns_pdf([20, 1, 20]),
    "three columns, the first of two lines": lambda: uneven_columns_pdf([2, 20, 20]),
    "four columns, the second of three lines": lambda: uneven_columns_pdf([18, 3, 18, 18]),
    "four columns, the last of two lines": lambda: uneven_columns_pdf([18, 18, 18, 2]),
    "two columns, the second of one line": lambda: uneven_columns_pdf([24, 1]),
    "three columns, the middle of two lines whose word spaces line up": lambda: uneven_columns_pdf([20, 2, 20]),
    "four columns, the first of one line": lambda: uneven_columns_pdf([1, 18, 18, 18]),
    "a column that starts lower on the grid of the other": lambda: lower_column_pdf([b"Market day"], 36),
    "a column that starts lower beside a quote": lambda: lower_column_pdf(
        [b"They came down from the hills", b"with the first snow"], 40),
    "a column that starts lower beside a quote inside the other": lambda: quote_in_column_pdf(36),
    "a note of one line in the right margin": lambda: margin_note_pdf([b"Note one"], False),
    "a note of two lines in the right margin": lambda: margin_note_pdf([b"Note one:", b"see below"], False),
    "a note of two lines in the left margin": lambda: margin_note_pdf([b"Note one:", b"see below"], True),
    "a note of two lines in the left margin, level with the text": lambda: margin_note_pdf(
        [b"Note one:", b"see below"], True, level=True),
    "a note of one line in the right margin, level with the text": lambda: margin_note_pdf(
        [b"Note one"], False, level=True),
    "a note of two lines in the right margin, above the first line of its text": lambda: margin_note_pdf(
        [b"Note one:", b"see below"], False, top=712),
    "a note of two lines in the left margin, above the first line of its text": lambda: margin_note_pdf(
        [b"Note one:", b"see below"], True, top=712),
    "a stamp upright over the body": lambda: stamp_over_text_pdf((1, 0, 0, 1, 120, 672)),
    "a stamp upside down over the body": lambda: stamp_over_text_pdf((-1, 0, 0, -1, 320, 680)),
    "a stamp mirrored over the body": lambda: stamp_over_text_pdf((-1, 0, 0, 1, 320, 672)),
    "a stamp flipped over the body": lambda: stamp_over_text_pdf((1, 0, 0, -1, 120, 680)),
    "a stamp turned a quarter over the body, read down the page": lambda: stamp_over_text_pdf((0, -1, 1, 0, 250, 720)),
    "a stamp turned a quarter over the body, read up the page": lambda: stamp_over_text_pdf((0, 1, -1, 0, 250, 620)),
    "a stamp of two lines upside down over the body": lambda: stamp_over_text_pdf(
        (-1, 0, 0, -1, 300, 670), b"PAID", b"IN FULL"),
    "a stamp of two lines mirrored over the body": lambda: stamp_over_text_pdf(
        (-1, 0, 0, 1, 300, 690), b"PAID", b"IN FULL"),
    "a stamp of two lines turned a quarter over the body": lambda: stamp_over_text_pdf(
        (0, -1, 1, 0, 200, 720), b"PAID", b"IN FULL"),
    "a stamp turned a quarter in the gutter between two columns": lambda: stamp_in_gutter_pdf((0, 1, -1, 0, 300, 600)),
    "a stamp of one letter upright over the body": lambda: stamp_over_text_pdf((1, 0, 0, 1, 120, 672), b"X"),
    "a stamp of one letter upside down over the body": lambda: stamp_over_text_pdf((-1, 0, 0, -1, 320, 680), b"X"),
    "a stamp of one letter mirrored over the body": lambda: stamp_over_text_pdf((-1, 0, 0, 1, 320, 672), b"X"),
    "a stamp of one letter flipped over the body": lambda: stamp_over_text_pdf((1, 0, 0, -1, 120, 680), b"X"),
    "a stamp of one letter turned a quarter over the body": lambda: stamp_over_text_pdf((0, -1, 1, 0, 250, 720), b"X"),
}


@pytest.mark.parametrize("case", LAYOUTS)
def test_layouts_that_people_print_are_read_in_their_order(case):
    read = LAYOUTS[case]()
    assert exported().split() == read
