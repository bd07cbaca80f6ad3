"""Each failure of a command-line run is reported with the text that names its cause."""

import pathlib
import socket

import pytest

from documents import korrin, shell, work_folder, write_pdf  # noqa: F401

PICTURE = ("<</Subtype/Image/Width 1/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"
           "/Filter/ASCIIHexDecode/Length 3>>stream\n80>\nendstream")
LONG = "n" * 300


def closed_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def upload(mode, server):
    field = " / Field=f" if mode == "HTTP" else ""
    return f"[Send] / Mode={mode} / [Send.{mode}] / Server={server}{field} / [Send.PROXY] / Direct=Yes"


CASES = {
    "folder as input": ("RuzadOdADE", ["/i:folder", "/o:m.pdf"], "", "folder: Error: [Operating system] This is a folder, not a file."),
    "folder as list": ("RuzadOdADE", ["/il:folder", "/o:m.pdf"], "", "folder: Error: [Operating system] This is a folder, not a file."),
    "folder as options": ("RuzadOdADE", ["/i:a.pdf", "/s:folder", "/o:m.pdf"], "", "folder: Error: [Operating system] This is a folder, not a file."),
    "empty input": ("OptimizePDF", ["/i:empty.pdf", "/o:m.pdf"], "", r"\empty.pdf: Error: [Operating system] The file is empty."),
    "empty input of pictures": ("ImagesToPDF", ["/i:empty.png", "/o:m.pdf"], "", r"\empty.png: Error: [Operating system] The file is empty."),
    "long PDF name": ("RuzadOdADE", ["/i:a.pdf", f"/o:{LONG}.pdf"], "", "Error: [Operating system] File name is too long."),
    "long folder name": ("RuzadOdADE", ["/i:a.pdf", rf"/o:{LONG}\m.pdf"], "", "Error: [Operating system] File name is too long."),
    "long text name": ("TextFromPDF", ["/i:a.pdf", f"/o:{LONG}.txt"], "[Extraction.Text] / Type=Plain", "Error: [Operating system] File name is too long."),
    "long picture name": ("ImagesFromPDF", ["/i:a.pdf", f"/o:{LONG}.png"], "", "Error: [Operating system] File name is too long."),
    "FTP to a closed port": ("SendFiles", ["/i:a.pdf", "/o:x"], "closed FTP", "Error: [Operating system] Connection refused. Not sent: a.pdf"),
    "HTTP to a closed port": ("SendFiles", ["/i:a.pdf", "/o:x"], "closed HTTP", "Error: [Operating system] Connection refused. Not sent: a.pdf"),
    "FTP without a server": ("SendFiles", ["/i:a.pdf", "/o:x"], upload("FTP", ""), "Error: [Wirrel] No server specified"),
    "HTTP without a server": ("SendFiles", ["/i:a.pdf", "/o:x"], upload("HTTP", ""), "Error: [Wirrel] No server specified"),
    "letters above the page": ("TextToPDF", ["/i:t.txt", "/o:m.pdf"], "[Document.Text] / Size=5000", r"\t.txt: Error: [Application] The content does not fit between the margins of the page."),
    "picture watermark without its file": ("ImagesToPDF", ["/i:a.png", "/o:m.pdf"], "[Document.Watermarks] / Enable=1 / Mode=2 / [Document.Watermark] / Type=Image",
                                           r"\a.png: Error: [Application] The watermark names no file to take its picture or page from (Image.FileName or Page.FileName)."),
    "page watermark without its file": ("OptimizePDF", ["/i:a.pdf", "/o:m.pdf"], "[Document.Watermarks] / Enable=1 / Mode=2 / [Document.Watermark] / Type=Page",
                                        r"\a.pdf: Error: [Application] The watermark names no file"),
    "watermark page past its file": ("RuzadOdADE", ["/i:a.pdf", "/o:m.pdf"], "[Document.Watermarks] / Enable=1 / Mode=2 / [Document.Watermark] / Type=Page / Page.FileName=a.pdf / Page.Number=2",
                                     "a.pdf: Error: [Application] The page number of the watermark (Page.Number) is past the last page of its file."),
}


@pytest.mark.parametrize("case", CASES)
def test_a_failure_names_its_cause(case):
    tool, arguments, options, expected = CASES[case]
    pathlib.Path("folder").mkdir()
    pathlib.Path("empty.pdf").write_bytes(b"")
    pathlib.Path("empty.png").write_bytes(b"")
    pathlib.Path("t.txt").write_text("Some words.\n")
    shell("convert -size 8x8 xc:red a.png")
    write_pdf("a.pdf", ["word) Tj ET q 50 0 0 50 0 0 cm /I Do Q BT ("], objects=[PICTURE],
              page="/Resources<</Font<</F 3 0 R>>/XObject<</I 10 0 R>>>>")
    if options.startswith("closed "):
        port = closed_port()
        options = upload(options.split()[1], f"127.0.0.1:{port}")
        expected = f"127.0.0.1, port {port}: {expected}"
    errors = korrin(tool, *arguments, options=options, status=1)
    assert expected in errors
    assert not [path.name for path in pathlib.Path().iterdir() if path.name.startswith(("m", "n"))]


