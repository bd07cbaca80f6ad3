"""Text of pages that are shown turned, read in the order in which it is shown."""

import pathlib

import pytest

from documents import korrin, shell, work_folder  # noqa: F401
from test_unusual_files import raw_pdf, stream

PLAIN = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001 / WordSpaceMode=Single / "
WIDTH, HEIGHT = 400, 500
LINES = ["First line", "Second line", "Third one"]


def to_page(rotate, x, y):
    """The point of the page that shows at (x, y) of the page as it is shown, with the direction
    of that page's x axis and y axis."""
    return {
        0: ((x, y), (1, 0), (0, 1)),
        90: ((WIDTH - y, x), (0, 1), (-1, 0)),
        180: ((WIDTH - x, HEIGHT - y), (-1, 0), (0, -1)),
        270: ((y, HEIGHT - x), (0, -1), (1, 0)),
    }[rotate]


def turned_pdf(name, rotate, by_cm):
    """A page with /Rotate `rotate` whose lines read from the top down as it is shown. The text is
    turned by its text matrix, or with `by_cm` by the current matrix."""
    shown_height = WIDTH if rotate in (90, 270) else HEIGHT
    content = b""
    for n, line in enumerate(LINES):
        (x, y), (a, b), (c, d) = to_page(rotate, 50, shown_height - 100 - 40 * n)
        matrix = b"%d %d %d %d %d %d" % (a, b, c, d, x, y)
        if by_cm:
            content += b"q %s cm BT /F 20 Tf (%s) Tj ET Q " % (matrix, line.encode())
        else:
            content += b"BT /F 20 Tf %s Tm (%s) Tj ET " % (matrix, line.encode())
    raw_pdf(name, [b"<</Type/Catalog/Pages 2 0 R>>",
                   b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 %d %d]/Resources<</Font<</F 3 0 R>>>>>>"
                   % (WIDTH, HEIGHT),
                   b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
                   b"<</Type/Page/Parent 2 0 R/Contents 5 0 R/Rotate %d>>" % rotate,
                   stream(b"", content)])


@pytest.mark.parametrize("by_cm", [False, True], ids=["text matrix", "current matrix"])
@pytest.mark.parametrize("rotate", [0, 90, 180, 270])
def test_the_lines_of_a_turned_page_come_out_in_the_order_shown(rotate, by_cm):
    turned_pdf("a.pdf", rotate, by_cm)
    lines = [line for line in shell("pdftotext -layout a.pdf -").splitlines() if line.strip()]
    assert [line.strip() for line in lines] == LINES
    assert [" ".join(line.split()) for line in shell("mutool draw -q -F txt -o - a.pdf 2>/dev/null").splitlines()
            if line.strip()] == LINES
    for output, options in [("o.txt", PLAIN), ("o.rtf", "")]:
        assert korrin("TextFromPDF", "/i:a.pdf", f"/o:{output}", options=options) == ""
    written = pathlib.Path("o.txt").read_text(encoding="utf-8-sig")
    assert [line.strip() for line in written.splitlines() if line.strip()] == LINES
    rtf = pathlib.Path("o.rtf").read_text(encoding="ascii")
    assert [rtf.index(line) for line in LINES] == sorted(rtf.index(line) for line in LINES)
