"""Page-number and watermark texts, page ranges and output folders are read as their writer meant,
or what cannot be used is named."""

import pathlib
import re
import subprocess

import pytest

from documents import korrin, outcomes, shell, work_folder, write_pdf  # noqa: F401

NUMBERING = "[Document.Pages.Numbering] / Enable=Yes / Mode=Private / Text=N<PAGE> / Ranges.Kind=Exactly"
PAST_END = ("options.ini: Document.Pages.Numbering.Ranges.ExactlyText: Warning: [Application] Pages to be numbered "
            "(Ranges.ExactlyText) lie past the last page of the document, which is numbered without them. ")
UNNUMBERED = ("options.ini: Document.Pages.Numbering.Ranges.ExactlyText: Warning: [Application] None of the pages to be "
              "numbered (Ranges.ExactlyText) lies in the document, which is written without page numbers. ")
NO_RANGES = ("options.ini: Document.Pages.Numbering.Ranges.ExactlyText: Warning: [Application] Only the pages of "
             "Ranges.ExactlyText are to be numbered (Ranges.Kind is Exactly), and it names none, so the document is "
             "written without page numbers. \"")


def numbered_pages(file):
    return [int(number) for number in re.findall(r"N(\d)", shell(f"pdftotext {file} -"))]


# Ranges text, the pages of a three-page file that get a number, the exit code and what is said.
RANGES = {
    "written backwards": ("3-1", [1, 2, 3], 0, []),
    "open end": ("2-", [2, 3], 0, []),
    "from page 0": ("0-2", [1, 2], 0, []),
    "a page past the end": ("2,9", [2], 0, [PAST_END + "'9' of \""]),
    "ranges past the end": ("1; 5-7, 8-", [1], 0, [PAST_END + "'5-7, 8-' of \""]),
    "a range that runs past the end": ("2-9", [2, 3], 0, [PAST_END + "'4-9' of \""]),
    "a range that runs one page past the end": ("3-4; 1", [1, 3], 0, [PAST_END + "'4' of \""]),
    "no page in the document": ("9", [], 0, [UNNUMBERED + "'9' of \""]),
    "no ranges": ('""', [], 0, [NO_RANGES]),
    "a part that names no page": ("1,x", [1], 1, ["options.ini: 'Ranges.ExactlyText' key of 'Document.Pages.Numbering' "
                                                  "section has bad value: 'x' is no page and no range of pages, and "
                                                  "is left out."]),
    # Each part is named once, and the key no more.
    "only parts that name no page": ("a-b;0", [], 1, ["'a-b' is no page and no range of pages",
                                                      "'0' is no page and no range of pages", NO_RANGES]),
}


@pytest.mark.parametrize("case", RANGES)
def test_page_ranges_to_number_are_read_as_meant_or_their_unusable_parts_named(case):
    text, pages, status, said = RANGES[case]
    write_pdf("a.pdf", ["one", "two", "three"])
    errors = korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf", options=f"{NUMBERING} / Ranges.ExactlyText={text}",
                    status=status)
    shell("qpdf --check b.pdf")
    assert numbered_pages("b.pdf") == pages
    assert len(errors.splitlines()) == len(said), errors
    for line, expected in zip(errors.splitlines(), said):
        assert expected in line
    assert errors.count("Warning") <= 1


def test_a_file_of_a_run_that_lacks_the_pages_to_number_is_written_unnumbered_and_named():
    write_pdf("short.pdf", ["one", "two", "three"])
    write_pdf("long.pdf", [f"page {n}" for n in range(1, 13)])
    errors = korrin("OptimizePDF", "/i:short.pdf", "/i:long.pdf", "/o:<File Name>-n.pdf",
                    options=f"{NUMBERING} / Ranges.ExactlyText=9")
    assert numbered_pages("short-n.pdf") == [] and re.search(r"Pages: +3\n", shell("pdfinfo short-n.pdf"))
    assert numbered_pages("long-n.pdf") == [9]
    assert errors.count("Warning") == 1 and UNNUMBERED + "'9' of \"" in errors and "short.pdf" in errors


