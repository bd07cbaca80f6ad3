"""The window's number fields take every value that their keys take, as the command line does."""

import math
import re
import struct
import subprocess

import pytest
from desktop import IDOK, desktop, wait_for  # noqa: F401
from test_wizard_messages import BOX_RIGHT, answer, message
from wizard import *  # noqa: F403

PREVIOUS = 1011
COLUMNS, PARAGRAPH, BETWEEN, FONT, SIZE = 1229, 1228, 1079, 1235, 1227
COUNT_H, QUALITY, INDENT, CBN_EDITCHANGE = 1069, 1083, 1072, 5
LEFT_MARGIN, PAPER_WIDTH, COLUMN_SPACE, ANGLE, LIVE_TABS, VK_RIGHT = 1062, 1078, 1230, 1076, 1020, 0x27
NUMBER_PAGES, NUMBERING_SETUP, NUMBERING_START = 1333, 1069, 1189
TEXTS, IMAGES = ["Text Files Selection List"], ["Images Selection List"]
TEXT_SETUP, IMAGE_SETUP = "Text Conversion Setup", "Image(s) Conversion Setup"


def stored(tool, subkey, name):
    """The data of a value of the tool's settings, as `reg query` lists it: an integer or a real."""
    key = rf"{REGISTRY}\Settings\{tool}\{subkey}"
    listing = subprocess.run(["wine", "reg", "query", key, "/v", name], capture_output=True, text=True).stdout
    kind, data = re.search(rf"^\s+{re.escape(name)}\s+(REG_\w+)\s+(\S+)$", listing, re.M).groups()
    return int(data, 16) if kind == "REG_DWORD" else struct.unpack("<d", bytes.fromhex(data))[0]


def in_dialog(button, title, id, text, combo=False):
    def edit(wizard):
        wizard.window.press(button)
        dialog = wizard.desktop.window(title)
        dialog.type(id, text)
        if combo:  # a combo box does not report a text that was set
            dialog.control(id)._ask("command", CBN_EDITCHANGE)
        dialog.press(IDOK)
        dialog.wait_until_gone()

    return edit


def typed(id, text):
    return lambda wizard: wizard.window.type(id, text)


# Each row types a value that the key takes but the arrows do not reach, or that the field used to
# raise or cut, into a field of a setup page or of one of its dialogs; the value is stored as typed,
# and a field of the page shows it again when the page is come back to.
CASES = {
    "14 columns": (TEXT_TO_PDF, TEXTS, TEXT_SETUP, 1, typed(COLUMNS, "14"), (r"Conversion\Text\Columns", "Count"), 14,
                   COLUMNS),
    "60 pictures side by side": (IMAGES_TO_PDF, IMAGES, IMAGE_SETUP, 1, typed(COUNT_H, "60"),
                                 (r"Conversion\Images", "CountH"), 60, COUNT_H),
    "JPEG quality 0": (IMAGES_TO_PDF, IMAGES + [IMAGE_SETUP], "Setup PDF", 1, typed(QUALITY, "0"),
                       (r"Document\Compression\Color", "JpegQuality"), 0, QUALITY),
    "a paragraph spacing in percent": (TEXT_TO_PDF, TEXTS, TEXT_SETUP, 1, in_dialog(PARAGRAPH, "Paragraph", BETWEEN, "-150"),
                                       (r"Document\Text", "ParagraphSpace"), -150, None),
    "an indent past 9000 points": (TEXT_TO_PDF, TEXTS, TEXT_SETUP, 1, in_dialog(PARAGRAPH, "Paragraph", INDENT, "9500"),
                                   (r"Document\Text", "ParagraphIndent"), 9500, None),
    "a font size below 1": (TEXT_TO_PDF, TEXTS, TEXT_SETUP, 1, in_dialog(FONT, "Font", SIZE, "0.5", combo=True),
                            (r"Document\Text", "Size"), 0.5, None),
    # Which the run names by its field, as the command line names the key.
    "a font size of 0": (TEXT_TO_PDF, TEXTS, TEXT_SETUP, 1, in_dialog(FONT, "Font", SIZE, "0", combo=True),
                         (r"Document\Text", "Size"), 0, None),
    "a font size past the arrows": (TEXT_TO_PDF, TEXTS, TEXT_SETUP, 1,
                                    in_dialog(FONT, "Font", SIZE, "750", combo=True), (r"Document\Text", "Size"), 750,
                                    None),
    # A length is typed in millimetres and kept in points, where the field cut it to 0...14400 points.
    "a margin below 0": (TEXT_TO_PDF, TEXTS, TEXT_SETUP, 0, typed(LEFT_MARGIN, "-5"),
                         (r"Document\Page\Margins", "Left"), pytest.approx(-5 * 72 / 25.4), None),
    "a paper wider than 14400 points": (IMAGES_TO_PDF, IMAGES, IMAGE_SETUP, 0, typed(PAPER_WIDTH, "6000"),
                                        (r"Document\Page\MediaBox", "Right"), pytest.approx(6000 * 72 / 25.4),
                                        None),
    "a column space below 0": (TEXT_TO_PDF, TEXTS, TEXT_SETUP, 1, typed(COLUMN_SPACE, "-3"),
                               (r"Conversion\Text\Columns", "Space"), pytest.approx(-3 * 72 / 25.4), None),
}


