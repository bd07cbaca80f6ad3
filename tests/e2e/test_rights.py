"""The rights that a source's owner withholds bind every tool that opens it without the owner password."""

import pathlib

import pytest

from documents import korrin, page_texts, pfx, shell, work_folder, write_pdf  # noqa: F401

# Opens with the empty password; "own" is its owner's.
WITHHELD = {
    "R3": "'' own 128 --extract=n --assemble=n --modify=none",
    "R4": "'' own 128 --use-aes=y --extract=n --assemble=n --modify=none",
    # Revision 2 knows no assembling of its own: changing covers it.
    "R2": "'' own 40 --extract=n --modify=n --annotate=n",
}
# These allow assembling, and withhold copying and changing.
ASSEMBLABLE = {
    "R3": "'' own 128 --extract=n --modify=assembly",
    "R4": "'' own 128 --use-aes=y --extract=n --modify=assembly",
    # In revision 2 changing is assembling, so only copying is withheld.
    "R2": "'' own 40 --extract=n",
}
MARK = '[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Type=Text / Text="DRAFT" / '
NUMBER = '[Document.Pages.Numbering] / Enable=1 / Mode=Private / Text="<PAGE>" / Position=Bottom / '
UNPROTECTED = "[Document.Security] / Enable=No / "
REPROTECTED = '[Document.Security] / Enable=Yes / EnableUserPassword=Yes / UserPassword="new" / '
SIGNED = ('[Document.Security.DigitalSign] / Enable=Yes / Mode=Private / Type=Personal / Personal.FileName=PFX'
          ' / Personal.Password="pw" / ')

COPYING = "does not allow copying its text and pictures"
ASSEMBLING = "does not allow assembling its pages."
CHANGING = "does not allow changing it"
LINKING = "does not allow adding comments, links and fields to it"
PROTECTION = "Only the document's owner password allows removing or changing its protection"
MERGING = ("Merging its pages with those of other files takes its protection off, which only the document's "
           "owner password allows.")
OVERLAY = ("Laying its page over others as a watermark needs every right, since its protection does not follow "
           "the page, and the document's owner does not allow ")
PICTURE = ("<</Subtype/Image/Width 1/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"
           "/Filter/ASCIIHexDecode/Length 3>>stream\n80>\nendstream")

CASES = {
    "merge": ("RuzadOdADE", "out.pdf", "", ASSEMBLING),
    "split": ("RuzadOdADE", r"out\p<Auto Number>.pdf", "[Conversion.Pages] / Mode=OneToOne", ASSEMBLING),
    "extraction": ("VavarOravAVO", "out.pdf", "", ASSEMBLING),
    "text": ("TextFromPDF", "out.txt", "[Extraction.Text] / Type=Plain", COPYING),
    "pictures": ("ImagesFromPDF", r"out\i<Auto Number>.bmp", "", COPYING),
    # The document's information and viewer settings are changes; a run edits no bookmark and adds
    # no link.
    "bookmarks": ("EditBookmarks", "out.pdf", '[Document.Info] / Author="New"', CHANGING),
    "page setup": ("PagesSetup", "out.pdf", '[Document.Info] / Title="New"', CHANGING),
    "viewer settings": ("OptimizePDF", "out.pdf", "[Document.General] / PageLayout=OneColumn", CHANGING),
    "links": ("AddHyperlink", "out.pdf", "[Document.General] / PageLayout=TwoColumnsLeft", CHANGING),
    "watermark": ("OptimizePDF", "out.pdf", MARK, CHANGING),
    "page numbers": ("OptimizePDF", "out.pdf", NUMBER, CHANGING),
    "protection off": ("OptimizePDF", "out.pdf", UNPROTECTED, PROTECTION),
    "other protection": ("OptimizePDF", "out.pdf", REPROTECTED, PROTECTION),
    # A signature is a field and its annotation: adding them is changing.
    "signature": ("OptimizePDF", "out.pdf", SIGNED, CHANGING),
}