def test_no_kind_of_ranges_numbers_every_page():
    write_pdf("a.pdf", ["one", "two", "three"])
    korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf", options=NUMBERING.replace("Exactly", "None"))
    assert numbered_pages("b.pdf") == [1, 2, 3]


def picture_placement(file):
    """The width, height, left and bottom of the one picture that the file draws."""
    content = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", file, "-"], capture_output=True).stdout
    return [float(number) for number in re.search(rb"([\d.]+) 0 0 ([\d.]+) ([\d.]+) ([\d.]+) cm", content).groups()]


# A picture of another shape than its cell leaves room across it or down it, in which the key of
# that direction places it, in a single cell as in a grid.
ALIGNED = {
    "a tall picture across": ("40x400", "AlignH", 0, 2),
    "a wide picture down": ("400x40", "AlignV", 1, 3),
}


@pytest.mark.parametrize("case", ALIGNED)
def test_a_picture_is_aligned_in_its_single_cell_without_a_word(case):
    size, key, extent, edge = ALIGNED[case]
    shell(f"convert -size {size} xc:red a.png")
    placed = {}
    for value in ("Left", "Center", "Right", "Fit"):
        errors = korrin("ImagesToPDF", "/i:a.png", f"/o:{value}.pdf", options=f"[Conversion.Images] / {key}={value}")
        assert errors == ""
        placed[value] = picture_placement(f"{value}.pdf")
    start, middle, end = (placed[value][edge] for value in ("Left", "Center", "Right"))
    if key == "AlignV":  # down the page, from the top
        start, end = end, start
    assert start < middle < end
    assert placed["Fit"][extent] > 2 * placed["Center"][extent]


# The text, its key and the macros that it takes, for each text drawn on pages.
TEXTS = {
    "page number": ("[Document.Pages.Numbering] / Enable=Yes / Mode=Private / Text=\"Page <PAGE> of <TOTAL>\"",
                    "Page 1 of <TOTAL>", "Document.Pages.Numbering.Text", "'<TOTAL>' in \"Page <PAGE> of <TOTAL>\"",
                    "<Page Number>, <PAGE>, <PAGES>, <Date>"),
    "watermark": ("[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Type=Text / "
                  "Text=\"<File Name> <Tool Name>\"", "<File Name> <Tool Name>", "Document.Watermark.Text",
                  "'<File Name>', '<Tool Name>' in \"<File Name> <Tool Name>\"", "<Date>, <Date2>"),
    "separator tag": ("[Conversion.Text] / Tag.Enable=1 / Tag.Type=1 / Tag.Text=\"Part <PAGE>\"", "Part <PAGE>",
                      "Conversion.Text.Tag.Text", "'<PAGE>' in \"Part <PAGE>\"", "<Tool Name>, <File Name>, <Date>"),
}


@pytest.mark.parametrize("case", TEXTS)
def test_an_unknown_macro_in_a_drawn_text_is_printed_as_typed_and_named(case):
    options, drawn, key, named, known = TEXTS[case]
    write_pdf("a.pdf", ["one"])
    pathlib.Path("a.txt").write_text("Some words.\n")
    tool, source = ("TextToPDF", "/i:a.txt") if key.startswith("Conversion") else ("OptimizePDF", "/i:a.pdf")
    errors = korrin(tool, source, "/o:b.pdf", options=options)
    # A watermark's text is fitted to the page, so its lines may break anywhere.
    words = shell("pdftotext b.pdf -").split()
    assert all(word in words for word in drawn.split()), words
    (line,) = errors.splitlines()
    assert line.startswith(f"options.ini: {key}: Warning: [Application] The text holds what names none of its macros, and it "
                           f"is printed as it stands. {named} is none of {known}")
    # Macros that the text takes are expanded, and nothing is said.
    assert korrin(tool, source, "/o:c.pdf", options=options.replace("<TOTAL>", "<PAGES>")
                  .replace("<File Name> <Tool Name>", "<Year>").replace("Part <PAGE>", "Part <File Name>")) == ""


