"""Text written top to bottom, read column by column from the right, as its reader reads it."""

import pathlib
import re

import pytest

from documents import korrin, shell, work_folder  # noqa: F401
from test_font_codes import to_unicode
from test_unusual_files import raw_pdf, stream

PLAIN = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001 / WordSpaceMode=Single / "
RIGHT = "縦書きの文章"
LEFT = "二列目です"
HEADING = "Columns written from the right"


def vertical_pdf(name, shows, encoding=b"/Identity-V", metrics=b"", extra=()):
    """A page of 500 x 600 that shows each (font, x, y, text) of `shows` in its own text object,
    a list of texts one after another: /V is a Type0 font with `encoding`, no program and the
    vertical `metrics` (DW2, W2), whose ToUnicode gives each character the next CID; /H is
    Helvetica. `extra` are objects 10 on."""
    characters = sorted({c for font, _, _, texts in shows if font == b"V" for c in "".join(texts)})
    cids = {c: (n + 1).to_bytes(2, "big") for n, c in enumerate(characters)}
    content = b""
    for font, x, y, texts in shows:
        shown = [b"".join(cids[c] for c in text) if font == b"V" else text.encode() for text in texts]
        content += b"BT /%s 20 Tf %d %d Td %s ET\n" % (
            font, x, y, b" ".join(b"<%s> Tj" % part.hex().encode() for part in shown))
    raw_pdf(name, [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 500 600]/Resources<</Font<</V 3 0 R/H 8 0 R>>>>>>",
        b"<</Type/Font/Subtype/Type0/BaseFont/Mincho/Encoding %s/DescendantFonts[6 0 R]/ToUnicode 7 0 R>>"
        % encoding,
        b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>",
        stream(b"", content),
        b"<</Type/Font/Subtype/CIDFontType2/BaseFont/Mincho/FontDescriptor 9 0 R%s"
        b"/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>>>" % metrics,
        stream(b"", to_unicode(b"<0000> <FFFF>", {cid: c for c, cid in cids.items()})),
        b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
        b"<</Type/FontDescriptor/FontName/Mincho/Flags 4/FontBBox[0 -120 1000 880]/ItalicAngle 0"
        b"/Ascent 880/Descent -120/CapHeight 700/StemV 80>>", *extra])


def embedded_vertical_cmap(mode_in_dictionary):
    """A CMap of two-byte codes that are their CIDs, vertical by its dictionary or by its text."""
    body = (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n/CMapName /Own-V def\n"
            b"%s1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
            b"1 begincidrange <0000> <FFFF> 0 endcidrange\n"
            b"endcmap CMapName currentdict /CMap defineresource pop end end"
            % (b"" if mode_in_dictionary else b"/WMode 1 def\n"))
    return stream(b"/Type/CMap%s" % (b"/WMode 1" if mode_in_dictionary else b""), body)


def lines(text):
    return [" ".join(line.split()) for line in text.splitlines() if line.strip()]


def korrin_lines(file):
    for output, options in [("o.txt", PLAIN), ("o.rtf", "")]:
        assert korrin("TextFromPDF", f"/i:{file}", f"/o:{output}", options=options) == ""
    return lines(pathlib.Path("o.txt").read_text(encoding="utf-8-sig"))


# The right column is shown in two parts, the second where the first ends.
COLUMNS = [(b"V", 400, 550, [RIGHT[:3], RIGHT[3:]]), (b"V", 370, 550, [LEFT])]
# Each character in a text object of its own.
EACH = [(b"V", x, 550 - 20 * n, [c]) for x, column in [(400, RIGHT), (370, LEFT)] for n, c in enumerate(column)]


@pytest.mark.parametrize("shows, encoding, metrics, extra, expected", [
    (COLUMNS, b"/Identity-V", b"", [], [RIGHT, LEFT]),
    # Advances of 1200 and then 1000, from W2 and DW2 in turn.
    (COLUMNS, b"/Identity-V", b"/DW2[880 -1000]/W2[1 20 -1200 500 880]", [], [RIGHT, LEFT]),
    ([(b"H", 50, 570, [HEADING])] + COLUMNS, b"/Identity-V", b"", [], [HEADING, RIGHT, LEFT]),
    (COLUMNS, b"10 0 R", b"", [embedded_vertical_cmap(True)], [RIGHT, LEFT]),
    (COLUMNS, b"10 0 R", b"", [embedded_vertical_cmap(False)], [RIGHT, LEFT]),
    (EACH, b"/Identity-V", b"", [], [RIGHT, LEFT]),
], ids=["two columns", "W2", "heading across", "WMode in dictionary", "WMode in CMap", "a character at a time"])
def test_vertical_text_is_read_column_by_column_from_the_right(shows, encoding, metrics, extra, expected):
    """Poppler reads the columns alike, and puts a heading across them after them; it takes the
    WMode of an embedded CMap from its text alone."""
    vertical_pdf("a.pdf", shows, encoding, metrics, extra)
    if b"/CMap/WMode" not in b"".join(extra):
        judged = lines(shell("pdftotext a.pdf -"))
        assert sorted(judged) == sorted(expected) and [line for line in judged if line != HEADING] == [RIGHT, LEFT]
    assert korrin_lines("a.pdf") == expected
    rtf = pathlib.Path("o.rtf").read_text(encoding="ascii")
    characters = "".join(chr(int(number)) for number in re.findall(r"\\u(\d+)", rtf))
    assert characters == RIGHT + LEFT and rtf.count("\\par") >= len(expected)
