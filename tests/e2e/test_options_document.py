"""What docs/OPTIONS.md says of each key holds for the programs."""

import pathlib
import re
import subprocess

import pytest
from desktop import BIN
from documents import korrin, shell, word_box, work_folder, write_pdf  # noqa: F401

OPTIONS = pathlib.Path(__file__).parents[2] / "docs/OPTIONS.md"
PICTURE = ("<</Subtype/Image/Width 1/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"
           "/Filter/ASCIIHexDecode/Length 3>>stream\n80>\nendstream")
# A tool that has each section, with an input that it takes.
TOOL_OF = {
    "Document": ("OptimizePDF", "a.pdf"),
    "Conversion.Images": ("ImagesToPDF", "a.png"),
    "Conversion.Text": ("TextToPDF", "a.txt"),
    "Conversion.Pages": ("RuzadOdADE", "a.pdf"),
    "Extraction.Images": ("ImagesFromPDF", "a.pdf"),
    "Extraction.Text": ("TextFromPDF", "a.pdf"),
}


def documented_keys():
    """Section, key, values and default of each row of the tables."""
    section = None
    for line in OPTIONS.read_text(encoding="utf-8").splitlines():
        if heading := re.fullmatch(r"## (?:\[(.+)\]|.*)", line):
            section = heading[1]
        elif section and (row := re.fullmatch(r"\| `([^`]+)` \| (.*) \| (.*) \|", line)):
            yield section, *row.groups()


def as_written(default):
    """The default in the form that an options file gives it, in points, as the table's `Units`
    has it; None for no value."""
    if default in ("", "the documents folder"):
        return None
    if named := re.fullmatch(r"`(.*)`", default):
        return named[1]
    number, unit = re.fullmatch(r"(\S+)(?: (pt|mm)| \(.*\))?", default).groups()
    return f"{float(number) * 72 / 25.4:.4f}" if unit == "mm" else number


def outside(values):
    """A number just outside the range or the named numbers that the values give, when the options
    file refuses it."""
    if "nearer end" in values:
        return None
    if "more than 0" in values:
        return "0"
    if ends := re.search(r"(-?[\d.]+) (?:or more|(?:to|or) (-?[\d.]+))", values):
        number = float(ends[2]) + 1 if ends[2] else float(ends[1]) - 1
        return str(int(number)) if number.is_integer() else str(number)
    if values.startswith("yes or no"):
        return "2"
    if (named := re.findall(r"\((-?\d+)\)", values)) and "code page" not in values:
        return str(max(map(int, named)) + 1)
    return None


def is_run(section):
    """Whether run_each_tool gives the section to a tool."""
    return section.startswith(("General", "Document", *TOOL_OF))


def run_each_tool(tmp_path, value_of, status):
    """Gives every key of each tool's sections its value; returns the error streams."""
    (tmp_path / "a.txt").write_text("Words.\n")
    shell("convert -size 8x8 xc:red a.png")
    write_pdf("a.pdf", ["word) Tj ET q 50 0 0 50 0 0 cm /I Do Q BT ("], objects=[PICTURE],
              page="/Resources<</Font<</F 3 0 R>>/XObject<</I 10 0 R>>>>")
    lines = {}
    for section, key, values, default in documented_keys():
        value = value_of(values, default)
        if value is not None:
            lines.setdefault(section, []).append(f"{key}={value}")
    errors = []
    for group, (tool, source) in TOOL_OF.items():
        sections = [name for name in lines if name.startswith(("General", "Document", group))]
        text = "".join(f"[{name}]\n" + "\n".join(lines.get(name, [])) + "\n" for name in sections)
        (tmp_path / "options.ini").write_text(text)
        result = subprocess.run(["wine", BIN / "PDFKorrin3.exe", tool, f"/i:{source}", "/s:options.ini",
                                 rf"/o:out\{tool}.pdf"], cwd=tmp_path, capture_output=True, text=True)
        assert result.returncode == status, (tool, result.stderr)
        errors.append(result.stderr)
    return "".join(errors)


def test_every_default_that_the_options_document_prints_is_taken(tmp_path):
    assert run_each_tool(tmp_path, lambda values, default: as_written(default), 0) == ""


def test_a_number_outside_a_documented_range_is_a_bad_value(tmp_path):
    refused = [(section, key) for section, key, values, _ in documented_keys()
               if outside(values) and is_run(section)]
    # Among them every yes or no, and every other key with named values.
    assert len(refused) > 140
    errors = run_each_tool(tmp_path, lambda values, default: outside(values), 1)
    for section, key in refused:
        assert f"options.ini: '{key}' key of '{section}' section has bad value." in errors


def is_text(values):
    """Whether the key takes an empty value."""
    return values.split(";")[0] == "text" or values.startswith("page numbers")


def test_an_empty_value_is_bad_for_every_key_but_a_text(tmp_path):
    empty = [(section, key) for section, key, values, _ in documented_keys() if not is_text(values) and is_run(section)]
    errors = run_each_tool(tmp_path, lambda values, default: None if is_text(values) else '""', 1)
    for section, key in empty:
        assert f"options.ini: '{key}' key of '{section}' section has bad value." in errors


# Each line of the text is a paragraph; the text is 12 points.
LINE_STEPS = {"LineSpace=0": 12, "LineSpace=20": 20, "LineSpace=-150": 18, "ParagraphSpace=10": 22,
              "ParagraphSpace=-200": 24}


@pytest.mark.parametrize("setting", LINE_STEPS)
def test_line_and_paragraph_spaces_are_the_heights_that_the_table_gives(setting):
    pathlib.Path("a.txt").write_text("aa\ncc\nee\n")
    korrin("TextToPDF", "/i:a.txt", "/o:o.pdf", options=f"[Document.Text] / Size=12 / {setting}")
    tops = [word_box("o.pdf", word)[1] for word in ("aa", "cc", "ee")]
    assert [round(b - a, 3) for a, b in zip(tops, tops[1:])] == [LINE_STEPS[setting]] * 2


@pytest.mark.parametrize("space, height", [("0", 10), ("20", 20), ("-300", 30)])
def test_the_separator_tag_takes_the_height_that_the_table_gives(space, height):
    pathlib.Path("a.txt").write_text("aa\n")
    korrin("TextToPDF", "/i:a.txt", "/o:o.pdf", options="[Document.Text] / Size=12 / [Conversion.Text] / Tag.Enable=1 / "
           f"Tag.Type=0 / Tag.Text.Size=10 / Tag.Space={space}")
    korrin("TextToPDF", "/i:a.txt", "/o:bare.pdf", options="[Document.Text] / Size=12")
    assert round(word_box("o.pdf", "aa")[1] - word_box("bare.pdf", "aa")[1], 3) == height
