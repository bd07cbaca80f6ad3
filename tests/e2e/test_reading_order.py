"""Text in the order a reader reads it: columns one after the other, right-to-left lines in the
order they are written, and letters drawn above, below or into their neighbours on their line, as
two independent readers see them."""

import random
import re
import unicodedata

import pytest

from documents import korrin, shell, work_folder  # noqa: F401
from test_unusual_files import raw_pdf, stream
from test_words_and_lines import MODES, TYPES, korrin_lines, marked_pdf, page_pdf

WORDS = ("river stone mountain garden window letter engine silver market winter harbour pencil "
         "lantern meadow castle bridge forest candle island ladder mirror orchard rocket saddle "
         "tunnel valley wagon basket cellar dragon falcon goblet hammer jacket kettle lemon marble "
         "needle onion parrot quiver ribbon spider timber violin walnut yellow zipper anchor bottle "
         "carpet desert feather glacier helmet insect jungle kitten laptop magnet nectar oyster").split()

CHAR = 6  # the advance of every letter of Courier at 10 points


def text_lines(seed, count, width):
    """Lines of at most `width` letters of words that seldom repeat a pair."""
    pick = random.Random(seed)
    lines, line = [], []
    while len(lines) < count:
        word = pick.choice(WORDS)
        if len(" ".join(line + [word])) > width:
            lines.append(line)
            line = []
        line.append(word)
    return lines


def shown(words, x, y, width=None, font="C"):
    """A line of Courier at 10 points; with `width` in points, stretched to it at its gaps, as
    justified text is set."""
    if width is None or len(words) < 2:
        return f"BT /{font} 10 Tf {x} {y} Td ({' '.join(words)}) Tj ET\n"
    room = width - CHAR * len(" ".join(words))
    gap = -room / (len(words) - 1) * 100  # thousandths of the size
    parts = "".join(f"({word} ){gap:.1f}" for word in words[:-1]) + f"({words[-1]})"
    return f"BT /{font} 10 Tf {x} {y} Td [{parts}] TJ ET\n"


def courier_pdf(name, content):
    page_pdf(name, content, font=b"C", base=b"Courier")


def columns(count, justified, gutter, letters=38, columns=2):
    """Columns of `count` lines, each `letters` wide, `gutter` points apart."""
    width = letters * CHAR
    content = ""
    for column in range(columns):
        x = 50 + column * (width + gutter)
        for n, words in enumerate(text_lines(column, count, letters)):
            last = n + 1 == count
            content += shown(words, x, 700 - 12 * n, width if justified and not last else None)
    return content


def margin_note():
    """A paragraph with a note in the margin beside its second to fourth lines."""
    content = "".join(shown(words, 50, 700 - 12 * n, 60 * CHAR if n < 7 else None)
                      for n, words in enumerate(text_lines(7, 8, 60)))
    note = [["see", "the", "map"], ["on", "page", "twelve"], ["overleaf"]]
    return content + "".join(shown(words, 450, 688 - 12 * n) for n, words in enumerate(note))


def judged_words():
    poppler = shell("pdftotext a.pdf -").split()
    assert shell("mutool draw -q -F txt a.pdf").split() == poppler
    return poppler


def rtf_text(kind):
    return open(f"o.{kind.lower()}", encoding="ascii").read()


@pytest.mark.parametrize("content", [
    columns(20, True, 18),
    columns(20, False, 30),
    columns(6, False, 18),
    columns(6, True, 30),
    columns(8, False, 14, letters=28, columns=3),
    margin_note(),
], ids=["20 justified lines", "20 ragged lines", "6 ragged lines", "6 justified lines, wide gutter",
        "three columns", "margin note"])
@pytest.mark.parametrize("mode", MODES)
def test_columns_are_read_one_after_the_other(content, mode):
    courier_pdf("a.pdf", content)
    expected = judged_words()
    for kind in TYPES:
        assert " ".join(korrin_lines(mode, kind)).split() == expected, kind
    for kind in TYPES[1:]:
        # Written as columns of a section, not as rows of a table.
        rtf = rtf_text(kind)
        assert "\\trowd" not in rtf and re.search(r"\\cols[23]", rtf), kind


# Poppler parts a number from the word that follows it by these alone.
DIRECTION_MARKS = dict.fromkeys(range(0x202A, 0x202F), " ")


@pytest.mark.parametrize("shows", [
    [(50, 700, "םלוע םולש")],
    [(50, 700, "ملاعلاب ابحرم")],
    [(50, 700, "לקש 120 ריחמ")],
    [(50, 700, "Price ריחמ 120 here")],
    # Each word drawn by a string of its own, the first at the right.
    [(110, 700, "םולש"), (50, 700, "םלוע")],
], ids=["Hebrew", "Arabic", "Hebrew with a number", "Hebrew among Latin", "a string a word"])
@pytest.mark.parametrize("mode", MODES)
def test_text_written_from_the_right_is_read_from_the_right(shows, mode):
    """Each string is drawn as shown, from the left. Poppler gives the line as it is read, with
    marks of direction; MuPDF gives it as shown."""
    marked_pdf("a.pdf", shows)
    expected = shell("pdftotext a.pdf -").translate(DIRECTION_MARKS).split()
    shown = shell("mutool draw -q -F txt a.pdf")
    for kind in TYPES:
        written = " ".join(korrin_lines(mode, kind))
        assert written.split() == expected, kind
        assert sorted(written.replace(" ", "")) == sorted("".join(shown.split())), kind


