"""What the manual allows and Windows takes is taken as they take it."""

import pathlib
import re

import pytest

from documents import korrin, page_texts, shell, word_box, work_folder, write_pdf  # noqa: F401


def page_size_and_turn(file):
    text = shell(f"pdfinfo {file}")
    return re.search(r"Page size:\s+(\S+) x (\S+)", text).groups(), re.search(r"Page rot:\s+(\d+)", text)[1]


# Quotes may stand round any value: a number between them is taken as the number.
QUOTED_NUMBERS = {
    "a size": ("TextToPDF", '[Document.Text] / Size="20"'),
    "a turn": ("PagesSetup", '[Document.Page] / Rotate="90"'),
    "the edges of a page": ("TextToPDF", '[Document.Page] / MediaBox="0,500,400,0"'),
    "a watermark's mode": ("TextToPDF", '[Document.Watermarks] / Enable=Yes / Mode="2" / [Document.Watermark] / Text=Draft'),
}


@pytest.mark.parametrize("case", QUOTED_NUMBERS)
def test_a_quoted_number_is_taken(case):
    tool, options = QUOTED_NUMBERS[case]
    pathlib.Path("a.txt").write_text("hello\n")
    write_pdf("a.pdf", ["hello"])
    errors = korrin(tool, "/i:a.pdf" if tool == "PagesSetup" else "/i:a.txt", "/o:o.pdf", options=options)
    assert "bad value" not in errors
    size, turn = page_size_and_turn("o.pdf")
    if case == "a size":
        left, top, right, bottom = word_box("o.pdf", "hello")
        assert bottom - top > 15
    if case == "a turn":
        assert turn == "90"
    if case == "the edges of a page":
        assert size == ("400", "500")
    if case == "a watermark's mode":
        assert "Draft" in page_texts("o.pdf")[0]


NARROW = "[Document.Page] / MediaBox=0,400,600,0 / Margins.Left=10 / Margins.Right=10 / "


# A first word that the paragraph's indent alone keeps from its line goes whole to the next.
def test_a_word_that_fits_a_line_is_not_broken_by_the_indent():
    pathlib.Path("a.txt").write_text("Hello world\n")
    errors = korrin("TextToPDF", "/i:a.txt", "/o:o.pdf", options=NARROW + "[Document.Text] / ParagraphIndent=570")
    assert "Error" not in errors
    assert page_texts("o.pdf") == ["Hello world"]
    assert word_box("o.pdf", "Hello")[0] < 20


# A negative indent is so many spaces of the font; one as wide as a column is not set, and is named.
INDENT_IN_SPACES = {"two spaces": ("-2", 2, ""),
                    "more spaces than a column holds": ("-300", 0, "o.ini: Document.Text.ParagraphIndent: Warning: "
                                                        "[Application] The first-line indent (ParagraphIndent) is "
                                                        "as wide as a column or wider, so the paragraphs are set "
                                                        "without it. It is 300 spaces; a column is 580.0 pt wide.\n")}


@pytest.mark.parametrize("case", INDENT_IN_SPACES)
def test_a_negative_indent_counts_spaces(case):
    indent, spaces, warning = INDENT_IN_SPACES[case]
    pathlib.Path("a.txt").write_text("Hello world\n")
    korrin("TextToPDF", "/i:a.txt", "/o:flush.pdf", options=NARROW + "[Document.Text] / ParagraphIndent=0")
    pathlib.Path("o.ini").write_text((NARROW + f"[Document.Text] / ParagraphIndent={indent}").replace(" / ", "\n"))
    assert korrin("TextToPDF", "/i:a.txt", "/s:o.ini", "/o:o.pdf") == warning
    flush, hello, world = word_box("flush.pdf", "Hello"), word_box("o.pdf", "Hello"), word_box("o.pdf", "world")
    assert hello[0] - flush[0] == pytest.approx(spaces * (world[0] - hello[2]), abs=0.01)


