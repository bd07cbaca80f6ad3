"""A setting's value is taken or refused by one rule whichever way it comes: typed in a field of the
window, kept in the registry by an earlier run, or given on the command line."""

import math
import struct
import subprocess

import net_support as net
import pytest
from desktop import BIN, IDOK, desktop, wait_for  # noqa: F401
from test_wizard_fields import COLUMN_SPACE, FONT, LEFT_MARGIN, SIZE, in_dialog, stored, typed
from test_wizard_messages import BOX_RIGHT, answer, message
from wizard import *  # noqa: F403

COLUMNS, COUNT_H = 1229, 1069
PARAGRAPH, SPACING, AMOUNT, EXACTLY = 1228, 1246, 1256, 3
ADD_RULE, RULE_TEXT, RULE_ADDRESS, RULE_WIDTH = 1380, 1383, 1384, 1389
PAGE, ZOOM, CORNER_LEFT = 1182, 1066, 1062
PAGE_ARROWS, ZOOM_ARROWS, CORNER_LEFT_ARROWS = 1111, 1112, 1113
TEXT, IMAGES = "TextToPDF", "ImagesToPDF"
TEXT_SETUP, IMAGES_SETUP = "Text Conversion Setup", "Image(s) Conversion Setup"
REFUSED = "Error: [Application] The run stops. "
NO_NUMBER = " It takes a number alone: a sign, digits and one point, with no unit."
TYPED = "The text typed has bad value." + NO_NUMBER
IN_DIALOG = ("Error: [Application] The text typed has bad value. It takes a number alone, with no unit, within the "
             "field's range.")
UNREAD = (" The value that an earlier run kept cannot be read as its kind, and the key holds its default again, "
          "which the next run uses.")
NO_ROOM = "Error: [Application] The content does not fit between the margins of the page."
ABOVE_0, FROM_1 = " It takes a number from 0.001 to 32767.", " It takes a number of 1 or more."


def bad(key, why):
    """The sentence by which every door refuses a value of the key: named as an options file names
    it, under the first two parts of its name, and why."""
    parts = key.split(".")
    depth = 1 if parts[0] == "General" else min(2, len(parts) - 1)
    return f"'{'.'.join(parts[depth:])}' key of '{'.'.join(parts[:depth])}' section has bad value.{why}"


def refused(place, key, why):
    """The window's line for a value of the key that its rule refuses: the run stops. A key without
    a field is named by the sentence alone."""
    return f"{place + ': ' if place else ''}{REFUSED}{bad(key, why)}"


def real(number):
    return "REG_BINARY", struct.pack("<d", number).hex()


def kept(tool, key, kind, data):
    """Keeps a value for the tool's setting as an earlier or hand-edited run left it."""
    subkey, name = key.rsplit(".", 1)
    path = rf"{REGISTRY}\Settings\{tool}\{subkey.replace('.', chr(92))}"
    subprocess.run(["wine", "reg", "add", path, "/v", name, "/t", kind, "/d", data, "/f"], check=True,
                   capture_output=True)


def on_first_tab(door):
    def edit(wizard):
        select_tab(wizard.window, 0)
        door(wizard)

    return edit


