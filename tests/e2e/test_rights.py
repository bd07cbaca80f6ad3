"""The rights that a source's owner withholds bind every tool that opens it without the owner password."""

import pathlib

import pytest

from documents import korrin, page_texts, shell, work_folder, write_pdf  # noqa: F401

# Opens with the empty password; "own" is its owner's.
WITHHELD = {
    "R3": "'' own 128 --extract=n --assemble=n --modify=none",
    "R4": "'' own 128 --use-aes=y --extract=n --assemble=n --modify=none",
    # Revision 2 knows no assembling of its own: changing covers it.
    "R2": "'' own 40 --extract=n --modify=n --annotate=n",
}
MARK = '[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Type=Text / Text="DRAFT" / '
NUMBER = '[Document.Pages.Numbering] / Enable=1 / Mode=Private / Text="<PAGE>" / Position=Bottom / '
UNPROTECTED = "[Document.Security] / Enable=No / "
REPROTECTED = '[Document.Security] / Enable=Yes / EnableUserPassword=Yes / UserPassword="new" / '

COPYING = "does not allow copying its text and pictures"
ASSEMBLING = "does not allow assembling its pages into other documents"
CHANGING = "does not allow changing it"
LINKING = "does not allow adding links to it"
PROTECTION = "Only the document's owner password allows removing or changing its protection"
PICTURE = ("<</Subtype/Image/Width 1/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"
           "/Filter/ASCIIHexDecode/Length 3>>stream\n80>\nendstream")

CASES = {
    "merge": ("RuzadOdADE", "out.pdf", "", ASSEMBLING),
    "split": ("RuzadOdADE", r"out\p<Auto Number>.pdf", "[Conversion.Pages] / Mode=OneToOne", ASSEMBLING),
    "extraction": ("VavarOravAVO", "out.pdf", "", ASSEMBLING),
    "text": ("TextFromPDF", "out.txt", "[Extraction.Text] / Type=Plain", COPYING),
    "pictures": ("ImagesFromPDF", r"out\i<Auto Number>.bmp", "", COPYING),
    "bookmarks": ("EditBookmarks", "out.pdf", "", CHANGING),
    "page setup": ("PagesSetup", "out.pdf", "", CHANGING),
    "links": ("AddHyperlink", "out.pdf", "", LINKING),
    "watermark": ("OptimizePDF", "out.pdf", MARK, CHANGING),
    "page numbers": ("OptimizePDF", "out.pdf", NUMBER, CHANGING),
    "protection off": ("OptimizePDF", "out.pdf", UNPROTECTED, PROTECTION),
    "other protection": ("OptimizePDF", "out.pdf", REPROTECTED, PROTECTION),
}


def write_source(name, encryption):
    """Two pages of text, with a picture on each."""
    write_pdf("plain.pdf", ["one) Tj ET q 50 0 0 50 0 0 cm /I Do Q BT (two"] * 2, objects=[PICTURE],
              page="/Resources<</Font<</F 3 0 R>>/XObject<</I 10 0 R>>>>")
    shell(f"qpdf --allow-weak-crypto --encrypt {encryption} -- plain.pdf {name}")


def written():
    return [path.name for path in pathlib.Path().iterdir() if path.name.startswith("out")]


@pytest.mark.parametrize("revision", WITHHELD)
@pytest.mark.parametrize("case", CASES)
def test_a_job_that_needs_a_withheld_right_is_refused_naming_the_file_and_the_right(case, revision):
    tool, output, options, refusal = CASES[case]
    write_source("locked.pdf", WITHHELD[revision])
    errors = korrin(tool, "/i:locked.pdf", f"/o:{output}", options=options, status=1)
    assert "locked.pdf: Error: [Application] The document's owner " + refusal in errors or (
        refusal == PROTECTION and f"locked.pdf: Error: [Application] {refusal}" in errors), errors
    assert written() == []


@pytest.mark.parametrize("case", CASES)
def test_a_source_that_withholds_nothing_serves_every_job(case):
    tool, output, options, refusal = CASES[case]
    # Every right granted, yet the protection stays the owner's; an empty owner password opens the
    # file as its owner.
    for encryption, is_owner in (("'' own 128", False), ("'' '' 128 --extract=n --assemble=n --modify=none", True)):
        write_source("open.pdf", encryption)
        refused = refusal == PROTECTION and not is_owner
        errors = korrin(tool, "/i:open.pdf", f"/o:{output}", options=options, status=int(refused))
        assert (PROTECTION in errors) == refused
        assert bool(written()) != refused
        shell("rm -rf out*")


def test_a_rewrite_that_keeps_the_protection_needs_no_right():
    write_source("locked.pdf", WITHHELD["R3"])
    korrin("OptimizePDF", "/i:locked.pdf", "/o:out.pdf")
    report = shell("qpdf --show-encryption out.pdf")
    assert "extract for any purpose: not allowed" in report and "modify document assembly: not allowed" in report
    shell("qpdf --password=own --decrypt out.pdf check.pdf")
    assert page_texts("check.pdf") == ["one two"] * 2


@pytest.mark.parametrize("revision", WITHHELD)
def test_a_page_that_is_to_be_laid_over_others_needs_the_right_to_assemble_its_file(revision):
    write_source("mark.pdf", WITHHELD[revision])
    write_pdf("a.pdf", ["one"])
    errors = korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf", options=MARK.replace("Type=Text", "Type=Page")
                    + "Page.FileName=mark.pdf", status=1)
    assert "mark.pdf: Error: [Application] The document's owner " + ASSEMBLING in errors
    assert written() == []
