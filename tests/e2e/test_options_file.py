"""An options file is read as its writer meant it, or the run writes nothing and says why."""

import pathlib
import subprocess

import pytest

from desktop import BIN
from documents import outcomes, pfx, shell, work_folder, write_pdf  # noqa: F401

# Every tool that writes a PDF file, with an input that it takes.
TOOLS = [("RuzadOdADE", "a.pdf"), ("VavarOravAVO", "a.pdf"), ("OptimizePDF", "a.pdf"), ("PagesSetup", "a.pdf"),
         ("EditBookmarks", "a.pdf"), ("AddHyperlink", "a.pdf"), ("ImagesToPDF", "a.png"), ("TextToPDF", "a.txt")]
PROTECT = ["[Document.Security]", "Enable=Yes", "UserPassword=open", "OwnerPassword=own"]


def run(tool, source, content, status):
    pathlib.Path("options.ini").write_bytes(content)
    write_pdf("a.pdf", ["word"])
    pathlib.Path("a.txt").write_text("Some words.\n")
    shell("convert -size 8x8 xc:red a.png")
    result = subprocess.run(["wine", BIN / "PDFKorrin3.exe", tool, f"/i:{source}", "/s:options.ini", "/o:m.pdf"],
                            capture_output=True, text=True, errors="replace", timeout=300)
    assert result.returncode == status, result.stderr
    return result.stderr


def lines(*texts, end="\n", encoding="latin-1"):
    return end.join(texts).encode(encoding)


READ_AS_MEANT = {
    "CR alone": lines(*PROTECT, end="\r"),
    "CR alone, then LF": lines(*PROTECT[:2], end="\r") + b"\r\n" + lines(*PROTECT[2:]),
    "blanks inside the brackets": lines("[ Document.Security\t]", *PROTECT[1:]),
    "comment after the bracket": lines("[Document.Security] ; protect it", *PROTECT[1:]),
    "UTF-16 big-endian": b"\xfe\xff" + lines(*PROTECT, end="\r\n", encoding="utf-16-be"),
    "UTF-16 little-endian, CR alone": b"\xff\xfe" + lines(*PROTECT, end="\r", encoding="utf-16-le"),
    "key in a wider section": lines("[Document]", "Security.Enable=enabled", "Security.UserPassword=open",
                                    "Security.OwnerPassword=own"),
}


# Each case on another tool, so that every tool reads one.
@pytest.mark.parametrize("case", READ_AS_MEANT)
def test_a_protection_written_in_any_sound_way_is_applied(case):
    tool, source = TOOLS[list(READ_AS_MEANT).index(case) % len(TOOLS)]
    assert outcomes(run(tool, source, READ_AS_MEANT[case], 0)) == ""
    shell("qpdf --requires-password m.pdf")
    shell("qpdf --check --password=open m.pdf")
    assert "Pages: 1" in shell("mutool info -p open m.pdf")


def test_a_signature_written_with_cr_alone_is_applied(pfx):
    content = lines("[Document.Security.DigitalSign]", "Enable=Yes", "Mode=Private", "Type=Personal",
                    f"Personal.FileName={pfx}", 'Personal.Password="pw"', end="\r")
    assert run("OptimizePDF", "a.pdf", content, 0) == ""
    assert "Signature is Valid" in shell("pdfsig -nocert m.pdf")


def test_a_signature_past_the_last_page_goes_on_the_last_and_is_said(pfx):
    content = lines("[Document.Security.DigitalSign]", "Enable=Yes", "Mode=Private", "Type=Personal",
                    f"Personal.FileName={pfx}", 'Personal.Password="pw"', "PageNumber=4")
    (warning,) = run("RuzadOdADE", "a.pdf", content, 0).splitlines()
    assert warning.startswith(
        "options.ini: Document.Security.DigitalSign.PageNumber: Warning: [Application] The page to be signed "
        "(PageNumber) lies past the last page of the document, so the last page is signed. Page 4 of ")
    assert warning.endswith("a.pdf\", whose last page is 1.")
    assert "Signature is Valid" in shell("pdfsig -nocert m.pdf")


