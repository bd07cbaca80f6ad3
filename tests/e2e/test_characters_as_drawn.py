"""Each character once and as it is drawn, and nothing that no reader sees, as two independent
readers take them."""

import pathlib

import pytest

from documents import korrin, shell, work_folder  # noqa: F401
from test_unusual_files import raw_pdf, stream

HELVETICA = b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"
WIN_ANSI = b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>"


def page_pdf(name, content, font=HELVETICA, objects=(), page=b"", pages=b"/MediaBox[0 0 600 800]"):
    """One page with `font` as /F; `objects` are numbered from 6."""
    raw_pdf(name, [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[3 0 R]%s/Resources<</Font<</F 5 0 R>>>>>>" % pages,
        b"<</Type/Page/Parent 2 0 R/Contents 4 0 R%s>>" % page,
        stream(b"", content),
        font, *objects])


def unicode_font(characters):
    """A composite font whose code n, from 1, is the nth of `characters`, and its objects."""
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


def codes(text, characters):
    return b"<%s>" % b"".join(b"%04x" % (characters.index(c) + 1) for c in text)


def two_lines(first, second):
    """A line that fills the column and ends in `first`, and the line below it."""
    return (b"BT /F 10 Tf 50 700 Td [(a)-333(long)-333(line)-333(that)-333(breaks)-333(the)-333(word)-333(in)"
            b"-333(its)-333(middle)-333(%s)] TJ ET BT /F 10 Tf 50 688 Td [(%s)-333(and)-333(goes)-333(on)] TJ ET"
            % (first, second))


def export(code_page="65001", kind="Plain", output="o.txt"):
    plain = f" / Plain.CodePage={code_page}" if kind == "Plain" else ""
    errors = korrin("TextFromPDF", "/i:a.pdf", f"/o:{output}", options=f"[Extraction.Text] / Type={kind}{plain}")
    return errors


def exported_words(code_page="65001"):
    errors = export(code_page)
    encoding = "utf-8-sig" if code_page == "65001" else f"cp{code_page}"
    return pathlib.Path("o.txt").read_text(encoding=encoding).split(), errors


def judged_words():
    """The words of the page, where the two readers agree."""
    poppler = shell("pdftotext a.pdf -").split()
    assert shell("mutool draw -q -F txt a.pdf 2>/dev/null").split() == poppler
    return poppler


GREEK = "αβγ π∞"
NUL_FONT = "Helo\0 wrd"


@pytest.mark.parametrize("make", [
    # Ligatures by their glyph names, and fi and fl by their codes in a standard font's own encoding.
    lambda: page_pdf("a.pdf", b"BT /F 12 Tf 50 700 Td (\x01nd \x02ow e\x03cient ba\x04e \x05ect) Tj ET",
                     b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding<</Differences[1/fi/fl/ffi/ffl/ff]>>>>"),
    lambda: page_pdf("a.pdf", b"BT /F 12 Tf 50 700 Td (\xaend \xafow) Tj ET",
                     b"<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"),
], ids=["ligature names", "standard ligature codes"])
def test_characters_come_out_as_drawn(make):
    make()
    words, errors = exported_words()
    assert words == judged_words()
    assert errors == ""


def test_a_glyph_of_u0000_is_left_out():
    """Poppler breaks the word there and MuPDF writes U+FFFD: both hold the other characters."""
    page_pdf("a.pdf", b"BT /F 12 Tf 50 700 Td %s Tj ET" % codes("Hel\0lo world", NUL_FONT), *unicode_font(NUL_FONT))
    words = exported_words()[0]
    assert words == ["Hello", "world"]
    assert "".join(shell("pdftotext a.pdf -").split()) == "".join(words)
    assert "".join(shell("mutool draw -q -F txt a.pdf 2>/dev/null").replace("\ufffd", "").split()) == "".join(words)


def test_a_soft_hyphen_at_the_end_of_a_line_that_runs_on_is_left_out():
    """MuPDF keeps the line break and shows the hyphen; Poppler joins the word."""
    page_pdf("a.pdf", two_lines(b"exam\xad", b"ple"), WIN_ANSI)
    kept = shell("mutool draw -q -F txt a.pdf 2>/dev/null")
    assert "exam-\nple" in kept
    assert kept.replace("exam-\nple", "example").split() == shell("pdftotext a.pdf -").split()
    assert exported_words()[0] == shell("pdftotext a.pdf -").split()


def test_a_page_without_a_media_box_is_read_at_the_default_size_and_named():
    raw_pdf("a.pdf", [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 2/Kids[3 0 R 6 0 R]/Resources<</Font<</F 5 0 R>>>>>>",
        b"<</Type/Page/Parent 2 0 R/Contents 4 0 R>>",
        stream(b"", b"BT /F 12 Tf 50 700 Td (First page) Tj ET"),
        HELVETICA,
        b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 600 800]/Contents 7 0 R>>",
        stream(b"", b"BT /F 12 Tf 50 700 Td (Second page) Tj ET")])
    words, errors = exported_words()
    assert words == judged_words() == ["First", "page", "Second", "page"]
    assert errors.endswith("a.pdf, page 1: Warning: [Application] The page has no MediaBox, which gives its size, and "
                      "is read as a page of 612 x 792 points (Letter).\n") and errors.count("\n") == 1