# The default indent, wider than the narrow columns that a file gives, is no value of the file's to
# refuse: the paragraphs are set without it, as a warning says, and the file is written.
def test_a_default_indent_wider_than_a_column_is_left_out_with_a_warning():
    pathlib.Path("a.txt").write_text("Hello world\n")
    errors = korrin("TextToPDF", "/i:a.txt", "/o:o.pdf", options="[Document.Page] / MediaBox=0,400,100,0 / "
                    "Margins.Left=10 / Margins.Right=10 / [Conversion.Text] / Columns.Count=10 / Columns.Space=1")
    assert errors == ("options.ini: Document.Text.ParagraphIndent: Warning: [Application] The first-line indent "
                      "(ParagraphIndent) is as wide as a column or wider, so the paragraphs are set without it. It is "
                      "10.0 pt; a column is 7.1 pt wide.\n")
    assert "Hello" in "".join(page_texts("o.pdf")[0].split())


# A horizontal scale of 0 or below, which the writer would draw as 100 percent, is a bad value.
SCALES = {
    "of the text": ("TextToPDF", "[Document.Text] / Scale=0", "'Scale' key of 'Document.Text'"),
    "of page numbers": ("OptimizePDF", "[Document.Pages] / Numbering.Enable=Yes / Numbering.Mode=Private / "
                        "Numbering.Text.Scale=-50", "'Numbering.Text.Scale' key of 'Document.Pages'"),
    "of the separator tag": ("TextToPDF", "[Conversion.Text] / Tag.Enable=1 / Tag.Type=1 / Tag.Text=Tag / "
                             "Tag.Text.Scale=-1", "'Tag.Text.Scale' key of 'Conversion.Text'"),
}


@pytest.mark.parametrize("case", SCALES)
def test_a_scale_of_nothing_is_a_bad_value(case):
    tool, options, named = SCALES[case]
    pathlib.Path("a.txt").write_text("Hello\n")
    write_pdf("a.pdf", ["Hello"])
    errors = korrin(tool, "/i:a.pdf" if tool == "OptimizePDF" else "/i:a.txt", "/o:o.pdf", options=options, status=1)
    assert errors == f"options.ini: {named} section has bad value. It takes a number from 0.001 to 32767.\n"
    assert "Hello" in page_texts("o.pdf")[0]


def no_room(key):
    """The line of a key that leaves no room, in the sentence of a run whose window fields give it."""
    return f"{key} section has bad value. The content does not fit between the margins of the page."


# Values that leave no room for the content are named with their keys, and their defaults used, as a
# margin too wide is.
NO_ROOM = {
    "an indent wider than the text": ("TextToPDF", NARROW + "[Document.Text] / ParagraphIndent=600",
                                      ["'ParagraphIndent' key of 'Document.Text' section has bad value. It takes an "
                                       "indent narrower than a column."]),
    "columns with too much space": ("TextToPDF", "[General] / Units=mm / [Conversion.Text] / Columns.Count=3 / "
                                    "Columns.Space=100",
                                    [no_room("'Columns.Count' key of 'Conversion.Text'"),
                                     no_room("'Columns.Space' key of 'Conversion.Text'")]),
    "pictures side by side with too much space": ("ImagesToPDF", "[General] / Units=mm / [Conversion.Images] / "
                                                  "CountH=2 / SpaceH=200",
                                                  [no_room("'CountH' key of 'Conversion.Images'"),
                                                   no_room("'SpaceH' key of 'Conversion.Images'")]),
}


@pytest.mark.parametrize("case", NO_ROOM)
def test_values_that_leave_no_room_are_named_with_their_keys(case):
    tool, options, named = NO_ROOM[case]
    pathlib.Path("a.txt").write_text("Hello world\n")
    shell("convert -size 16x8 xc:red a.png")
    errors = korrin(tool, "/i:a.png" if tool == "ImagesToPDF" else "/i:a.txt", "/o:o.pdf", options=options,
                    status=None)
    lines = [line.split(": ", 1)[1] for line in errors.stderr.splitlines()]
    # The keys' lines alone: with their defaults the run finds room.
    assert lines == named
    assert page_texts("o.pdf") == ([""] if tool == "ImagesToPDF" else ["Hello world"])
