"""Text of pages that are shown turned, read in its lines and in their order."""

import pathlib
import re

import pytest
from PIL import Image

from documents import korrin, shell, work_folder  # noqa: F401
from test_unusual_files import raw_pdf, stream

PLAIN = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001 / WordSpaceMode=Single / "
LINES = ["First line", "Second line", "Third one"]
# The text's own turn, counterclockwise, by its text matrix or by the current matrix.
TURNS = {0: b"1 0 0 1", 90: b"0 1 -1 0", 180: b"-1 0 0 -1", 270: b"0 -1 1 0"}


def turned_pdf(name, rotate, turn, by_cm, inherited=False):
    """A page of 400 x 500 with /Rotate `rotate`, its own or its tree's, whose lines, turned by
    `turn` about the page's middle, read from the top down."""
    content = b"q 1 0 0 1 200 250 cm %s 0 0 cm " % TURNS[turn] if by_cm else b""
    for n, line in enumerate(LINES):
        if by_cm:
            content += b"BT /F 20 Tf -150 %d Td (%s) Tj ET " % (150 - 40 * n, line.encode())
        else:
            content += b"BT /F 20 Tf %s 200 250 Tm -150 %d Td (%s) Tj ET " % (TURNS[turn], 150 - 40 * n, line.encode())
    turned = b"/Rotate %s" % str(rotate).encode()
    raw_pdf(name, [b"<</Type/Catalog/Pages 2 0 R>>",
                   b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 400 500]%s/Resources<</Font<</F 3 0 R>>>>>>"
                   % (turned if inherited else b""),
                   b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
                   b"<</Type/Page/Parent 2 0 R/Contents 5 0 R%s>>" % (b"" if inherited else turned),
                   stream(b"", content + (b"Q" if by_cm else b""))])


def shown_lines(text):
    return [" ".join(line.split()) for line in text.splitlines() if line.strip()]


@pytest.mark.parametrize("rotate, turn, by_cm", [
    (90, 0, False), (180, 0, False), (270, 0, False),
    (90, 90, False), (270, 180, True), (0, 90, True), (0, 270, False), (180, 90, False), (90.0, 0, False),
])
def test_the_lines_of_turned_text_come_out_apart_and_in_their_order(rotate, turn, by_cm):
    turned_pdf("a.pdf", rotate, turn, by_cm)
    assert shown_lines(shell("pdftotext -layout a.pdf -")) == LINES
    assert shown_lines(shell("mutool draw -q -F txt -o - a.pdf 2>/dev/null")) == LINES
    for output, options in [("o.txt", PLAIN), ("o.rtf", "")]:
        assert korrin("TextFromPDF", "/i:a.pdf", f"/o:{output}", options=options) == ""
    assert shown_lines(pathlib.Path("o.txt").read_text(encoding="utf-8-sig")) == LINES
    rtf = pathlib.Path("o.rtf").read_text(encoding="ascii")
    assert [rtf.index(line) for line in LINES] == sorted(rtf.index(line) for line in LINES)
    assert rtf.count("\\par") >= len(LINES)


def page_size(file):
    """The size of the first page as MuPDF shows it, turned."""
    shell(f"mutool draw -q -r 72 -o page.png {file} 1 2>/dev/null")
    return Image.open("page.png").size


@pytest.mark.parametrize("inherited", [False, True])
@pytest.mark.parametrize("tool, inputs", [("OptimizePDF", ["a.pdf"]), ("RuzadOdADE", ["a.pdf", "a.pdf"])])
def test_a_turn_written_as_a_real_is_kept(inherited, tool, inputs):
    turned_pdf("a.pdf", 90.0, 0, False, inherited)
    assert page_size("a.pdf") == (500, 400)
    korrin(tool, *(f"/i:{name}" for name in inputs), "/o:o.pdf")
    assert page_size("o.pdf") == (500, 400)
    # Written as a whole number, which poppler also reads.
    assert re.search(r"Page rot:\s+90\n", shell("pdfinfo o.pdf"))