STOPPED = {
    "text after the bracket": (lines("[Document.Security] Enable=Yes", *PROTECT[2:]), "line 1 is neither"),
    "key before any section": (lines("Enable=Yes", "[Document.Security]", *PROTECT[2:]), "line 1 is neither"),
    "empty yes or no": (lines(PROTECT[0], "Enable=", *PROTECT[2:]), "'Enable' key of 'Document.Security' section has bad value."),
    "quoted empty yes or no": (lines(PROTECT[0], 'Enable=""', *PROTECT[2:]), "'Enable' key of 'Document.Security' section has bad value."),
    "empty key in a wider section": (lines("[Document]", "Security.Enable=", "Security.UserPassword=open"), "'Security.Enable' key of 'Document' section has bad value."),
    "empty signing switch": (lines("[Document.Security.DigitalSign]", "Enable="), "'Enable' key of 'Document.Security.DigitalSign' section has bad value."),
    "yes or no past 1": (lines(PROTECT[0], "Enable=2", *PROTECT[2:]), "'Enable' key of 'Document.Security' section has bad value."),
    "key length that is not written": (lines(*PROTECT, "EncryptionLevel=256"), "'EncryptionLevel' key of 'Document.Security' section has bad value."),
    "misspelt key": (lines(*PROTECT[:2], "UserPasword=open"), "'UserPasword' key of 'Document.Security' section is unknown."),
    "misspelt section": (lines("[Document.Securty]", *PROTECT[1:]), "'Document.Securty' section is unknown."),
    "section without its group": (lines("[Security]", *PROTECT[1:]), "'Security' section is unknown."),
    "password in another section": (lines("[Document.Info]", "UserPassword=open"), "'UserPassword' key of 'Document.Info' section is unknown."),
    "misspelt signing section": (lines("[Document.Security.DigitalSing]", "Enable=Yes"), "'Document.Security.DigitalSing' section is unknown."),
    "empty certificate type": (lines("[Document.Security.DigitalSign]", "Enable=Yes", "Mode=Private", "Type=",
                                     "Personal.FileName=id.pfx"), "'Type' key of 'Document.Security.DigitalSign' section has bad value."),
    "key given twice": (lines(*PROTECT, "Enable=No"), "'Enable' key of 'Document.Security' section is given again"),
    "key given again by a wider section": (lines(*PROTECT, "[Document]", "Security.UserPassword=other"),
                                           "'Security.UserPassword' key of 'Document' section is given again"),
    # What would protect or sign the file, left unused.
    "password without the switch": (lines(PROTECT[0], "UserPassword=open"),
                                    "'UserPassword' key of 'Document.Security' section is not used, since "
                                    "'Document.Security.Enable' is not Yes"),
    "password with the switch off": (lines(PROTECT[0], "Enable=No", "OwnerPassword=own"),
                                     "'OwnerPassword' key of 'Document.Security' section is not used"),
    "right without the switch": (lines(PROTECT[0], "128.AllowPrinting=Yes"), "'128.AllowPrinting' key of"),
    "signing keys without their switch": (
        lines("[Document.Security.DigitalSign]", "Mode=Private", "Type=Personal", "Personal.FileName=id.pfx"),
        "'Mode' key of 'Document.Security.DigitalSign' section is not used, since "
        "'Document.Security.DigitalSign.Enable' is not Yes"),
    "signing key in a wider section": (lines("[Document.Security]", "DigitalSign.Reason=Approved"),
                                       "'DigitalSign.Reason' key of 'Document.Security' section is not used"),
    "section in the plural": (lines("[Document.Securities]", *PROTECT[1:]), "'Document.Securities' section is unknown."),
    "section of another word": (lines("[Document.Protection]", *PROTECT[1:]), "'Document.Protection' section is unknown."),
    "password two slips off elsewhere": (lines("[Document.Info]", "UserPasswd=open"),
                                         "'UserPasswd' key of 'Document.Info' section is unknown."),
    # The protection's keys in a section that no setting has, each on another tool.
    "switch in a section of another word": (lines("[Document.Lock]", "Enable=Yes"), "'Document.Lock' section is unknown."),
    "open password in a short section": (lines("[Document.Sec]", "UserPassword=open"), "'Document.Sec' section is unknown."),
    "owner password in a section of another word": (lines("[Document.Crypt]", "OwnerPassword=own"),
                                                    "'Document.Crypt' section is unknown."),
    "key length in another language": (lines("[Dokument.Sicherheit]", "EncryptionLevel=128"),
                                       "'Dokument.Sicherheit' section is unknown."),
    "right in a section of another word": (lines("[Document.Lock]", "40.AllowPrinting=No"),
                                           "'Document.Lock' section is unknown."),
    "signing switch in a section of another word": (lines("[Sign]", "DigitalSign.Enable=Yes"), "'Sign' section is unknown."),
    "password with a slip elsewhere": (lines("[Document.Info]", "Pasword=open"), "'Pasword' key of 'Document.Info' section is unknown."),
    "encryption with a slip elsewhere": (lines("[Document.Info]", "Encript=Yes"), "'Encript' key of 'Document.Info' section is unknown."),
    "protection with a slip in General": (lines("[General]", "Protekt=Yes"), "'Protekt' key of 'General' section is unknown."),
    "128-bit right at 40 bits": (lines(*PROTECT, "EncryptionLevel=40", "128.AllowPrinting=Yes"),
                                 "'128.AllowPrinting' key of 'Document.Security' section is a right of 128-bit "
                                 "protection, and 'EncryptionLevel' of 'Document.Security' is 40."),
    "40-bit right at 128 bits": (lines(*PROTECT, "40.AllowCopyExtract=Yes"),
                                 "'40.AllowCopyExtract' key of 'Document.Security' section is a right of 40-bit "
                                 "protection, and 'EncryptionLevel' of 'Document.Security' is 128."),
    "signature picture without its file": (
        lines("[Document.Security.DigitalSign]", "Enable=Yes", "Mode=Private", "Type=Personal",
              "Personal.FileName=id.pfx", "Graphic.Mode=Image"),
        "'Graphic.Mode' key of 'Document.Security.DigitalSign' section is Image, and 'Graphic.FileName' of "
        "'Document.Security.DigitalSign' names no picture."),
    "signature on page 0": (lines("[Document.Security.DigitalSign]", "Enable=Yes", "PageNumber=0"),
                            "'PageNumber' key of 'Document.Security.DigitalSign' section has bad value: pages count "
                            "from 1, and -1 is the last page."),
    "signature on a page below -1": (lines("[Document.Security]", "DigitalSign.Enable=Yes", "DigitalSign.PageNumber=-3"),
                                     "'DigitalSign.PageNumber' key of 'Document.Security' section has bad value"),
    "signing key given again in a second section": (
        lines("[Document.Security.DigitalSign]", "Enable=Yes", "[Document.Security.DigitalSign]", "Enable=No"),
        "'Enable' key of 'Document.Security.DigitalSign' section is given again"),
}