# (tool, key, value, door): the door is a field that the value is typed in, or the registry that kept
# it; the window names the setting by its field where it has one, by its key where not.
CASES = {
    "a font size of 0 typed": (TEXT, "Document.Text.Size", 0, in_dialog(FONT, "Font", SIZE, "0", combo=True),
                               refused("Text Conversion Setup, Text Conversion, Font, Size", "Document.Text.Size", ABOVE_0)),
    "a font size of 0 kept": (TEXT, "Document.Text.Size", 0, real(0),
                              refused("Text Conversion Setup, Text Conversion, Font, Size", "Document.Text.Size", ABOVE_0)),
    "a scale below 0 kept": (TEXT, "Document.Text.Scale", -5, real(-5),
                             refused("Text Conversion Setup, Text Conversion, Font, Scale", "Document.Text.Scale", ABOVE_0)),
    "0 columns typed": (TEXT, "Conversion.Text.Columns.Count", 0, typed(COLUMNS, "0"),
                        refused("Text Conversion Setup, Text Conversion, Number of columns", "Conversion.Text.Columns.Count", FROM_1)),
    "0 pictures across typed": (IMAGES, "Conversion.Images.CountH", 0, typed(COUNT_H, "0"),
                                refused("Image(s) Conversion Setup, Image(s) Layout Rules, Horizontal count", "Conversion.Images.CountH", FROM_1)),
    "0 pictures down kept": (IMAGES, "Conversion.Images.CountV", 0, ("REG_DWORD", "0"),
                             refused("Image(s) Conversion Setup, Image(s) Layout Rules, Vertical count", "Conversion.Images.CountV", FROM_1)),
    "an alignment past the list kept": (TEXT, "Document.Text.Align", 5, ("REG_DWORD", "5"),
                                        refused(None, "Document.Text.Align", " It takes one of: Left, Center, Right, Justify, FullJustify.")),
    "a line width below 0 kept": (TEXT, "Document.Text.LineWidth", -1, real(-1),
                                  refused("Text Conversion Setup, Text Conversion, Font, Weight", "Document.Text.LineWidth", " It takes a number of 0 or more.")),
    "a numbering size of 0 kept": (TEXT, "Document.Pages.Numbering.Text.Size", 0, real(0),
                                   refused("Setup PDF, Advanced, Page Re/Numbering Setup, Font, Size", "Document.Pages.Numbering.Text.Size", ABOVE_0)),
    # Settings that leave no room for the content are named by their fields, in the sentence of the
    # options file's rule, where the run said only that the content did not fit.
    "a hundred columns typed": (TEXT, "Conversion.Text.Columns.Count", 100, typed(COLUMNS, "100"),
                                "Text Conversion Setup, Text Conversion, Number of columns: " + NO_ROOM
                                + "\n\nText Conversion Setup, Text Conversion, Space between columns: " + NO_ROOM),
    "two hundred pictures across typed": (IMAGES, "Conversion.Images.CountH", 200, typed(COUNT_H, "200"),
                                          "Image(s) Conversion Setup, Image(s) Layout Rules, Horizontal count: "
                                          + NO_ROOM + "\n\nImage(s) Conversion Setup, Image(s) Layout Rules, "
                                          "Horizontal space: " + NO_ROOM),
    "a left margin wider than the page typed": (TEXT, "Document.Page.Margins.Left", pytest.approx(300 * 72 / 25.4),
                                                on_first_tab(typed(LEFT_MARGIN, "300")),
                                                "Margins, Left: " + NO_ROOM + "\n\nMargins, Right: " + NO_ROOM),
    # A box upside down is named, where the margins beside it were named as leaving no room.
    "a box upside down kept": (TEXT, "Document.Page.MediaBox.Top", -10, real(-10),
                               refused(None, "Document.Page.MediaBox",
                                       " It takes a box whose right edge lies right of its left one, and whose top lies "
                                       "above its bottom.")),
    # So is a crop box, where the writer's refusal of the box was named by the text.
    "a crop box upside down kept": (TEXT, "Document.Page.CropBox.Top", -10, real(-10),
                                    refused(None, "Document.Page.CropBox",
                                            " It takes a box whose right edge lies right of its left one, and whose top "
                                            "lies above its bottom.")),
    "a crop box upside down kept for pictures": (IMAGES, "Document.Page.CropBox.Top", -10, real(-10),
                                                 refused(None, "Document.Page.CropBox",
                                                         " It takes a box whose right edge lies right of its left one, "
                                                         "and whose top lies above its bottom.")),
    # A margin past what the writer can write is refused, where it was written as -32767 and the
    # text set off the page.
    "a margin past what a page holds kept": (TEXT, "Document.Page.Margins.Left", -40000, real(-40000),
                                             refused("Margins, Left", "Document.Page.Margins.Left",
                                                     " It takes a length from -32767 to 32767 points.")),
    # An indent as wide as a column is refused, where the run set the paragraphs without it.
    "an indent wider than a column kept": (TEXT, "Document.Text.ParagraphIndent", 600, real(600),
                                           refused("Text Conversion Setup, Text Conversion, Paragraph, Indent first line",
                                                   "Document.Text.ParagraphIndent", " It takes an indent narrower than a column.")),
    # A text that is no number, typed in a field that edits a record, is read as in an options file
    # and named by its field, where the count was read as 0 and the space as 12 millimetres.
    "no count typed": (TEXT, "Conversion.Text.Columns.Count", 1, typed(COLUMNS, ""), "Number of columns: " + REFUSED + TYPED),
    "a column space typed with its unit": (TEXT, "Conversion.Text.Columns.Space", 8.503937007874017,
                                           typed(COLUMN_SPACE, "12 mm"), "Space between columns: " + REFUSED + TYPED),
    # Read as a number, its UTF-16 bytes made 53 columns. Named by its key, as every other refusal.
    "a count kept as text": (TEXT, "Conversion.Text.Columns.Count", 1, ("REG_SZ", "5"),
                             refused("Text Conversion Setup, Text Conversion, Number of columns",
                                     "Conversion.Text.Columns.Count", UNREAD)),
    "a size kept in four bytes": (TEXT, "Document.Text.Size", 8, ("REG_DWORD", "12"),
                                  refused("Text Conversion Setup, Text Conversion, Font, Size", "Document.Text.Size",
                                          UNREAD)),
}