# What needs the right, where the refusal does not say it.
SETTINGS_JOB = "The document information and viewer settings to be written need this right."
JOBS = {"bookmarks": SETTINGS_JOB, "page setup": SETTINGS_JOB, "viewer settings": SETTINGS_JOB,
        "links": SETTINGS_JOB, "watermark": "The watermark needs this right.",
        "page numbers": "The page numbers need this right.",
        "signature": "The signature needs this right, as it adds a form field and its annotation.",
        "merge": "Split/Merge needs this right.", "split": "Split/Merge needs this right.",
        "extraction": "Simple PDF Page Extraction needs this right.",
        "text": "Convert PDF to .RTF/.DOC/.TXT needs this right.",
        "pictures": "Extract Images from PDF needs this right."}


def write_source(name, encryption):
    """Two pages of text, with a picture on each."""
    write_pdf("plain.pdf", ["one) Tj ET q 50 0 0 50 0 0 cm /I Do Q BT (two"] * 2, objects=[PICTURE],
              page="/Resources<</Font<</F 3 0 R>>/XObject<</I 10 0 R>>>>")
    shell(f"qpdf --allow-weak-crypto --encrypt {encryption} -- plain.pdf {name}")


def written():
    return [path.name for path in pathlib.Path().iterdir() if path.name.startswith("out")]


@pytest.mark.parametrize("revision", WITHHELD)
@pytest.mark.parametrize("case", CASES)
def test_a_job_that_needs_a_withheld_right_is_refused_naming_the_file_and_the_right(case, revision, pfx):
    tool, output, options, refusal = CASES[case]
    if revision == "R2" and refusal == ASSEMBLING:
        refusal = CHANGING  # the right that covers assembling there
    write_source("locked.pdf", WITHHELD[revision])
    errors = korrin(tool, "/i:locked.pdf", f"/o:{output}", options=options.replace("PFX", pfx), status=1)
    assert "locked.pdf: Error: [Application] The document's owner " + refusal in errors or (
        refusal == PROTECTION and f"locked.pdf: Error: [Application] {refusal}" in errors), errors
    assert JOBS.get(case, "") in errors, errors  # the protection's refusals name their job
    assert written() == []


@pytest.mark.parametrize("case", CASES)
def test_a_source_that_withholds_nothing_serves_every_job(case, pfx):
    tool, output, options, refusal = CASES[case]
    # Every right granted, yet the protection stays the owner's; an empty owner password opens the
    # file as its owner.
    for encryption, is_owner in (("'' own 128", False), ("'' '' 128 --extract=n --assemble=n --modify=none", True)):
        write_source("open.pdf", encryption)
        refused = refusal == PROTECTION and not is_owner
        errors = korrin(tool, "/i:open.pdf", f"/o:{output}", options=options.replace("PFX", pfx),
                        status=int(refused))
        assert (PROTECTION in errors) == refused
        assert bool(written()) != refused
        shell("rm -rf out*")


@pytest.mark.parametrize("revision", ASSEMBLABLE)
def test_assembling_serves_bookmarks_and_pages_as_they_are_and_changing_the_rest(revision):
    write_source("locked.pdf", ASSEMBLABLE[revision])
    for tool in ("EditBookmarks", "PagesSetup"):
        korrin(tool, "/i:locked.pdf", "/o:out.pdf")
        assert protected_texts("out.pdf") == ["one two"] * 2
        shell("rm out.pdf")
    # Revision 2 has no assembling of its own: changing grants it, and so is not withheld here.
    for options in ('[Document.Info] / Author="New"', "[Document.General] / Viewer.HideToolbar=Yes"):
        errors = korrin("PagesSetup", "/i:locked.pdf", "/o:out.pdf", options=options, status=int(revision != "R2"))
        assert (CHANGING in errors) == (revision != "R2"), errors
        assert pathlib.Path("out.pdf").exists() == (revision == "R2")
        shell("rm -f out.pdf")