def shifted(x, y, parts):
    """A line of Courier drawn by one text object, each (text, size, rise) of `parts` in turn."""
    shows = "".join(f"/C {size} Tf {rise} Ts ({text}) Tj " for text, size, rise in parts)
    return f"BT {x} {y} Td {shows}ET\n"


@pytest.mark.parametrize("content", [
    shifted(50, 700, [("Water is H", 10, 0), ("2", 7, -3), ("O and so on", 10, 0)]),
    shifted(50, 700, [("then x", 10, 0), ("2", 7, 4), (" plus y", 10, 0), ("i", 7, -3),
                      (" is it", 10, 0)]),
    # Lowered at the size of the text.
    shifted(50, 700, [("an index a", 10, 0), ("n+1", 10, -4), (" lowered", 10, 0)]),
    # By a text object of its own.
    shifted(50, 700, [("CO", 10, 0)]) + shifted(62, 697, [("2", 7, 0)])
    + shifted(66.2, 700, [(" rises", 10, 0)]),
], ids=["subscript", "superscript and subscript", "lowered, as large", "subscript drawn apart"])
@pytest.mark.parametrize("mode", MODES)
def test_text_raised_or_lowered_stays_on_its_line(content, mode):
    courier_pdf("a.pdf", content + shifted(50, 688, [("the next line", 10, 0)]))
    expected = judged_words()
    for kind in TYPES:
        assert " ".join(korrin_lines(mode, kind)).split() == expected, kind


def times_pdf(name, content):
    raw_pdf(name, [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox[0 0 600 800]/Resources<</Font<</T 5 0 R>>>>>>",
        b"<</Type/Page/Parent 2 0 R/Contents 4 0 R>>",
        stream(b"", content.encode("latin-1")),
        b"<</Type/Font/Subtype/Type1/BaseFont/Times-Roman/Encoding/WinAnsiEncoding>>"])


def unaccented(text):
    """The letters without their accents, spacing or combining."""
    return "".join(c for c in unicodedata.normalize("NFD", text)
                   if not unicodedata.combining(c) and c not in "\u00a8\u00b4`^~\u02c7").split()


@pytest.mark.parametrize("content", [
    # The accent is centred over its letter, then the string moves back to draw the letter.
    "BT /T 10 Tf 50 700 Td [(In M) -83.5 (\250) 416.5 (unchen and) ] TJ ET\n",
    "BT /T 10 Tf 50 700 Td [(the caf) -55.5 (\264) 388.5 (e noir) ] TJ ET\n",
    # After its letter.
    "BT /T 10 Tf 50 700 Td [(the caf) (e) 388.5 (\264) -55.5 ( noir)] TJ ET\n",
    # Raised over a capital, by a string of its own.
    "BT /T 10 Tf 50 700 Td (the ) Tj ET BT /T 10 Tf 64.72 702.5 Td (\264) Tj ET "
    "BT /T 10 Tf 63.05 700 Td (Ecole is here) Tj ET\n",
    "BT /T 10 Tf 50 700 Td (In M) Tj ET BT /T 10 Tf 70.555 700 Td (\250) Tj ET "
    "BT /T 10 Tf 69.72 700 Td (unchen it is) Tj ET\n",
    # A raised A and a lowered E drawn into their neighbours.
    "BT /T 10 Tf 50 700 Td (The L) Tj ET BT /T 7 Tf 70.56 702.1 Td (A) Tj ET "
    "BT /T 10 Tf 74.115 700 Td (T) Tj ET BT /T 10 Tf 78.558 697.8 Td (E) Tj ET "
    "BT /T 10 Tf 83.418 700 Td (X Team) Tj ET\n",
    # Over no letter.
    "BT /T 10 Tf 50 700 Td (the accent \264 alone, a^b and ~/x and `cmd`) Tj ET\n",
], ids=["before its letter", "before a letter at the end", "after its letter", "over a capital",
        "by a string of its own", "a logo", "over no letter"])
@pytest.mark.parametrize("mode", MODES)
def test_a_letter_drawn_into_its_neighbour_goes_with_it(content, mode):
    """Poppler puts an accent on its letter, as a combining mark where ours writes the accented
    letter; MuPDF gives it as a character of its own."""
    times_pdf("a.pdf", content + "BT /T 10 Tf 50 688 Td (the next line) Tj ET\n")
    expected = unicodedata.normalize("NFC", shell("pdftotext a.pdf -")).split()
    shown = unaccented(shell("mutool draw -q -F txt a.pdf"))
    for kind in TYPES:
        written = " ".join(korrin_lines(mode, kind))
        assert written.split() == expected, kind
        assert unaccented(written) == shown, kind


def test_an_accent_that_begins_a_string_goes_with_the_letter_drawn_under_it():
    """The rest of the word follows the accent in its string; its letter is drawn apart, after it.
    Poppler gives the letter a line of its own, and MuPDF the accent."""
    times_pdf("a.pdf", "BT /T 10 Tf 50 700 Td (In M) Tj ET BT /T 10 Tf 70.555 700 Td [(\250) -83.5 "
                       "(nchen it is)] TJ ET BT /T 10 Tf 69.72 700 Td (u) Tj ET\n")
    shown = unaccented(shell("mutool draw -q -F txt a.pdf"))
    assert sorted("".join(shown)) == sorted("InMunchenitis")
    for kind in TYPES:
        assert korrin_lines("Single", kind) == ["In M\u00fcnchen it is"], kind