@pytest.mark.parametrize("case", CASES.values(), ids=CASES.keys())
def test_a_value_that_the_key_refuses_is_named_by_its_field_and_writes_nothing(wizard, tmp_path, case):
    tool, key, value, door, said = case
    if tool == TEXT:
        (tmp_path / "a.txt").write_text("w\n" * 100)
        source, lists, setup = tmp_path / "a.txt", ["Text Files Selection List"], TEXT_SETUP
    else:
        output_of("convert", "rose:", source := tmp_path / "rose.png")
        source, lists, setup = source, ["Images Selection List"], IMAGES_SETUP
    if isinstance(door, tuple):
        kept(tool, key, *door)
    window = wizard.start({TEXT: TEXT_TO_PDF, IMAGES: IMAGES_TO_PDF}[tool])
    wizard.add_files(source)
    wizard.leave(*lists)
    wizard.at(setup)
    if callable(door):
        select_tab(window, 1)
        door(wizard)
    wizard.leave(setup, "Setup PDF")
    wizard.start_run("out")
    box, text = message(wizard)
    wizard.look("A refused setting")
    assert text == said
    answer(box, BOX_RIGHT)
    wizard.window.control(text="Completing the Task")
    wait_for(lambda: wizard.window.now().enabled, "the end of the run")
    assert not wizard.output.exists() or not any(wizard.output.iterdir())
    window.close()
    wizard.program.wait(60)
    subkey, name = key.rsplit(".", 1)
    # Kept as typed or as stored, where it was read; one that could not be read is its default again.
    assert stored(tool, subkey.replace(".", "\\"), name) == value


# The same values given by an options file are named in the same sentence, by the key as written;
# there the key keeps its default and the run goes on, the exit code 1.
# A value that the registry could not read has no like in a file.
def in_a_file(case):
    return REFUSED in case[4] and "' key of '" in case[4] and UNREAD not in case[4]


@pytest.mark.parametrize("case", [case for case in CASES.values() if in_a_file(case)],
                         ids=[name for name, case in CASES.items() if in_a_file(case)])
def test_an_options_file_names_the_value_in_the_windows_sentence(tmp_path, case):
    tool, key, value, _, said = case
    parts = key.split(".")
    depth = 1 if parts[0] == "General" else min(2, len(parts) - 1)
    (tmp_path / "options.ini").write_text(f"[{'.'.join(parts[:depth])}]\n{'.'.join(parts[depth:])}={value}\n")
    if tool == TEXT:
        (tmp_path / "a.txt").write_text("w\n" * 100)
        source = tmp_path / "a.txt"
    else:
        output_of("convert", "rose:", source := tmp_path / "rose.png")
    result = subprocess.run(["wine", BIN / "PDFKorrin3.exe", tool, f"/i:{source.name}", "/s:options.ini",
                             "/o:out.pdf"], cwd=tmp_path, capture_output=True, text=True, timeout=120)
    assert result.returncode == 1
    assert "options.ini: " + bad(key, said.split("has bad value.")[1]) in result.stderr.splitlines()
    assert (tmp_path / "out.pdf").exists()


# A port is typed past the arrows' end, as the options file's may be, and refused by the key's rule
# before anything connects, where the field made 70000 into 65535 and the run tried that port. A
# port typed with a word beside it is no number, as in an options file, where the field read 2121.
@pytest.mark.parametrize("port, why", [("70000", " It takes a number from 0 to 65535."), ("2121 ftp", NO_NUMBER)])
def test_a_port_that_its_key_refuses_typed_for_sending_is_named_by_its_field(wizard, tmp_path, port, why):
    from test_send_status import FTP, PORT, SERVER, USER, send

    source = numbered_pdf(tmp_path / "a.pdf", 1)
    wizard.start(SEND_FILES)
    wizard.add_files(source)
    wizard.leave("Files Selection List")
    with net.trap("127.0.0.1", 65535) as taken:
        send(wizard, FTP, {SERVER: "127.0.0.1", PORT: port, USER: "ann"})
        box, text = message(wizard)
        wizard.look("A refused port")
    assert text == refused("Send Setup, FTP Server Properties, Port", "Send.FTP.Port", why)
    assert taken == []