@pytest.mark.parametrize("case", STOPPED)
def test_a_protection_that_is_misread_writes_nothing(case):
    content, expected = STOPPED[case]
    tool, source = TOOLS[list(STOPPED).index(case) % len(TOOLS)]
    errors = run(tool, source, content, 1)
    assert f"options.ini: {expected}" in errors
    assert "options.ini: nothing was written" in errors
    assert "id.pfx" not in errors
    assert not pathlib.Path("m.pdf").exists()


# A login of sending protects no file: its slips are named as any other unknown name.
@pytest.mark.parametrize("content, named", [
    (lines("[Send.Security]", "Enable=Yes"), "options.ini: 'Send.Security' section is unknown."),
    (lines("[Send.FTP]", "UserPasword=x"), "options.ini: 'UserPasword' key of 'Send.FTP' section is unknown."),
], ids=["section", "key"])
def test_an_unknown_name_of_sending_asks_for_no_protection(content, named):
    assert run("OptimizePDF", "a.pdf", content, 1).splitlines() == [named]
    shell("qpdf --check m.pdf")


def test_an_unknown_or_twice_given_key_elsewhere_is_named_and_the_run_goes_on():
    errors = run("OptimizePDF", "a.pdf", lines("[Document.Info]", "Titel=x", "[Document.Infos]", "Title=y",
                                                "[Conversion.Text]", "Mode=OneToOne", "[Document.Info]", "Present=Yes",
                                                "Subject=same", "Subject=same", "Title=one", "title=two"), 1)
    assert errors.splitlines() == ["options.ini: 'Titel' key of 'Document.Info' section is unknown.",
                                   "options.ini: 'Document.Infos' section is unknown.",
                                   "options.ini: 'title' key of 'Document.Info' section is given again with another "
                                   "value; the last one is used."]
    shell("qpdf --check m.pdf")
    assert "Title:           two" in shell("pdfinfo m.pdf")