@pytest.mark.parametrize("code_page, written, lost", [
    ("1252", "??? ??", "αβγπ∞"),
    ("1251", "??? ??", "αβγπ∞"),
    # Its beta is a sharp s, which looks like one.
    ("437", "α?? π∞", "βγ"),
])
def test_a_character_that_the_code_page_lacks_is_a_question_mark_and_named(code_page, written, lost):
    font, objects = unicode_font(GREEK)
    page_pdf("a.pdf", b"BT /F 12 Tf 50 700 Td %s Tj ET" % codes(GREEK, GREEK), font, objects)
    assert judged_words() == GREEK.split()
    words, errors = exported_words(code_page)
    assert " ".join(words) == written
    assert errors.endswith(f"Warning: [Application] The code page of the text (Plain.CodePage) lacks characters of "
                           f"the document, and each is written as \"?\". code page {code_page} lacks \"{lost}\"\n")
    assert errors.count("Warning") == 1
    # The file is named as every other message and the "Written:" line name it.
    assert errors.startswith(f"Z:{pathlib.Path.cwd()}\\o.txt: ".replace("/", "\\"))


def test_doc_without_word_is_rtf_and_says_so():
    page_pdf("a.pdf", b"BT /F 12 Tf 50 700 Td (Some text) Tj ET")
    errors = export(kind="DOC", output="o.doc")
    assert pathlib.Path("o.doc").read_bytes().startswith(b"{\\rtf1")
    assert errors == ("TextFromPDF: Warning: [Application] Microsoft Word is not installed, which DOC (Type) needs, "
                      "so the text is written as RTF under the .doc name.\n")


# Where a word breaks inside one string or TJ: at a gap between where two glyphs are drawn of a
# little more than a tenth of the font size, with the character and word spacing.
WORD_GAPS = {
    # MuPDF writes the blank that takes no room.
    "a blank squeezed to nothing": (b"-2.78 Tw (Organizat ion) Tj 0 Tw ( of words) Tj", False),
    "a blank squeezed, not to nothing": (b"-1.5 Tw (Organizat ion) Tj 0 Tw ( of words) Tj", True),
    "a blank squeezed to a third": (b"-1.9 Tw (the squeezed line) Tj 0 Tw ( of words) Tj", True),
    "blanks narrowed by TJ": (b"[(the)180( squeezed)200( line)] TJ", True),
    "a gap after a string of its own": (b"(a) Tj 3 Tc (s) Tj 0 Tc (the word) Tj", True),
    "letters spaced apart": (b"3 Tc (asthe) Tj 0 Tc ( word) Tj", True),
    "letters spaced a little": (b"1 Tc (asthe) Tj 0 Tc ( word) Tj", True),
    # MuPDF writes each letter of a heading spaced out as a word.
    "a heading spaced out by an eighth": (b"1.25 Tc (ANNUAL REPORT OF THE BOARD) Tj", True),
    "a heading spaced out by a third": (b"3 Tc (ANNUAL REPORT OF THE BOARD) Tj", False),
    "words spaced out by TJ": (b"[(A)-300(N)-300(N)-300(U)-300(A)-300(L)-900(R)-300(E)-300(P)] TJ", False),
    # MuPDF breaks at about 0.15 of the font size.
    "TJ gaps about a tenth": (b"[(aa)-80(bb)-100(cc)-110(dd)-130(ee)-150(ff)] TJ", False),
    "TJ gaps and character spacing": (b"0.5 Tc [(aa)-80(bb)-100(cc)-110(dd)] TJ", False),
    "TJ gaps less the character spacing": (b"-0.5 Tc [(aa)-200(bb)-250(cc)-300(dd)] TJ", True),
}