# The list of watermarks keeps each one's font in its own record, and the editor the last one's in the
# watermark's keys: a size of 0 typed in the Font dialog of the editor meets the rule of the key, where
# it reached the writer unnamed. A later watermark of another size leaves it in the list alone.
@pytest.mark.parametrize("sizes, said", [
    (["0"], "Setup PDF, Advanced, Watermarks List Setup, Font, Size: "),
    (["0", "12"], "Watermark 'Watermark #1', Font, Size: "),
])
def test_a_watermarks_font_size_of_0_is_named_by_its_field(wizard, tmp_path, sizes, said):
    wizard.start(OPTIMIZE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Documents Selection List", "PDF(s) Optimization Setup")
    wizard.at("Setup PDF")
    listed = open_watermarks_list(wizard)
    for text, size in zip(["Draft", "Final"], sizes):
        listed.press(ADD_WATERMARK)
        editor = wizard.desktop.window("Add New Watermark")
        editor.type_lines(WATERMARK_TEXT, text)
        editor.press(FONT)
        font = wizard.desktop.window("Font")
        font.type(SIZE, size)
        font.control(SIZE)._ask("command", 5)  # a combo box does not report a text that was set
        font.press(IDOK)
        font.wait_until_gone()
        editor.press(IDOK)
        editor.wait_until_gone()
    wizard.look("Watermarks List Setup")
    listed.press(IDOK)
    listed.wait_until_gone()
    wizard.leave("Setup PDF")
    wizard.start_run("marked")
    box, text = message(wizard)
    assert text == said + REFUSED + bad("Document.Watermark.Text.Size", ABOVE_0)
    answer(box, BOX_RIGHT)
    wizard.window.control(text="Completing the Task")
    wait_for(lambda: wizard.window.now().enabled, "the end of the run")
    assert not wizard.output.exists() or not any(wizard.output.iterdir())


def text_setup(wizard, tmp_path):
    (tmp_path / "a.txt").write_text("w\n" * 100)
    window = wizard.start(TEXT_TO_PDF)
    wizard.add_files(tmp_path / "a.txt")
    wizard.leave("Text Files Selection List")
    wizard.at(TEXT_SETUP)
    return window


# A margin typed with its unit is no number, as in an options file: the page come back to shows it
# as typed, which the run names, where the field showed the margin kept before and the run used that.
def test_a_margin_typed_with_its_unit_is_shown_again_and_named_by_its_field(wizard, tmp_path):
    from test_wizard_runs import PREVIOUS

    window = text_setup(wizard, tmp_path)
    window.type(LEFT_MARGIN, "12 mm")
    wizard.leave(TEXT_SETUP)
    window.press(PREVIOUS)
    wizard.at(TEXT_SETUP)
    window.control(LEFT_MARGIN, text="12 mm")
    wizard.look("A margin typed with its unit, shown again")
    wizard.leave(TEXT_SETUP, "Setup PDF")
    wizard.start_run("out")
    box, text = message(wizard)
    wizard.look("A margin typed with its unit, named")
    assert text == "Margins, Left: " + REFUSED + TYPED
    answer(box, BOX_RIGHT)
    wizard.window.control(text="Completing the Task")
    wait_for(lambda: wizard.window.now().enabled, "the end of the run")
    assert not wizard.output.exists() or not any(wizard.output.iterdir())


def font_dialog(wizard, tmp_path):
    text_setup(wizard, tmp_path)
    select_tab(wizard.window, 1)
    wizard.window.press(FONT)
    return wizard.desktop.window("Font")


def paragraph_dialog(wizard, tmp_path):
    text_setup(wizard, tmp_path)
    select_tab(wizard.window, 1)
    wizard.window.press(PARAGRAPH)
    dialog = wizard.desktop.window("Paragraph")
    dialog.choose(SPACING, EXACTLY)
    return dialog


def bookmark_dialog(wizard, tmp_path):
    from test_wizard_editors import ADD, CUSTOM, TITLE, TOOLBAR, VIEW_MODE, open_editor

    open_editor(wizard, tmp_path)
    wizard.window.press_tool(TOOLBAR, ADD)
    dialog = wizard.desktop.window("Add New Bookmark")
    dialog.type(TITLE, "Marked")
    dialog.choose(VIEW_MODE, CUSTOM)
    return dialog


def search_dialog(wizard, tmp_path):
    wizard.start(ADD_HYPERLINK)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Documents Selection List")
    wizard.window.press(ADD_RULE)
    dialog = wizard.desktop.window("Add Text to Search")
    dialog.type(RULE_TEXT, "Page1")
    dialog.type(RULE_ADDRESS, "https://a.example/")
    return dialog


# What a dialog edits is taken when it closes, so a number typed in it that an options file would
# refuse is named there by its field and the dialog stays open on it, where it closed with what the
# field made of the text: 12pt as 12, 1,5 as 1, 150% as 150, a page past the last as the last one.
# (opening, field, text, named, a text taken)
DIALOG_FIELDS = {
    "a font size with its unit": (font_dialog, SIZE, "12pt", "Font, Size", "14"),
    "a line spacing with a decimal comma": (paragraph_dialog, AMOUNT, "1,5", "Paragraph, Spacing, At", "15"),
    "a bookmark's zoom with its sign": (bookmark_dialog, ZOOM, "150%", "Add New Bookmark, Zoom", "150"),
    "a bookmark's page past the last": (bookmark_dialog, PAGE, "99", "Add New Bookmark, Page Number", "2"),
    "a link's underline width that is no number": (search_dialog, RULE_WIDTH, "thin", "Add Text to Search, Link visualization, Width",
                                                   "1.5"),
}


@pytest.mark.parametrize("case", DIALOG_FIELDS.values(), ids=DIALOG_FIELDS.keys())
def test_a_number_that_is_no_number_keeps_its_dialog_open(wizard, tmp_path, case):
    opening, field, text, named, taken = case
    dialog = opening(wizard, tmp_path)
    for typed in (text, taken):
        dialog.type(field, typed)
        dialog.control(field)._ask("command", 5)  # a combo box does not report a text that was set
        dialog.press(IDOK)
        if typed == text:
            box, said = message(wizard)
            wizard.look("A number that is no number, in a dialog")
            assert said == named + ": " + IN_DIALOG
            answer(box, BOX_RIGHT)
            assert dialog.control(field).text == text
    dialog.wait_until_gone()


# The arrows beside a number of the destination step from the number typed, read as OK reads it, or
# from the destination kept where OK would refuse the text, where a corner stepped "1,5" from 1 and
# "12 mm" from 12, and the page and the zoom stepped "150%", nothing or a page past the last from
# the arrows' own last reading. The page and the zoom step to the next whole number.
# (field, its arrows, the text typed, the number stepped from, or None for the one kept)
ARROWS = {
    "a corner typed": (CORNER_LEFT, CORNER_LEFT_ARROWS, "40", 40),
    "a corner with a decimal comma": (CORNER_LEFT, CORNER_LEFT_ARROWS, "1,5", None),
    "a corner with its unit": (CORNER_LEFT, CORNER_LEFT_ARROWS, "12 mm", None),
    "a page typed": (PAGE, PAGE_ARROWS, "2", 2),
    "a page past the last": (PAGE, PAGE_ARROWS, "99", None),
    "no page": (PAGE, PAGE_ARROWS, "", None),
    "a zoom typed": (ZOOM, ZOOM_ARROWS, "150", 150),
    "a zoom with a fraction": (ZOOM, ZOOM_ARROWS, "150.5", 150.5),
    "a zoom with its sign": (ZOOM, ZOOM_ARROWS, "150%", None),
    "no zoom": (ZOOM, ZOOM_ARROWS, "", None),
}


@pytest.mark.parametrize("case", ARROWS.values(), ids=ARROWS.keys())
def test_a_destinations_arrows_step_from_the_number_that_ok_reads(wizard, tmp_path, case):
    field, arrows_id, text, typed_from = case
    dialog = bookmark_dialog(wizard, tmp_path)
    kept = dialog.control(field).text
    dialog.type(field, text)
    arrows = dialog.control(arrows_id)
    arrows.click(arrows.client()[2] - arrows.client()[0] - 2, 2)
    wait_for(lambda: dialog.control(field).text != text, "a step of the arrows")
    wizard.look("A number of the destination stepped by its arrows")
    start = float(kept) if typed_from is None else typed_from
    if field == CORNER_LEFT:
        assert float(dialog.control(field).text) == pytest.approx(start + 10 ** -len(kept.partition(".")[2]))
    else:
        assert dialog.control(field).text == str(math.floor(start) + 1)


# A text that the choice beside it leaves unread is not named: a single spacing has no amount, and
# a view that fits the page no zoom.
@pytest.mark.parametrize("opening, field, choice, index", [(paragraph_dialog, AMOUNT, SPACING, 0),
                                                           (bookmark_dialog, ZOOM, "view", 0)])
def test_a_number_that_its_choice_leaves_unread_closes_its_dialog(wizard, tmp_path, opening, field, choice, index):
    from test_wizard_editors import VIEW_MODE

    dialog = opening(wizard, tmp_path)
    dialog.type(field, "abc")
    dialog.choose(VIEW_MODE if choice == "view" else choice, index)
    dialog.press(IDOK)
    dialog.wait_until_gone()
