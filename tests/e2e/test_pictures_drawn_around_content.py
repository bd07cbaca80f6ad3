"""Pictures that a page shows outside its content's own drawings: in the appearances of its
annotations, in the cells of its tiling patterns and in the glyphs of its Type3 fonts. Each is taken
out as the picture object holds it and as the page shows it, and laid out in RTF at the size the
page draws it."""

import pathlib
import re

import pytest

from documents import korrin, shell, work_folder  # noqa: F401
from test_pictures_as_shown import FOUR, rgb
from test_unusual_files import raw_pdf, stream

PICTURE = stream(*FOUR)
# Each way of showing the picture, object 6, on a page of 200 x 200 points: the page's entries, its
# content, object 5 and those from 7, where the page shows the picture, a box of left, bottom, right and
# top a drawing, and how many of the drawings are pictures of their own, which the cells of one fill
# are not.
CASES = {
    # The form's matrix turns its box a quarter, and the rectangle takes it stretched.
    "annotation appearance": (
        b"/Annots[<</Type/Annot/Subtype/Stamp/Rect[100 20 180 60]/AP<</N 5 0 R>>>>]", b"",
        stream(b"/Type/XObject/Subtype/Form/BBox[0 0 1 1]/Matrix[0 1 -1 0 0 0]/Resources<</XObject<</I 6 0 R>>>>",
               b"/I Do"),
        b"null", [(100, 20, 180, 60)], 1),
    # The page turns a quarter, and the annotation stays upright about its upper left corner.
    "annotation that does not turn with its page": (
        b"/Rotate 90/Annots[<</Type/Annot/Subtype/Stamp/F 16/Rect[100 20 180 60]/AP<</N 5 0 R>>>>]", b"",
        stream(b"/Type/XObject/Subtype/Form/BBox[0 0 1 1]/Resources<</XObject<</I 6 0 R>>>>", b"/I Do"),
        b"null", [(60, 60, 140, 100)], 1),
    # The state of a button, with a hidden annotation over it that shows nothing.
    "appearance of an annotation's state": (
        b"/Annots[<</Type/Annot/Subtype/Widget/Rect[20 20 60 60]/AS/On/AP<</N<</Off 7 0 R/On 5 0 R>>>>>>"
        b"<</Type/Annot/Subtype/Stamp/F 2/Rect[0 0 200 200]/AP<</N 7 0 R>>>>]", b"",
        stream(b"/BBox[0 0 40 40]/Resources<</XObject<</I 6 0 R>>>>", b"-40 0 0 40 40 0 cm /I Do"),
        stream(b"/Subtype/Form/BBox[0 0 1 1]/Resources<</XObject<</I 6 0 R>>>>", b"/I Do"), [(20, 20, 60, 60)], 1),
    # The text matrix turns the glyphs upside down, and the second follows the first by its width
    # and the character spacing.
    "Type3 glyph": (
        b"/Resources<</Font<</F 5 0 R>>>>", b"BT /F 40 Tf 10 Tc 1 0 0 -1 100 140 Tm (ab) Tj ET",
        b"<</Type/Font/Subtype/Type3/FontBBox[0 0 1 1]/FontMatrix[1 0 0 1 0 0]/FirstChar 97/LastChar 98"
        b"/Widths[1 1]/Encoding<</Differences[97/a/b]>>/CharProcs<</a 7 0 R/b 7 0 R>>"
        b"/Resources<</XObject<</I 6 0 R>>>>>>",
        stream(b"", b"1 0 d0 /I Do"), [(100, 100, 140, 140), (150, 100, 190, 140)], 2),
    # The pattern's matrix mirrors its cells and doubles them, and the fill covers two of them.
    "tiling pattern": (
        b"/Resources<</Pattern<</P 5 0 R>>>>", b"/Pattern cs /P scn 40 40 80 40 re f",
        stream(b"/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 20 20]/XStep 20/YStep 20/Matrix[-2 0 0 2 0 0]"
               b"/Resources<</XObject<</I 6 0 R>>>>", b"20 0 0 20 0 0 cm /I Do"),
        b"null", [(40, 40, 80, 80), (80, 40, 120, 80)], 1),
    # The same pattern paints a square glyph of a Type3 font, which takes its colour from the text.
    "tiling pattern that paints text": (
        b"/Resources<</Pattern<</P 5 0 R>>/Font<</F 7 0 R>>>>", b"/Pattern cs /P scn BT /F 40 Tf 40 40 Td (a) Tj ET",
        stream(b"/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 20 20]/XStep 20/YStep 20/Matrix[-2 0 0 2 0 0]"
               b"/Resources<</XObject<</I 6 0 R>>>>", b"20 0 0 20 0 0 cm /I Do"),
        [b"<</Type/Font/Subtype/Type3/FontBBox[0 0 1 1]/FontMatrix[1 0 0 1 0 0]/FirstChar 97/LastChar 97"
         b"/Widths[1]/Encoding<</Differences[97/a]>>/CharProcs<</a 8 0 R>>>>",
         stream(b"", b"1 0 0 0 1 1 d1 0 0 1 1 re f")], [(40, 40, 80, 80)], 1),
}


def two_by_two(file):
    return rgb(file, 2, 2)


def shown(pdf, box):
    """The four samples of the picture where the page shows it in the box, as pdftoppm draws it."""
    left, bottom, right, top = box
    shell(f"pdftoppm -r 72 -singlefile -x {left} -y {200 - top} -W {right - left} -H {top - bottom} {pdf} shown")
    assert right - left == top - bottom or right - left == 2 * (top - bottom)
    return centres_of("shown.ppm", right - left, top - bottom)


def centres_of(ppm, width, height):
    page = rgb(ppm, width, height)
    return [page[(y * height // 2 + height // 4) * width + x * width // 2 + width // 4] for y in range(2) for x in range(2)]


def laid_out(rtf):
    """The width and height of each picture of the RTF file, in points."""
    text = pathlib.Path(rtf).read_text(encoding="ascii")
    return [(int(width) / 20, int(height) / 20) for width, height in re.findall(r"\\picwgoal(\d+)\\pichgoal(\d+)", text)]


@pytest.mark.parametrize("case", CASES)
def test_a_picture_shown_around_the_content_is_taken_out_as_the_page_shows_it(case):
    page, content, holder, extra, boxes, pictures = CASES[case]
    raw_pdf("a.pdf", [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox[0 0 200 200]>>",
                      b"<</Type/Page/Parent 2 0 R/Contents 4 0 R%s>>" % page, stream(b"", content), holder, PICTURE,
                      *(extra if isinstance(extra, list) else [extra])])
    shell("mutool extract a.pdf 6")
    own = two_by_two(shell("ls image-0006.*").strip())
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:i<Auto Number>.bmp")
    assert [two_by_two(f"i{n:02}.bmp") for n in range(1, pictures + 1)] == [own] * pictures
    assert not pathlib.Path(f"i{pictures + 1:02}.bmp").exists()
    if case.startswith("annotation"):
        shell("pdfimages -png a.pdf theirs")
        assert two_by_two("theirs-000.png") == own
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:shown<Auto Number>.bmp", options="[Extraction.Images] / AsOnPages=Yes")
    assert [two_by_two(f"shown{n:02}.bmp") for n in range(1, pictures + 1)] == [shown("a.pdf", box)
                                                                              for box in boxes[:pictures]]
    korrin("TextFromPDF", "/i:a.pdf", "/o:o.rtf")
    assert laid_out("o.rtf") == [(right - left, top - bottom) for left, bottom, right, top in boxes[:pictures]]