# A key of another tool is passed over, so that one file serves several tools, but a value that no
# tool takes is named by each of them, as the tool that has the key names it.
OTHER_TOOLS_KEYS = {
    "a choice": ("OptimizePDF", "a.pdf", ["[Extraction.Text]", "Type=3"],
                 ["options.ini: 'Type' key of 'Extraction.Text' section has bad value. It takes one of: RTF, DOC, "
                  "Plain."]),
    "a number": ("TextToPDF", "a.txt", ["[Conversion.Images]", "CountH=abc"],
                 ["options.ini: 'CountH' key of 'Conversion.Images' section has bad value. It takes a number of 1 or "
                  "more."]),
    "a group of two numbers with one": ("ImagesToPDF", "a.png", ["[Conversion.Text]", "Columns.Count=2,3"],
                                        ["options.ini: 'Columns.Count' key of 'Conversion.Text' section has too many "
                                         "values."]),
    "sound values": ("OptimizePDF", "a.pdf", ["[Extraction.Text]", "Type=Plain", "[Conversion.Text]", "Columns.Count=2"],
                     []),
}


@pytest.mark.parametrize("case", OTHER_TOOLS_KEYS)
def test_a_bad_value_of_another_tools_key_is_named_and_the_run_goes_on(case):
    tool, source, content, named = OTHER_TOOLS_KEYS[case]
    errors = run(tool, source, lines(*content), 1 if named != [] else 0)
    assert outcomes(errors).splitlines() == named
    shell("qpdf --check m.pdf")


# Without a mark, bytes that are UTF-8 are read as UTF-8, and others one byte a character.
@pytest.mark.parametrize("encoding, title", [("utf-8", "Grüße aus Köln, 5 €"), ("latin-1", "Café à Genève")])
def test_a_text_without_a_mark_is_read_in_its_encoding(encoding, title):
    content = lines("[Document.Info]", "Present=Yes", f'Title="{title}"', encoding=encoding)
    assert run("TextToPDF", "a.txt", content, 0) == ""
    assert f"Title:           {title}\n" in shell("pdfinfo m.pdf")


