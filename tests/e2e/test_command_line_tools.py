"""A tool whose command line cannot do its whole job says what it did instead, or is refused
with nothing written where it could do nothing."""

import pathlib
import subprocess

import pytest

from documents import korrin, page_texts, shell, structure, work_folder, write_pdf  # noqa: F401

WARNING = ": Warning: [Application] "
EVERY_PAGE = "VavarOravAVO" + WARNING + "Every page of each source is taken: the pages are chosen only in the wizard."
NO_RANGES = WARNING + ("With Mode=OneRangeToOne each page is written as a file of its own, as with OneToOne: page "
                       "ranges are chosen only in the wizard.")
NOT_REGROUPED = WARNING + ("With Mode=Custom each source is written as a file of its own: the documents list is "
                           "arranged only in the wizard.")


def written():
    """The text of each PDF file written, by name."""
    return {path.name: page_texts(path) for path in sorted(pathlib.Path().glob("o*.pdf"))}


# Tool, options, what each file written holds, and every line of the error stream.
DONE_INSTEAD = {
    "page extraction": ("VavarOravAVO", "", {"o01.pdf": ["a1"], "o02.pdf": ["a2"], "o03.pdf": ["a3"], "o04.pdf": ["b1"]},
                        [EVERY_PAGE]),
    "page extraction into one file": ("VavarOravAVO", "[Conversion.Pages] / Mode=AllToOne",
                                      {"o01.pdf": ["a1", "a2", "a3", "b1"]}, [EVERY_PAGE]),
    "a file a range, with no ranges": ("RuzadOdADE", "[Conversion.Pages] / Mode=OneRangeToOne",
                                       {"o01.pdf": ["a1"], "o02.pdf": ["a2"], "o03.pdf": ["a3"], "o04.pdf": ["b1"]},
                                       ["RuzadOdADE" + NO_RANGES]),
    "page extraction a file a range": ("VavarOravAVO", "[Conversion.Pages] / Mode=OneRangeToOne",
                                       {"o01.pdf": ["a1"], "o02.pdf": ["a2"], "o03.pdf": ["a3"], "o04.pdf": ["b1"]},
                                       [EVERY_PAGE, "VavarOravAVO" + NO_RANGES]),
    "a documents list arranged by hand": ("RuzadOdADE", "[Conversion.Pages] / Mode=Custom",
                                          {"o01.pdf": ["a1", "a2", "a3"], "o02.pdf": ["b1"]}, ["RuzadOdADE" + NOT_REGROUPED]),
    "bookmarks": ("EditBookmarks", "[Document.Info] / Present=Yes / Title=Edited",
                  {"o01.pdf": ["a1", "a2", "a3"], "o02.pdf": ["b1"]},
                  ["EditBookmarks" + WARNING + "Each file is written with the bookmarks of its source: they are edited "
                   "only on the wizard's bookmarks page."]),
    "links without rules": ("AddHyperlink", "[Document.Info] / Present=Yes / Title=Edited",
                            {"o01.pdf": ["a1", "a2", "a3"], "o02.pdf": ["b1"]},
                            ["AddHyperlink" + WARNING + "No link is added: the hyperlink rules are kept only on the "
                             "wizard's text search page. Each file is written again with the settings of the options "
                             "file."]),
}


@pytest.mark.parametrize("case", DONE_INSTEAD)
def test_a_run_says_what_it_did_instead_of_what_only_the_wizard_does(case):
    tool, options, files, messages = DONE_INSTEAD[case]
    write_pdf("a.pdf", ["a1", "a2", "a3"], catalog="/Outlines 10 0 R",
              objects=["<</Type/Outlines/First 11 0 R/Last 11 0 R/Count 1>>",
                       "<</Title(Kept)/Parent 10 0 R/Dest[102 0 R/Fit]>>"])
    write_pdf("b.pdf", ["b1"])
    errors = korrin(tool, "/i:a.pdf", "/i:b.pdf", "/o:o<Auto Number>.pdf", options=options)
    assert errors.splitlines() == messages
    assert written() == files
    if tool in ("EditBookmarks", "AddHyperlink"):
        assert [item["title"] for item in structure("o01.pdf")["outlines"]] == ["Kept"]
        assert "Title:           Edited" in shell("pdfinfo o02.pdf")
        assert b"/Annots" not in subprocess.run(["qpdf", "--qdf", "o01.pdf", "-"], capture_output=True,
                                                check=True).stdout


def test_a_scan_from_the_command_line_makes_a_pdf_of_the_pictures_named():
    shell("convert -size 16x8 xc:red p.png")
    errors = korrin("ScanToPDF", "/i:p.png", "/o:o.pdf")
    assert errors.splitlines() == ["ScanToPDF" + WARNING + "Nothing is scanned from the command line: the pictures "
                                   "that /i: names are made into a PDF, as ImagesToPDF makes them."]
    assert shell("pdfimages -list o.pdf").splitlines()[2].split()[3:5] == ["16", "8"]


# With nothing to convert, it could do nothing of its job: exit code 2, and nothing written.
def test_a_scan_without_pictures_is_refused():
    assert korrin("ScanToPDF", "/o:o.pdf", status=2).splitlines() == [
        "ScanToPDF: Error: [Application] Pages are scanned only in the wizard: from the command line the tool makes "
        "a PDF of the pictures that /i: names, and none is named. Nothing was written."]
    assert not pathlib.Path("o.pdf").exists()
