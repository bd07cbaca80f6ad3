"""A file written from a signed source is written anew, so its earlier signatures no longer verify:
every such run says so, naming the source and the signature's field, and writes the file."""

import pathlib

import pytest

from desktop import desktop, wait_for  # noqa: F401
from documents import korrin, outcomes, page_texts, pfx, shell, work_folder, write_pdf  # noqa: F401
from test_wizard_messages import BOX_RIGHT, answer, message
from wizard import OPTIMIZE, wizard, windows_path  # noqa: F401

SIGN = ("[Document.Security.DigitalSign] / Enable=Yes / Mode=Private / Type=Personal / Personal.FileName=PFX"
        " / Personal.Password=\"pw\" / ")
WARNING = "Warning: [Application] "
BROKEN = ("signed.pdf: Warning: [Application] Its signature no longer verifies in the file written, which "
          "holds the document anew rather than adding to the signed file. Signature field: ")

CASES = {
    "rewrite": ("OptimizePDF", ["/o:out.pdf"], ""),
    "second signature": ("OptimizePDF", ["/o:out.pdf"], SIGN),
    "page setup": ("PagesSetup", ["/o:out.pdf"], '[Document.Info] / Title="New"'),
    "bookmarks": ("EditBookmarks", ["/o:out.pdf"], ""),
    "links": ("AddHyperlink", ["/o:out.pdf"], ""),
    "merge with another file": ("RuzadOdADE", ["/i:plain.pdf", "/o:out.pdf"], ""),
    # Named once a run, though each file written loses it.
    "split": ("RuzadOdADE", [r"/o:out\p<Auto Number>.pdf"], "[Conversion.Pages] / Mode=OneToOne"),
    "extraction": ("VavarOravAVO", ["/o:out.pdf"], ""),
}


def outputs():
    return sorted(pathlib.Path().glob("out*.pdf")) + sorted(pathlib.Path().glob("out/*.pdf"))


@pytest.fixture
def signed(pfx):
    write_pdf("plain.pdf", ["one", "two"])
    korrin("OptimizePDF", "/i:plain.pdf", "/o:signed.pdf", options=SIGN.replace("PFX", pfx))
    report = shell("pdfsig -nocert signed.pdf")
    assert "Signature is Valid" in report
    return pfx, report.split("Signature Field Name: ")[1].split()[0]


@pytest.mark.parametrize("case", CASES)
def test_a_run_from_a_signed_source_names_the_signature_that_no_longer_verifies(case, signed):
    tool, arguments, options = CASES[case]
    pfx_path, field = signed
    errors = korrin(tool, "/i:signed.pdf", *arguments, options=options.replace("PFX", pfx_path))
    lines = [line.split("\\")[-1] for line in outcomes(errors).splitlines()]
    assert lines == [BROKEN + field], errors
    assert outputs() and all(page_texts(path) for path in outputs())
    report = shell(f"pdfsig -nocert {outputs()[0]} || true")
    # The first signature, where it is carried, is no longer the signature of the file.
    first = report.split("Signature #2")[0]
    assert "Signature is Valid" not in first or "Not total document signed" in first, report
    if options == SIGN:
        assert "Signature #2" in report and "Signature is Valid" in report.split("Signature #2")[1], report
    # The other judge agrees: only this run's own signature still covers what it signed.
    verified = shell(f"mutool sign -v {outputs()[0]} 2>&1 || true")
    assert verified.count("The document is unchanged since signing") == (options == SIGN), verified


# A signature is never encrypted: a protected source's signature is carried as it was signed,
# still naming its signer, beside the new one, where it was decrypted as read and encrypted again.
@pytest.mark.parametrize("protection", [("", "--use-aes=y"), ("--allow-weak-crypto", "")], ids=["AES", "RC4"])
def test_the_signature_of_a_protected_source_is_carried_as_it_was_signed(signed, protection):
    pfx_path, _ = signed
    weak, aes = protection
    shell(f"qpdf {weak} --encrypt '' own 128 {aes} --extract=n -- signed.pdf locked.pdf")
    korrin("OptimizePDF", "/i:locked.pdf", "/o:out.pdf", options=SIGN.replace("PFX", pfx_path))
    report = shell("pdfsig -nocert out.pdf")
    first, second = report.split("Signature #2")
    assert "Signer Certificate Common Name: Ann Signer" in first and "Signature is Invalid" in first, report
    assert "Signature is Valid" in second, report


def test_a_source_without_a_signature_value_is_written_in_silence():
    # An empty signature field is no signature.
    write_pdf("empty.pdf", ["one"], catalog="/AcroForm<</Fields[10 0 R]>>",
              objects=["<</FT/Sig/T(Empty)/Rect[0 0 0 0]/Subtype/Widget>>"])
    assert korrin("OptimizePDF", "/i:empty.pdf", "/o:out.pdf") == ""
    assert pathlib.Path("out.pdf").exists()


def test_every_signature_is_named_by_its_full_name():
    # The kind comes from the parent; the first field holds none of its own.
    write_pdf("signed.pdf", ["one"], catalog="/AcroForm<</Fields[10 0 R 12 0 R]>>", objects=[
        "<</T(Approvals)/FT/Sig/Kids[11 0 R]>>",
        "<</T(Chief)/Parent 10 0 R/V 13 0 R/Rect[0 0 0 0]/Subtype/Widget>>",
        "<</FT/Sig/T(Clerk)/V 13 0 R/Rect[0 0 0 0]/Subtype/Widget>>",
        "<</Type/Sig/Filter/Adobe.PPKLite/SubFilter/adbe.pkcs7.detached/Contents<00>/ByteRange[0 1 2 3]>>",
    ])
    errors = korrin("OptimizePDF", "/i:signed.pdf", "/o:out.pdf")
    assert [line.split("\\")[-1] for line in errors.splitlines()] == [
        BROKEN.replace("field:", "fields:") + "Approvals.Chief, Clerk"], errors
    assert page_texts("out.pdf") == ["one"]


def test_the_window_names_the_signature_as_the_command_line_does(wizard, signed):
    source = pathlib.Path("signed.pdf").absolute()
    wizard.start(OPTIMIZE)
    wizard.add_files(source)
    wizard.leave("Documents Selection List", "PDF(s) Optimization Setup", "Setup PDF")
    wizard.start_run("out")
    box, said = message(wizard)
    assert said == windows_path(source.parent) + "\\" + BROKEN + signed[1]
    wizard.look("A signature that no longer verifies")
    answer(box, BOX_RIGHT)
    wizard.window.control(text="Completing the Task")
    wait_for(lambda: wizard.window.now().enabled, "the end of the run")
    (written,) = wizard.output.iterdir()
    # The earlier signature's appearance stays on its page.
    assert [text.split()[0] for text in page_texts(written)] == ["one", "two"]