@pytest.mark.parametrize("output", [r"archive\<Year>\b.pdf", "<File Name>/b.pdf"])
def test_a_macro_in_the_output_folder_is_refused_before_anything_is_read(output):
    write_pdf("a.pdf", ["one"])
    pathlib.Path("archive").mkdir()
    errors = korrin("OptimizePDF", "/i:a.pdf", f"/o:{output}", status=2)
    macro = re.search(r"<[^>]+>", output)[0]
    assert f"'{macro}' in /o:{output} stands in the folder, where no macro is expanded: macros go in the file " \
           "name." in errors
    assert list(pathlib.Path(".").rglob("*.pdf")) == [pathlib.Path("a.pdf")]


# Keys that the state of another leaves idle: the tool, its input, the options, the key named with
# why, and a word that the file written must not hold (the idle key's own) or must hold instead.
IDLE = {
    "page numbers of the wizard's own": (
        "OptimizePDF", "a.pdf", "[Document.Pages.Numbering] / Enable=Yes / Text=N<PAGE> / Position=Bottom",
        ["'Position' key of 'Document.Pages.Numbering' section has no effect while Document.Pages.Numbering.Mode "
         "is Global", "'Text' key of 'Document.Pages.Numbering' section has no effect while "
         "Document.Pages.Numbering.Mode is Global"], "N1", "1"),
    "page numbers turned off": (
        "RuzadOdADE", "a.pdf", "[Document.Pages.Numbering] / Mode=Private / Text=N<PAGE>",
        ["'Mode' key of 'Document.Pages.Numbering' section has no effect while Document.Pages.Numbering.Enable is "
         "No", "'Text' key of 'Document.Pages.Numbering' section has no effect while Document.Pages.Numbering."
         "Enable is No"], "N1", None),
    "eraser turned off": (
        "PagesSetup", "a.pdf", "[Document.Pages.Numbering] / Enable=Yes / Mode=Private / Eraser.Color=255",
        ["'Eraser.Color' key of 'Document.Pages.Numbering' section has no effect while "
         "Document.Pages.Numbering.Eraser.Enable is No"], None, "1"),
    "watermarks turned off": (
        "RuzadOdADE", "a.pdf", "[Document.Watermark] / Text=DRAFT",
        ["'Text' key of 'Document.Watermark' section has no effect while Document.Watermarks.Enable is No"],
        "DRAFT", None),
    "separator tag turned off": (
        "TextToPDF", "a.txt", "[Conversion.Text] / Tag.Type=1 / Tag.Text=Part",
        ["'Tag.Text' key of 'Conversion.Text' section has no effect while Conversion.Text.Tag.Enable is 0",
         "'Tag.Type' key of 'Conversion.Text' section has no effect while Conversion.Text.Tag.Enable is 0"],
        "Part", None),
    "code page of plain text in RTF": (
        "TextFromPDF", "a.pdf", "[Extraction.Text] / Type=RTF / Plain.CodePage=65001",
        ["'Plain.CodePage' key of 'Extraction.Text' section has no effect while Extraction.Text.Type is RTF"],
        None, None),
    "resolution of pictures not scaled": (
        "ImagesToPDF", "a.png", "[Document.Graphics] / Color.ScaleDPI=50",
        ["'Color.ScaleDPI' key of 'Document.Graphics' section has no effect while Document.Graphics.Color.Scale "
         "is No"], None, None),
    "link rules without the link tool": (
        "OptimizePDF", "a.pdf", "[Document.Hyperlink] / Casesensitive=0",
        ["'Casesensitive' key of 'Document.Hyperlink' section has no effect on OptimizePDF"], None, None),
    "space and line between columns of one column": (
        "TextToPDF", "a.txt", "[Conversion.Text] / Columns.Space=20 / Columns.Line=Yes",
        ["'Columns.Line' key of 'Conversion.Text' section has no effect while Conversion.Text.Columns.Count is 1",
         "'Columns.Space' key of 'Conversion.Text' section has no effect while Conversion.Text.Columns.Count is 1"],
        None, "Some"),
    "text of a separator tag that is a line": (
        "TextToPDF", "a.txt", "[Conversion.Text] / Tag.Enable=1 / Tag.Text=Part / Tag.Font.Name=Courier New",
        ["'Tag.Font.Name' key of 'Conversion.Text' section has no effect while Conversion.Text.Tag.Type is 0",
         "'Tag.Text' key of 'Conversion.Text' section has no effect while Conversion.Text.Tag.Type is 0"],
        "Part", None),
    "line of a separator tag that is a text": (
        "TextToPDF", "a.txt", "[Conversion.Text] / Tag.Enable=1 / Tag.Type=1 / Tag.Text=Part / Tag.Line.Width=3",
        ["'Tag.Line.Width' key of 'Conversion.Text' section has no effect while Conversion.Text.Tag.Type is 1"],
        None, "Part"),
    "spacing of pictures in one row": (
        "ImagesToPDF", "a.png", "[Conversion.Images] / CountH=2 / SpaceV=20",
        ["'SpaceV' key of 'Conversion.Images' section has no effect while Conversion.Images.CountV is 1"],
        None, None),
    "JBIG2 method of pictures kept in ZIP": (
        "ImagesToPDF", "a.png", "[Document.Compression] / Monochrome.Type=ZIP / Monochrome.Jbig2Method=Symbols",
        ["'Monochrome.Jbig2Method' key of 'Document.Compression' section has no effect while "
         "Document.Compression.Monochrome.Type is ZIP"], None, None),
    "dithering of pictures turned to gray": (
        "ImagesToPDF", "a.png", "[Document.Graphics] / Color.Convert=Yes / Color.Dithering=Yes",
        ["'Color.Dithering' key of 'Document.Graphics' section has no effect while "
         "Document.Graphics.Color.ConvertMethod is Grayscale"], None, None),
    "pages to number written out while all are numbered": (
        "OptimizePDF", "a.pdf", "[Document.Pages.Numbering] / Enable=Yes / Mode=Private / Text=N<PAGE> / "
        "Ranges.ExactlyText=2",
        ["'Ranges.ExactlyText' key of 'Document.Pages.Numbering' section has no effect while "
         "Document.Pages.Numbering.Ranges.Kind is All"], None, "N1"),
    "outline of page numbers that are filled": (
        "OptimizePDF", "a.pdf", "[Document.Pages.Numbering] / Enable=Yes / Mode=Private / Text.LineWidth=2",
        ["'Text.LineWidth' key of 'Document.Pages.Numbering' section has no effect while "
         "Document.Pages.Numbering.Text.RenderingMode is Fill"], None, "1"),
    "eraser placed exactly without a width": (
        "PagesSetup", "a.pdf", "[Document.Pages.Numbering] / Enable=Yes / Mode=Private / Eraser.Enable=Yes / "
        "Eraser.PlaceMode=Exactly / Eraser.ExactlyPlace.Top=100 / Eraser.ExactlyPlace.Height=20",
        ["'Eraser.ExactlyPlace.Height' key of 'Document.Pages.Numbering' section has no effect while "
         "Document.Pages.Numbering.Eraser.ExactlyPlace.Width is 0",
         "'Eraser.ExactlyPlace.Top' key of 'Document.Pages.Numbering' section has no effect while "
         "Document.Pages.Numbering.Eraser.ExactlyPlace.Width is 0"], None, "1"),
}


@pytest.mark.parametrize("case", IDLE)
def test_a_key_that_another_leaves_idle_is_named_with_why(case):
    tool, source, options, named, absent, present = IDLE[case]
    write_pdf("a.pdf", ["one", "two"])
    pathlib.Path("a.txt").write_text("Some words.\n")
    shell("convert -size 80x80 plasma: a.png")
    output = "b.rtf" if tool == "TextFromPDF" else "b.pdf"
    errors = korrin(tool, f"/i:{source}", f"/o:{output}", options=options)
    assert sorted(outcomes(errors).splitlines()) == [f"options.ini: Warning: {line}." for line in named]
    if output.endswith(".pdf"):
        shell(f"qpdf --check {output}")
        words = shell(f"pdftotext {output} -").split()
        assert absent not in words and (present is None or present in words), words
