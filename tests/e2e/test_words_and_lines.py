"""Text as the page reads: words kept apart and lines kept apart, in every word-space mode and
every output type, as two independent readers see them."""

import pathlib
import re
import unicodedata

import pytest

from documents import korrin, shell, work_folder  # noqa: F401
from test_unusual_files import raw_pdf, stream

MODES = ["None", "Single", "Proportional"]
TYPES = ["Plain", "RTF", "DOC"]


def page_pdf(name, content, font=b"F", base=b"Helvetica"):
    """A page of 600 x 800 with the standard font `base` (Helvetica) named `font` (/F)."""
    raw_pdf(name, [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox[0 0 600 800]/Resources<</Font<</%s 5 0 R>>>>>>" % font,
        b"<</Type/Page/Parent 2 0 R/Contents 4 0 R>>",
        stream(b"", content.encode()),
        b"<</Type/Font/Subtype/Type1/BaseFont/%s>>" % base])


def rtf_lines(text):
    """The text of each paragraph and each cell of an RTF file that holds no pictures."""
    text = re.sub(r"\{\\(?:fonttbl|colortbl)(?:[^{}]|\{[^{}]*\})*\}", "", text)
    text = re.sub(r"\\u(-?\d+)\\'[0-9a-fA-F]{2}", lambda m: chr(int(m[1]) % 65536), text)
    text = re.sub(r"\\'([0-9a-fA-F]{2})", lambda m: bytes.fromhex(m[1]).decode("cp1252"), text)
    text = re.sub(r"\\(?:par|cell|row|sect)\b ?", "\n", text)
    text = re.sub(r"\\[a-zA-Z]+-?\d* ?", "", text).replace("{", "").replace("}", "")
    return lines(text)


def lines(text):
    return [" ".join(line.split()) for line in text.splitlines() if line.strip()]


def korrin_lines(mode, kind):
    output = "o.txt" if kind == "Plain" else f"o.{kind.lower()}"
    pathlib.Path(output).unlink(missing_ok=True)
    korrin("TextFromPDF", "/i:a.pdf", f"/o:{output}",
           options=f"[Extraction.Text] / Type={kind} / Plain.CodePage=65001 / WordSpaceMode={mode}")
    if kind == "Plain":
        return lines(pathlib.Path(output).read_text(encoding="utf-8-sig"))
    return rtf_lines(pathlib.Path(output).read_text(encoding="ascii"))


def judged_words():
    """The words of the page, where the two readers agree."""
    poppler = shell("pdftotext a.pdf -").split()
    assert shell("mutool draw -q -F txt a.pdf").split() == poppler
    return poppler


def line(y, shown, x=50, size=10):
    """A string, or an array of strings and moves."""
    return f"BT /F {size} Tf {x} {y} Td {shown} {'TJ' if shown.startswith('[') else 'Tj'} ET\n"


# Lines of words set apart by their position alone, as most programs that lay out text write them,
# with no space between them.
SET_APART = "[(two)-333(decades)-333(now)]"
PARAGRAPH = [
    "[(Words)-333(placed)-333(apart,)-333(as)-333(typesetting)-333(programs)-333(write)-333(them,)"
    "-333(with)-333(a)-333(system,)-333(the)-333(last)-333(word)]",
    "[(of)-333(a)-333(line)-333(and)-333(the)-333(first)-333(of)-333(the)-333(next)-333(stay)"
    "-333(apart)-333(as)-333(well)-333(as)-333(this)-333(line)]",
    "[(shows,)-333(to)-333(its)-333(end.)]",
]


@pytest.mark.parametrize("content", [
    line(700, SET_APART),
    # A gap of three quarters of a space, within one string.
    line(700, "[(a)-180(system,)-180(the)-180(most)-180(attention)]"),
    # Each word a string of its own, placed by its own move.
    "BT /F 10 Tf 50 700 Td (Keywords:) Tj 50 0 Td (Technology) Tj 60 0 Td (Transfer) Tj ET\n",
    "".join(line(700 - 12 * n, shown) for n, shown in enumerate(PARAGRAPH)),
    # Marks of notes raised at four fifths of the size, as browsers print them.
    "BT /F 10 Tf 50 700 Td (made for Firefox) Tj /F 8 Tf 4 Ts ([4]) Tj /F 10 Tf 0 Ts ( and more) Tj ET\n"
    + line(688, "(on the next line)"),
], ids=["TJ", "narrow gap", "moves", "wrapped paragraph", "raised marks"])
@pytest.mark.parametrize("mode", MODES)
def test_words_stay_apart_in_every_mode_and_type(content, mode):
    page_pdf("a.pdf", content)
    expected = judged_words()
    for kind in TYPES:
        assert " ".join(korrin_lines(mode, kind)).split() == expected, kind


