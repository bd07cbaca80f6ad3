"""Each refusal gives the reason that holds, in the words of what the user wrote."""

import pathlib

import pytest

from documents import korrin, work_folder, write_pdf  # noqa: F401

FOLDER_IS_FILE = "Error: [Application] The output's folder runs through this file, which is no folder and can hold no files."


# An output whose folder runs through a file names that file, with nothing made beside it.
@pytest.mark.parametrize("tool, source, output", [
    ("TextToPDF", "a.txt", r"a.pdf\x.pdf"),
    ("TextToPDF", "a.txt", r"a.pdf\sub\x.pdf"),
    ("TextFromPDF", "a.pdf", r"a.pdf\x.txt"),
])
def test_an_output_folder_that_is_a_file_is_named_as_such(tool, source, output):
    pathlib.Path("a.txt").write_text("hello\n")
    write_pdf("a.pdf", ["hello"])
    before = pathlib.Path("a.pdf").read_bytes()
    errors = korrin(tool, f"/i:{source}", f"/o:{output}", status=1)
    assert errors.splitlines() == [rf"Z:{pathlib.Path.cwd()}\a.pdf: {FOLDER_IS_FILE}".replace("/", "\\")]
    assert pathlib.Path("a.pdf").read_bytes() == before
    assert sorted(path.name for path in pathlib.Path().iterdir()) == ["a.pdf", "a.txt", "options.ini", "raw.tmp"]