# A run edits no bookmark and adds no link, so these ask for no right that the window would.
@pytest.mark.parametrize("tool", ["OptimizePDF", "EditBookmarks", "AddHyperlink", "PagesSetup"])
def test_a_rewrite_that_keeps_the_protection_needs_no_right(tool):
    write_source("locked.pdf", WITHHELD["R3"] + " --annotate=n")
    korrin(tool, "/i:locked.pdf", "/o:out.pdf")
    report = shell("qpdf --show-encryption out.pdf")
    assert "extract for any purpose: not allowed" in report and "modify document assembly: not allowed" in report
    assert "modify annotations: not allowed" in report
    shell("qpdf --password=own --decrypt out.pdf check.pdf")
    assert page_texts("check.pdf") == ["one two"] * 2


# A source left out of a merge for its rights was read: the line that names it says why it is left out.
def test_a_merge_that_leaves_out_a_source_for_its_rights_says_so():
    write_source("locked.pdf", WITHHELD["R3"])
    write_pdf("b.pdf", ["b1"])
    errors = korrin("RuzadOdADE", "/i:b.pdf", "/i:locked.pdf", "/o:out.pdf", status=1)
    assert "locked.pdf, which withholds a right that the job needs." in errors, errors
    assert "cannot be read" not in errors


# The run names the key as without effect: every file written names its own producer.
@pytest.mark.parametrize("tool, revision", [("OptimizePDF", "R3"), ("PagesSetup", "R2"), ("EditBookmarks", "R4")])
def test_a_key_without_effect_asks_no_right(tool, revision):
    write_source("locked.pdf", WITHHELD[revision])
    errors = korrin(tool, "/i:locked.pdf", "/o:out.pdf", options='[Document.Info] / Producer="Other"')
    assert "Producer" in errors and CHANGING not in errors, errors
    report = shell("qpdf --show-encryption out.pdf")
    assert "modify other: not allowed" in report and "extract for any purpose: not allowed" in report


# Each withholds one right, and allows the rest to whoever opens it with the empty password.
OWNER_ONLY = {
    "copying": "'' own 128 --extract=n",
    "printing": "'' own 128 --print=none",
    "assembling": "'' own 128 --assemble=n",
    "changing": "'' own 128 --modify=annotate",
    "adding links": "'' own 40 --annotate=n",
    "filling in its forms": "'' own 128 --form=n",
}
RIGHT_WORDS = {"copying": "copying its text and pictures", "printing": "printing it",
               "assembling": "assembling its pages", "changing": "changing it", "adding links": "adding comments, links and fields to it",
               "filling in its forms": "filling in its forms"}


@pytest.mark.parametrize("right", OWNER_ONLY)
def test_a_page_that_is_to_be_laid_over_others_names_the_right_that_its_file_withholds(right):
    # Its protection does not follow it, so every right is needed.
    write_source("mark.pdf", OWNER_ONLY[right])
    write_pdf("a.pdf", ["one"])
    errors = korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf", options=MARK.replace("Type=Text", "Type=Page")
                    + "Page.FileName=mark.pdf", status=1)
    assert "mark.pdf: Error: [Application] " + OVERLAY + RIGHT_WORDS[right] + "." in errors, errors
    assert written() == []


# A merge that only protection could refuse: the file given twice keeps it, another file cannot.
@pytest.mark.parametrize("right", ["copying", "printing"])
@pytest.mark.parametrize("others, refusal", [(["/i:locked.pdf"], None), (["/i:plain.pdf"], MERGING),
                                             (["/i:plain.pdf", "/i:locked.pdf"], MERGING)],
                         ids=["itself", "another file", "another file between"])
def test_a_merge_of_a_source_protected_by_its_owner_needs_no_right_it_withholds_unless_it_meets_another_file(
        right, others, refusal):
    write_source("locked.pdf", OWNER_ONLY[right])
    errors = korrin("RuzadOdADE", "/i:locked.pdf", *others, "/o:out.pdf", status=int(bool(refusal)))
    if refusal:
        assert errors.splitlines()[0].endswith("locked.pdf: Error: [Application] " + refusal), errors
        assert written() == []
        return
    assert errors == ""
    assert protected_texts("out.pdf") == ["one two"] * 4

