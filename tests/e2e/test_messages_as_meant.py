"""Each message is said once, in the words and the order of what it tells, with the names that the
others give."""

import pathlib
import re

import pytest

from documents import korrin, shell, work_folder, write_pdf  # noqa: F401

NUMBERING = "[Document.Pages] / Numbering.Enable=Yes / Numbering.Mode=Private / Numbering.Ranges.Kind=Exactly / "


# Ranges of which no part names a page are named once, as such.
@pytest.mark.parametrize("text", ["0", "-2"])
def test_ranges_that_name_no_page_are_named_once(text):
    pathlib.Path("a.txt").write_text("hello\n")
    errors = korrin("TextToPDF", "/i:a.txt", "/o:o.pdf", options=NUMBERING + f"Numbering.Ranges.ExactlyText={text}",
                    status=1)
    named = [line for line in errors.splitlines() if "'Numbering.Ranges.ExactlyText' key" in line]
    assert named == [f"options.ini: 'Numbering.Ranges.ExactlyText' key of 'Document.Pages' section has bad value: "
                     f"'{text}' is no page and no range of pages, and is left out."]


# A box given in part is no box: none of its values is taken.
def test_a_box_with_too_few_values_is_not_applied():
    pathlib.Path("a.txt").write_text("hello\n")
    errors = korrin("TextToPDF", "/i:a.txt", "/o:o.pdf", options="[Document.Page] / MediaBox=0,100", status=1)
    assert errors.splitlines() == ["options.ini: 'MediaBox' key of 'Document.Page' section has not enough values."]
    width, height = re.search(r"Page size:\s+(\S+) x (\S+)", shell("pdfinfo o.pdf")).groups()
    assert float(height) > 500 and float(width) > 500


# A file that lacks sources names them in the order that their errors were named, each for what
# became of it.
def test_the_sources_that_a_merge_lacks_are_named_in_order_with_what_became_of_them():
    write_pdf("a.pdf", ["a1"])
    pathlib.Path("bad.pdf").write_text("not a PDF file\n")
    errors = korrin("RuzadOdADE", "/i:a.pdf", "/i:gone.pdf", "/i:bad.pdf", "/i:none*.pdf", "/o:m.pdf", status=1)
    failed = [line.split(": Error")[0].rsplit("\\", 1)[-1] for line in errors.splitlines() if ": Error" in line]
    without = [line.split("written without ", 1)[1] for line in errors.splitlines() if "written without" in line]
    assert failed == ["gone.pdf", "none*.pdf", "bad.pdf"]
    assert [re.sub(r"^.*\\", "", line) for line in without] == [
        "gone.pdf, which is not there.", "none*.pdf, which matches no file.", "bad.pdf, which cannot be read."]