# 128-bit keys came with PDF 1.4; 40-bit ones do with an earlier version.
@pytest.mark.parametrize("tool, source", TOOLS[:3] + TOOLS[-1:])
def test_a_version_too_low_for_the_protection_is_raised_and_said(tool, source):
    errors = outcomes(run(tool, source, lines("[Document.General]", "Version=1.3", *PROTECT), 0))
    assert errors == ("options.ini: Document.General.Version: Warning: [Application] The PDF version (Version) is too low "
                      "for a feature of the files, so they are written in the version that the feature needs. 128-bit "
                      "protection needs PDF 1.4.\n")
    assert "PDF version:     1.4" in shell("pdfinfo -upw open m.pdf")
    assert "R = 3" in shell("qpdf --password=open --show-encryption m.pdf")
    pathlib.Path("m.pdf").unlink()
    errors = outcomes(run(tool, source, lines("[Document.General]", "Version=1.3", *PROTECT, "EncryptionLevel=40"), 0))
    assert errors == "" and "PDF version:     1.3" in shell("pdfinfo -upw open m.pdf")


# A file that keeps the AES protection of a source that withholds a right needs PDF 1.6, be it a
# file of its pages or the source written again, and though the source's header says less;
# 128-bit protection of its own is not the reason.
@pytest.mark.parametrize("version, header", [("1.3", b""), ("1.5", b""), ("1.4", b"%PDF-1.4")])
@pytest.mark.parametrize("tool", ["RuzadOdADE", "VavarOravAVO", "OptimizePDF", "EditBookmarks", "PagesSetup",
                                  "AddHyperlink"])
def test_a_version_too_low_for_a_kept_protection_is_raised_and_said(tool, version, header):
    write_pdf("plain.pdf", ["word"])
    shell("qpdf --encrypt '' own 128 --use-aes=y --print=none -- plain.pdf locked.pdf")
    if header:
        locked = pathlib.Path("locked.pdf").read_bytes()
        pathlib.Path("locked.pdf").write_bytes(header + locked[len(header):])
    errors = outcomes(run(tool, "locked.pdf", lines("[Document.General]", f"Version={version}", "[Conversion.Pages]",
                                                    "Mode=AllToOne"), 0))
    assert len(errors.splitlines()) == 1, errors
    # A header lower than the protection needs is no version of the source: the protection is named.
    why = ("is too low for a feature of the files, so they are written in the version that the feature needs. AES "
           "protection needs PDF 1.6." if header else
           "is lower than that of the source whose protection the file keeps, so the file is written in the source's "
           "version. PDF 1.6.")
    assert f"options.ini: Document.General.Version: Warning: [Application] The PDF version (Version) {why}" in (
        errors.splitlines()), errors
    info = shell("pdfinfo m.pdf")
    assert "PDF version:     1.6" in info and "print:no" in info and "algorithm:AES" in info


@pytest.mark.parametrize("protection, header, needed", [
    ("128 --use-aes=n", b"%PDF-1.3", "128-bit protection needs PDF 1.4."),
    ("128 --use-aes=y", b"%PDF-1.4", "AES protection needs PDF 1.6."),
])
def test_a_header_lower_than_its_protection_needs_names_the_protection_without_options(protection, header, needed):
    write_pdf("plain.pdf", ["word"])
    shell(f"qpdf --allow-weak-crypto --encrypt '' own {protection} --print=none -- plain.pdf locked.pdf")
    locked = pathlib.Path("locked.pdf").read_bytes()
    pathlib.Path("locked.pdf").write_bytes(header + locked[len(header):])
    result = subprocess.run(["wine", BIN / "PDFKorrin3.exe", "OptimizePDF", "/i:locked.pdf", "/o:m.pdf"],
                            capture_output=True, text=True, errors="replace", timeout=300)
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines() == [
        "Document.General.Version: Warning: [Application] The PDF version (Version) is too low for a feature of the "
        f"files, so they are written in the version that the feature needs. {needed}"], result.stderr
    assert f"PDF version:     {needed[-4:-1]}" in shell("pdfinfo m.pdf")