@pytest.mark.parametrize("mode", MODES)
def test_a_hyphen_at_the_end_of_a_line_joins_the_word(mode):
    """The export runs the line on after its hyphen, in every mode; MuPDF keeps the break, and
    Poppler takes the hyphen away."""
    page_pdf("a.pdf", line(700, "[(a)-333(long)-333(line)-333(that)-333(breaks)-333(the)-333(word)"
                                "-333(in)-333(its)-333(middle)-333(exam-)]")
             + line(688, "[(ple)-333(and)-333(goes)-333(on)]"))
    joined = shell("mutool draw -q -F txt a.pdf").replace("exam-\nple", "exam-ple").split()
    assert [word.replace("exam-ple", "example") for word in joined] == shell("pdftotext a.pdf -").split()
    for kind in TYPES:
        assert " ".join(korrin_lines(mode, kind)).split() == joined, kind


def drawn(y, text, x=50, state=""):
    return f"{state} BT {x} {y} Td /F 10 Tf ({text}) Tj ET\n"


@pytest.mark.parametrize("content", [
    "".join(drawn(700, "Bold words here", 50 + aside) for aside in (0, 0.4, 0.8))
    + drawn(700, "then plain", 126),
    drawn(699.4, "A shadowed title", 50.6, "0.5 g") + drawn(700, "A shadowed title", state="0 g"),
    drawn(700, "Filled and stroked", state="0 Tr") + drawn(700, "Filled and stroked", state="1 Tr"),
    drawn(700, "Clipped text", state="7 Tr") + drawn(700, "Clipped text", state="3 Tr"),
], ids=["bold look", "shadow", "fill then stroke", "clip then invisible"])
@pytest.mark.parametrize("mode", MODES)
def test_text_drawn_again_over_itself_is_written_once(content, mode):
    """Poppler gives each word once; MuPDF gives each copy."""
    page_pdf("a.pdf", content + drawn(688, "the next line") + line(676, "(ll '' ... 1 1 1)"))
    expected = shell("pdftotext a.pdf -").split()
    copies = shell("mutool draw -q -F txt a.pdf").split()
    assert len(copies) > len(expected) and set(copies) == set(expected)
    for kind in TYPES:
        assert " ".join(korrin_lines(mode, kind)).split() == expected, kind


# Each line but the last has room for the first word of the next.
CONTENTS = [("1 Preface", "1"), ("2 Chapter two", "12"), ("3 Index", "iv")]


@pytest.mark.parametrize("content", [
    # A table of two columns, cells at x 30 and 230.
    "".join(line(700 - 14 * n, f"({left})", 30) + line(700 - 14 * n, f"({right})", 230)
            for n, (left, right) in enumerate([("Name", "Value"), ("Width", "12 cm"), ("Depth", "3 cm")])),
    # Contents, with dots that lead to the page number and without.
    "".join(line(700 - 14 * n, f"({title} {'.' * (40 - len(title))} {page})")
            for n, (title, page) in enumerate(CONTENTS)),
    "".join(line(700 - 14 * n, f"({title})") + line(700 - 14 * n, f"({page})", 400)
            for n, (title, page) in enumerate(CONTENTS)),
    # A note at the right of the first line of a paragraph.
    line(700, PARAGRAPH[1]) + line(700, "(see 1)", 520) + line(688, PARAGRAPH[2]),
], ids=["table", "contents with leaders", "contents set apart", "note"])
@pytest.mark.parametrize("mode", MODES)
def test_lines_set_out_in_columns_stay_apart(content, mode):
    """Plain text keeps each line as the laid-out reading has it; RTF and DOC may part a line into
    cells, but never join two."""
    page_pdf("a.pdf", content)
    laid_out = lines(shell("pdftotext -layout a.pdf -"))
    assert len(laid_out) > 1
    assert sorted(" ".join(laid_out).split()) == sorted(shell("mutool draw -q -F txt a.pdf").split())
    assert korrin_lines(mode, "Plain") == laid_out
    for kind in TYPES[1:]:
        for written in korrin_lines(mode, kind):
            assert any(set(written.split()) <= set(line.split()) for line in laid_out), (kind, written)


def marked_pdf(name, shows):
    """A page that draws each (x, y, text) of `shows` by a string of its own, at size 20, in a font
    whose letters are 10 wide and whose marks have no width."""
    characters = sorted({character for _, _, text in shows for character in text})
    code = {character: number for number, character in enumerate(characters, 1)}
    widths = b" ".join(b"%d [%d]" % (code[character], 0 if unicodedata.category(character)[0] == "M" else 500)
                       for character in characters)
    to_unicode = b"\n".join(b"<%04x> <%s>" % (code[character], character.encode("utf-16-be").hex().encode())
                            for character in characters)
    content = "".join(f"BT /F 20 Tf {x} {y} Td <{''.join(f'{code[c]:04x}' for c in text)}> Tj ET\n"
                      for x, y, text in shows)
    raw_pdf(name, [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox[0 0 600 800]/Resources<</Font<</F 5 0 R>>>>>>",
        b"<</Type/Page/Parent 2 0 R/Contents 4 0 R>>",
        stream(b"", content.encode()),
        b"<</Type/Font/Subtype/Type0/BaseFont/Marked/Encoding/Identity-H/DescendantFonts[6 0 R]/ToUnicode 7 0 R>>",
        b"<</Type/Font/Subtype/CIDFontType2/BaseFont/Marked/FontDescriptor 8 0 R/DW 500/W[%s]"
        b"/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>>>" % widths,
        stream(b"", b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n1 begincodespacerange\n"
                    b"<0000> <FFFF>\nendcodespacerange\n%d beginbfchar\n%s\nendbfchar\nendcmap end end"
               % (len(characters), to_unicode)),
        b"<</Type/FontDescriptor/FontName/Marked/Flags 4/FontBBox[0 0 1000 1000]/ItalicAngle 0/Ascent 800"
        b"/Descent -200/CapHeight 700/StemV 80>>"])