def test_an_empty_options_file_is_no_failure():
    write_pdf("a.pdf", ["word"])
    assert korrin("OptimizePDF", "/i:a.pdf", "/o:m.pdf") == ""


SECURE = "[Document.Security] / Enable=1 / UserPassword=open / OwnerPassword=own / "
UNPROTECTED = {
    "broken section line": ("RuzadOdADE", "[Document.Security / Enable=1 / UserPassword=open", "line 1 is neither"),
    "bad switch": ("OptimizePDF", "[Document.Security] / Enable=Maybe / UserPassword=open", "'Enable' key of 'Document.Security' section has bad value."),
    "unclosed password": ("RuzadOdADE", SECURE.replace("=open", '="open'), "'UserPassword' key of 'Document.Security' section has bad value: a quote in it is not closed on its line, and inside quotes a quote is written twice."),
    "key in a wider section": ("ImagesToPDF", "[Document] / Security.Enable=1 / Security.EncryptionLevel=high", "'Security.EncryptionLevel' key of 'Document' section"),
    "bad signing key": ("RuzadOdADE", SECURE + "[Document.Security.DigitalSign] / Enable=1 / Mode=Mine", "'Mode' key of 'Document.Security.DigitalSign' section"),
    "bad line elsewhere": ("VavarOravAVO", SECURE + "[Document.Page] / Margins", "line 6 is neither"),
    "UTF-16 without a mark, a lone surrogate in a password": (
        "RuzadOdADE", "utf-16-le", "line 3: 'UserPassword' key of 'Document.Security' section holds bytes that cannot "
                                   "be read as UTF-16"),
}


# A file that should be protected, and is not, is worse than none.
@pytest.mark.parametrize("case", UNPROTECTED)
def test_a_protection_that_cannot_be_applied_writes_nothing(case):
    tool, options, expected = UNPROTECTED[case]
    write_pdf("a.pdf", ["word"])
    source = "a.png" if tool == "ImagesToPDF" else "a.pdf"
    if tool == "ImagesToPDF":
        shell("convert -size 8x8 xc:red a.png")
    arguments = [f"/i:{source}", "/o:m.pdf"]
    if options == "utf-16-le":
        wide = SECURE.replace("=open", "=op\ud800en").replace(" / ", "\r\n")
        pathlib.Path("wide.ini").write_bytes(wide.encode("utf-16-le", "surrogatepass"))
        arguments.append("/s:wide.ini")
        options = ""
    errors = korrin(tool, *arguments, options=options, status=1)
    assert expected in errors
    assert "nothing was written" in errors
    assert not [path.name for path in pathlib.Path().iterdir() if path.name.startswith("m")]


BAD_VALUES = {
    "text size": ("TextToPDF", "t.txt", "m.pdf", "[Document.Text] / Size=-5", "'Size' key of 'Document.Text' section"),
    "margin beyond the page": ("TextToPDF", "t.txt", "m.pdf", "[General] / Units=mm / [Document.Page] / Margins.Left=400", "'Margins.Left' key of 'Document.Page' section"),
    "margins of pictures": ("ImagesToPDF", "a.png", "m.pdf", "[Document.Page] / Margins=300 0 300 0", "'Margins' key of 'Document.Page' section"),
    "code page": ("TextFromPDF", "a.pdf", "m.txt", "[Extraction.Text] / Type=Plain / Plain.CodePage=99999", "'Plain.CodePage' key of 'Extraction.Text' section"),
    "watermark text": ("OptimizePDF", "a.pdf", "m.pdf", "[Document.Watermarks] / Enable=1 / Mode=2 / [Document.Watermark] / Text.RenderingMode=9", "'Text.RenderingMode' key of 'Document.Watermark' section"),
    "compression past its names": ("ImagesToPDF", "a.png", "m.pdf", "[Document.Compression] / Color.Type=5", "'Color.Type' key of 'Document.Compression' section"),
    "scaling past its names": ("ImagesToPDF", "a.png", "m.pdf", "[Document.Graphics] / Color.Scale=Yes / Color.ScaleMethod=3", "'Color.ScaleMethod' key of 'Document.Graphics' section"),
    "page layout past its names": ("OptimizePDF", "a.pdf", "m.pdf", "[Document.General] / PageMode=4", "'PageMode' key of 'Document.General' section"),
    "JPEG 2000 at PDF 1.4": ("ImagesToPDF", "a.png", "m.pdf", "[Document.General] / Version=1.4 / [Document.Compression] / Color.Type=JPEG2000",
                             "'Color.Type' key of 'Document.Compression' section"),
}


# The key is named where it was written; the run goes on without it.
@pytest.mark.parametrize("case", BAD_VALUES)
def test_a_bad_value_names_its_key(case):
    tool, source, output, options, expected = BAD_VALUES[case]
    write_pdf("a.pdf", ["word"])
    pathlib.Path("t.txt").write_text("Some words.\n")
    shell("convert -size 8x8 xc:red a.png")
    errors = korrin(tool, f"/i:{source}", f"/o:{output}", options=options, status=1)
    assert f"options.ini: {expected} has bad value" in errors
    if "JPEG2000" in options:
        assert "JPEG 2000 needs PDF 1.5 or later, and 'Version' of 'Document.General' is lower." in errors
    assert errors.count("\n") == 1, errors
    assert pathlib.Path(output).exists()