# A run has only the certificate file that the options name.
NO_CERTIFICATE = {
    "the wizard's signature": (["Type=Personal", "Personal.FileName=id.pfx"], "Document.Security.DigitalSign.Mode",
                               "A run from the command line has no global signature of the wizard to sign with: set "
                               "Mode to Private and name the certificate in the options file."),
    "the wizard's stored certificate": (["Mode=Global", "Type=System"], "Document.Security.DigitalSign.Mode",
                                        "A run from the command line has no global signature"),
    "a stored certificate": (["Mode=Private"], "Document.Security.DigitalSign.Type",
                             "A run from the command line cannot choose a stored certificate: set Type to Personal "
                             "and name a certificate file (Personal.FileName)."),
    "no file": (["Mode=Private", "Type=Personal"], "Document.Security.DigitalSign.Personal.FileName",
                "No certificate file is named (Personal.FileName)."),
}


@pytest.mark.parametrize("case", NO_CERTIFICATE)
def test_a_signature_without_its_certificate_names_the_key_to_change_and_why(case):
    keys, named, why = NO_CERTIFICATE[case]
    errors = run("PagesSetup", "a.pdf", lines("[Document.Security.DigitalSign]", "Enable=Yes", *keys), 1)
    # Named after the options file, as its other faults are.
    assert errors.startswith(f"options.ini: {named}: Error: [Application] {why}") and errors.count("\n") == 1
    assert not pathlib.Path("m.pdf").exists()


# A file that a key names, and that cannot be used, is named after the options file and the key.
SIGNER = ["[Document.Security.DigitalSign]", "Enable=Yes", "Mode=Private", "Type=Personal"]
WATERMARK = ["[Document.Watermarks]", "Enable=Yes", "Mode=2", "[Document.Watermark]"]
KEYED_FILES = {
    "missing certificate": ("OptimizePDF", [*SIGNER, "Personal.FileName=gone.pfx", "Personal.Password=pw"],
                            "Document.Security.DigitalSign.Personal.FileName: gone.pfx: Error: [Application] Digital "
                            "certificate is not found."),
    "certificate password": ("TextToPDF", [*SIGNER, "Personal.FileName=ID", "Personal.Password=wrong"],
                             "Document.Security.DigitalSign.Personal.FileName: ID: Error: [Application] Incorrect "
                             "Password specified to open Personal Information Exchange (PFX) values."),
    "signature picture": ("PagesSetup", [*SIGNER, "Personal.FileName=ID", "Personal.Password=pw", "Graphic.Mode=Image",
                                         "Graphic.FileName=gone.png"],
                          "Document.Security.DigitalSign.Graphic.FileName: gone.png: Error: [Operating system] File "
                          "not found."),
    "watermark picture": ("RuzadOdADE", [*WATERMARK, "Type=Image", "Image.FileName=gone.png"],
                          "Document.Watermark.Image.FileName: gone.png: Error: [Operating system] File not found."),
    "text as a picture": ("ImagesToPDF", [*WATERMARK, "Type=Image", "Image.FileName=a.txt"],
                          "Document.Watermark.Image.FileName: a.txt: Error: [ImagesCore] Unsupported file format"),
    "watermark page": ("OptimizePDF", [*WATERMARK, "Type=Page", "Page.FileName=gone.pdf"],
                       "Document.Watermark.Page.FileName: gone.pdf: Error: [Operating system] File not found."),
    "thumbnail": ("PagesSetup", ["[Document.Page]", "Thumbnail.FileName=gone.png"],
                  "Document.Page.Thumbnail.FileName: gone.png: Error: [Operating system] File not found."),
}


@pytest.mark.parametrize("case", KEYED_FILES)
def test_a_file_that_a_key_names_and_that_cannot_be_used_is_named_with_the_key(case, pfx):
    tool, keys, said = KEYED_FILES[case]
    source = {"ImagesToPDF": "a.png", "TextToPDF": "a.txt"}.get(tool, "a.pdf")
    errors = run(tool, source, lines(*(key.replace("=ID", f"={pfx}") for key in keys)), 1)
    assert f"options.ini: {said.replace(': ID:', f': {pfx}:')}" in errors.splitlines(), errors
    assert not pathlib.Path("m.pdf").exists()