ACUTE = "\u0301"


@pytest.mark.parametrize("shows", [
    # The string that goes on lies a little before the mark, as rounded positions place them.
    [(50, 700, "Cafe"), (90.1, 700, ACUTE), (89.9, 700, "s"), (110, 700, "ok")],
    # Raised over a capital.
    [(50, 700, "CAFE"), (90, 702, ACUTE), (90, 700, "S"), (110, 700, "OK")],
    # Thai vowels and tones as a printing library draws them: the mark at the end of its letter,
    # and the string that goes on from about there.
    [(50, 700, "อจ"), (70.1, 700, "\u0e4d"), (69.9, 700, "านวน"), (120, 700, "ok")],
    # A vowel and a tone of one letter, the tone raised a little.
    [(50, 700, "พ"), (60, 700, "\u0e35"), (60, 700.4, "\u0e48"), (60, 700, "นวย"), (100, 700, "ok")],
], ids=["Latin, a little before", "Latin, raised", "Thai, a little before", "Thai, two marks"])
@pytest.mark.parametrize("mode", MODES)
def test_a_mark_drawn_by_its_own_string_follows_its_letter(shows, mode):
    marked_pdf("a.pdf", shows)
    expected = unicodedata.normalize("NFC", " ".join(judged_words())).split()
    for kind in TYPES:
        written = unicodedata.normalize("NFC", " ".join(korrin_lines(mode, kind)))
        assert written.split() == expected, kind


def without_marks(text):
    return "".join(c for c in unicodedata.normalize("NFD", text) if unicodedata.category(c)[0] != "M")


@pytest.mark.parametrize("shows, expected", [
    # Drawn after the word, at the end of the letter it lies over.
    ([(50, 700, "Cafes"), (90, 700, ACUTE), (120, 700, "ok")], "Cafés ok"),
    ([(50, 700, "CAFES"), (90, 702, ACUTE), (120, 700, "OK")], "CAFÉS OK"),
    # Over a word that a string shows with the next one.
    ([(50, 700, "Cafes ok"), (90, 700, ACUTE)], "Cafés ok"),
    # A vowel and a tone over the first letter of a Thai word, the tone raised a little.
    ([(50, 700, "พนวย"), (60, 700, "\u0e35"), (60, 700.4, "\u0e48"), (120, 700, "ok")], "พี่นวย ok"),
], ids=["Latin", "Latin, raised", "two words", "Thai, two marks"])
@pytest.mark.parametrize("mode", MODES)
def test_a_mark_drawn_over_a_letter_inside_a_word_follows_that_letter(shows, expected, mode):
    """Both readers give the letters; they put such marks after the word, or on a line of their
    own."""
    marked_pdf("a.pdf", shows)
    for reader in ["pdftotext a.pdf -", "mutool draw -q -F txt a.pdf"]:
        assert without_marks(shell(reader)).split() == without_marks(expected).split(), reader
    for kind in TYPES:
        written = unicodedata.normalize("NFC", " ".join(korrin_lines(mode, kind)))
        assert written.split() == unicodedata.normalize("NFC", expected).split(), kind


@pytest.mark.parametrize("shown, expected", [
    ("\u093fकताब", "किताब"),
    # Before a cluster of consonants, and a second sign in the same word.
    ("\u093fस्थ\u093fत", "स्थिति"),
    ("\u09bfদন", "দিন"),
    ("\u0abfકતાબ", "કિતાબ"),
    # In the order of the text already: left as it is.
    ("किताब", "किताब"),
], ids=["Devanagari", "Devanagari, cluster", "Bengali", "Gujarati", "in text order"])
def test_the_vowel_sign_i_shown_before_its_consonants_follows_them(shown, expected):
    """Fonts map the glyphs in the order they are shown, and both readers keep that order; the
    text has the sign after the consonants it is shown before."""
    marked_pdf("a.pdf", [(50, 700, shown)])
    assert judged_words() == [shown]
    for kind in TYPES:
        assert korrin_lines("Single", kind) == [expected], kind