@pytest.mark.parametrize("case", WORD_GAPS)
def test_a_word_breaks_where_the_glyphs_are_drawn_apart(case):
    content, mupdf_agrees = WORD_GAPS[case]
    page_pdf("a.pdf", b"BT /F 10 Tf 50 700 Td %s ET" % content)
    poppler = shell("pdftotext a.pdf -").split()
    if mupdf_agrees:
        assert shell("mutool draw -q -F txt a.pdf 2>/dev/null").split() == poppler
    assert exported_words()[0] == poppler


def test_text_outside_the_media_box_is_left_out_and_text_clipped_on_the_page_kept():
    """Poppler reads the media box, MuPDF the crop box and the clip: both leave out what lies
    outside the media box, on every side, beside a line or across its edge."""
    page_pdf("a.pdf", b"BT /F 10 Tf 50 700 Td (Visible words) Tj ET BT /F 10 Tf 620 700 Td (Hiddenpart) Tj ET "
                      b"BT /F 10 Tf -300 650 Td (Left) Tj ET BT /F 10 Tf 50 -40 Td (Below) Tj ET "
                      b"BT /F 10 Tf 50 820 Td (Above) Tj ET BT /F 10 Tf 560 600 Td (Straddling words here) Tj ET "
                      b"q 0 0 10 10 re W n BT /F 10 Tf 50 500 Td (Clipped away) Tj ET Q "
                      b"BT /F 10 Tf 50 400 Td (Cropped) Tj ET "
                      # A cm in a text object is not applied, and what it moves is kept wherever it lies.
                      b"1 0 0 1 700 0 cm BT 1 0 0 1 -700 0 cm ET BT /F 10 Tf 50 300 Td (Moved) Tj ET",
             page=b"/CropBox[0 450 600 800]")
    words = exported_words()[0]
    assert words == shell("pdftotext a.pdf -").split()
    assert words == ["Visible", "words", "Straddling", "Clipped", "away", "Cropped", "Moved"]
    assert shell("mutool draw -q -F txt a.pdf 2>/dev/null").split() == words[:3]


def test_optional_content_that_the_file_turns_off_is_left_out():
    """A group turned off hides its marked content and a form of its own, and a membership hides by
    its policy; MuPDF reads a policy of all groups on as any."""
    content = (b"/OC /On BDC BT /F 10 Tf 50 700 Td (Shown layer) Tj ET EMC "
               b"/OC /Off BDC BT /F 10 Tf 50 680 Td (Hidden layer) Tj /OC /On BDC (too) Tj EMC ET EMC "
               b"/OC /Any BDC BT /F 10 Tf 50 660 Td (Either layer) Tj ET EMC "
               b"/OC /All BDC BT /F 10 Tf 50 640 Td (Both layers) Tj ET EMC "
               b"/X Do BT /F 10 Tf 50 580 Td (Last line) Tj ET")
    raw_pdf("a.pdf", [
        b"<</Type/Catalog/Pages 2 0 R/OCProperties<</OCGs[6 0 R 7 0 R]/D<</OFF[7 0 R]>>>>>>",
        b"<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox[0 0 600 800]>>",
        b"<</Type/Page/Parent 2 0 R/Contents 4 0 R/Resources<</Font<</F 5 0 R>>/XObject<</X 10 0 R>>"
        b"/Properties<</On 6 0 R/Off 7 0 R/Any 8 0 R/All 9 0 R>>>>>>",
        stream(b"", content),
        HELVETICA,
        b"<</Type/OCG/Name(On)>>",
        b"<</Type/OCG/Name(Off)>>",
        b"<</Type/OCMD/OCGs[6 0 R 7 0 R]>>",
        b"<</Type/OCMD/OCGs[6 0 R 7 0 R]/P/AllOn>>",
        stream(b"/Type/XObject/Subtype/Form/BBox[0 0 600 800]/OC 7 0 R/Resources<</Font<</F 5 0 R>>>>",
               b"BT /F 10 Tf 50 600 Td (Hidden form) Tj ET")])
    words, errors = exported_words()
    assert words == shell("pdftotext a.pdf -").split() == ["Shown", "layer", "Either", "layer", "Last", "line"]
    assert shell("mutool draw -q -F txt a.pdf 2>/dev/null").split() == words[:4] + ["Both", "layers"] + words[4:]
    assert errors == ""