def protected_texts(path):
    """Opened with the empty password, it grants what the source grants; its owner's password decrypts it."""
    assert shell(f"qpdf --show-encryption {path}") == shell("qpdf --show-encryption locked.pdf")
    # The key is derived from the first part of the file identifier.
    first_id = [shell(f"qpdf --show-object=trailer {file}").split("/ID [ ")[1][:34] for file in (path, "locked.pdf")]
    assert first_id[0] == first_id[1]
    shell(f"qpdf --password=own --decrypt {path} check.pdf")
    return page_texts("check.pdf")


# Pages of one source keep its protection, as it stands; a file that could not keep it needs the owner.
KEPT = {
    "split": ("RuzadOdADE", [r"/o:out\p<Auto Number>.pdf"], "[Conversion.Pages] / Mode=OneToOne", None),
    "extraction": ("VavarOravAVO", ["/o:out.pdf"], "", None),
    "merge of one source": ("RuzadOdADE", ["/o:out.pdf"], "", None),
    "merge with another source": ("RuzadOdADE", ["/i:plain.pdf", "/o:out.pdf"], "", MERGING),
    "merge of two protected sources": ("RuzadOdADE", ["/i:other.pdf", "/o:out.pdf"], "", MERGING),
    "split with other protection": ("RuzadOdADE", [r"/o:out\p<Auto Number>.pdf"],
                                    "[Conversion.Pages] / Mode=OneToOne / " + REPROTECTED, PROTECTION),
    "split without protection": ("RuzadOdADE", [r"/o:out\p<Auto Number>.pdf"],
                                 "[Conversion.Pages] / Mode=OneToOne / " + UNPROTECTED, None),
    "signed split": ("RuzadOdADE", [r"/o:out\p<Auto Number>.pdf"],
                     "[Conversion.Pages] / Mode=OneToOne / " + SIGNED, CHANGING),
    # The information and viewer settings that a file of its pages is given change it.
    "split with a title": ("RuzadOdADE", [r"/o:out\p<Auto Number>.pdf"],
                           '[Conversion.Pages] / Mode=OneToOne / [Document.Info] / Title="New"', CHANGING),
    "merge with viewer settings": ("RuzadOdADE", ["/o:out.pdf"], "[Document.General] / Viewer.HideToolbar=Yes",
                                   CHANGING),
    "extraction with a page mode": ("VavarOravAVO", ["/o:out.pdf"], "[Document.General] / PageMode=ShowThumbnails",
                                    CHANGING),
}


@pytest.mark.parametrize("revision", ASSEMBLABLE)
@pytest.mark.parametrize("case", KEPT)
def test_pages_taken_out_of_a_source_grant_no_right_that_it_withholds(case, revision, pfx):
    tool, arguments, options, refusal = KEPT[case]
    if refusal == CHANGING and revision == "R2":
        refusal = None  # it withholds copying alone
    write_source("other.pdf", ASSEMBLABLE[revision])
    write_source("locked.pdf", ASSEMBLABLE[revision])
    errors = korrin(tool, "/i:locked.pdf", *arguments, options=options.replace("PFX", pfx),
                    status=int(bool(refusal)))
    outputs = sorted(pathlib.Path().glob("out*.pdf")) + sorted(pathlib.Path().glob("out/*.pdf"))
    if refusal:
        assert "locked.pdf: Error: [Application] " in errors and refusal in errors, errors
        assert outputs == []
        return
    texts = sum((protected_texts(path) for path in outputs), [])
    # A signature shows its words after the page's own.
    assert len(texts) == 2 and all(text.startswith("one two") for text in texts), texts


@pytest.mark.parametrize("encryption", ["'' '' 128 --extract=n", "'' own 128"], ids=["owner", "user"])
def test_a_signature_keeps_the_protection_of_the_file_it_signs(encryption, pfx):
    write_source("locked.pdf", encryption)
    korrin("OptimizePDF", "/i:locked.pdf", "/o:out.pdf", options=SIGNED.replace("PFX", pfx))
    assert shell("qpdf --show-encryption out.pdf") == shell("qpdf --show-encryption locked.pdf")