@pytest.mark.parametrize("case", CASES.values(), ids=CASES.keys())
def test_a_typed_number_that_the_key_takes_is_kept(wizard, tmp_path, case):
    tool, before, page, tab, edit, (subkey, name), value, field = case
    if tool == TEXT_TO_PDF:
        (tmp_path / "a.txt").write_text("w\n" * 1200)
        source = tmp_path / "a.txt"
    else:
        output_of("convert", "rose:", source := tmp_path / "rose.png")
    window = wizard.start(tool)
    wizard.add_files(source)
    wizard.leave(*before)
    wizard.at(page)
    select_tab(window, tab)
    edit(wizard)
    wizard.leave(page)
    if field:
        window.press(PREVIOUS)
        wizard.at(page)
        select_tab(window, tab)
        window.control(field, text=str(value))
    window.close()
    wizard.program.wait(60)
    assert stored({TEXT_TO_PDF: "TextToPDF", IMAGES_TO_PDF: "ImagesToPDF"}[tool], subkey, name) == value


# A quality that the writer cannot take is stored as typed, and the run names it by its field, where
# the writer's refusal named no setting.
def test_a_jpeg_quality_past_100_is_named_by_its_field(wizard, tmp_path):
    output_of("convert", "rose:", source := tmp_path / "rose.png")
    wizard.start(IMAGES_TO_PDF)
    wizard.add_files(source)
    wizard.leave(*IMAGES, IMAGE_SETUP)
    wizard.at("Setup PDF")
    select_tab(wizard.window, 1)
    wizard.window.type(QUALITY, "150")
    wizard.leave("Setup PDF")
    wizard.start_run("rose")
    box, said = message(wizard)
    assert said == ("Setup PDF, Compression, JPEG Quality: Error: [Application] The JPEG quality is outside 0 to 100, "
                    "where 0 stands for 75.")
    answer(box, BOX_RIGHT)
    wizard.window.control(text="Completing the Task")
    wait_for(lambda: wizard.window.now().enabled, "the end of the run")
    assert not wizard.output.exists() or not any(wizard.output.iterdir())


# What was typed is what the run lays out: 14 columns of words, one word a line.
def test_typed_columns_are_the_columns_written(wizard, tmp_path):
    (tmp_path / "a.txt").write_text("w\n" * 2000)
    window = wizard.start(TEXT_TO_PDF)
    wizard.add_files(tmp_path / "a.txt")
    wizard.leave(*TEXTS)
    wizard.at(TEXT_SETUP)
    select_tab(window, 1)
    window.type(COLUMNS, "14")
    wizard.leave(TEXT_SETUP, "Setup PDF")
    (written,) = wizard.save("columns")
    boxes = output_of("pdftotext", "-f", "1", "-l", "1", "-bbox", written, "-")
    assert len({round(float(left)) for left in re.findall(r'<word xMin="([\d.]+)"', boxes)}) == 14


# A watermark's angle takes any number, as its key does; the arrows stop at a quarter turn either way,
# where typing was cut to them too, and to a whole degree.
@pytest.mark.parametrize("angle", [120, 22.5])
def test_a_watermark_turned_past_a_quarter_is_written_so(wizard, tmp_path, angle):
    wizard.start(OPTIMIZE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Documents Selection List", "PDF(s) Optimization Setup")
    wizard.at("Setup PDF")
    listed = open_watermarks_list(wizard)
    listed.press(ADD_WATERMARK)
    editor = wizard.desktop.window("Add New Watermark")
    editor.type_lines(WATERMARK_TEXT, "Draft")
    editor.control(LIVE_TABS).key(VK_RIGHT)  # to "Placement"
    editor.type(ANGLE, str(angle))
    wizard.look("A watermark's angle")
    editor.press(IDOK)
    editor.wait_until_gone()
    listed.press(IDOK)
    listed.wait_until_gone()
    wizard.leave("Setup PDF")
    written = wizard.save("marked")[0]
    content = subprocess.run(["qpdf", "--qdf", written, "-"], capture_output=True, check=True).stdout
    a, b = map(float, re.search(rb"(\S+) (\S+) \S+ \S+ \S+ \S+ Tm", content).groups())
    assert math.degrees(math.atan2(b, a)) == pytest.approx(angle, abs=0.2)


# A page number may start below 0, as its key lets it, where the field made a typed -3 into 0.
def test_page_numbers_start_where_typed(wizard, tmp_path):
    wizard.start(OPTIMIZE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 2))
    wizard.leave("Documents Selection List", "PDF(s) Optimization Setup")
    wizard.at("Setup PDF")
    for child in wizard.window.children():
        if child.id == 0:  # the tab strip, whose last tab is "Advanced"
            child.key(VK_END)
    wizard.window.check(NUMBER_PAGES)
    wizard.window.press(NUMBERING_SETUP)
    numbering = wizard.desktop.window("Page Re/Numbering Setup")
    numbering.type(NUMBERING_START, "-3")
    wizard.look("Page numbers from -3")
    numbering.press(IDOK)
    numbering.wait_until_gone()
    wizard.leave("Setup PDF")
    written = wizard.save("numbered")[0]
    assert output_of("pdftotext", written, "-").split() == ["-3", "Page1", "-2", "Page2"]
