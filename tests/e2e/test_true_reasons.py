"""Each refusal gives the reason that holds, in the words of what the user wrote."""

import pathlib
import random
import re
import subprocess

import pytest

from documents import korrin, page_texts, shell, work_folder, write_pdf  # noqa: F401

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


# A folder that the system takes for a device is named as a device's, though no such file exists.
@pytest.mark.parametrize("output, device", [(r"nul\x.pdf", "nul"), ("aux\\", "aux"), (r"sub\COM1.txt\x.pdf", r"sub\COM1.txt")])
def test_an_output_folder_that_is_a_device_is_named_as_such(output, device):
    pathlib.Path("a.txt").write_text("hello\n")
    errors = korrin("TextToPDF", "/i:a.txt", f"/o:{output}", status=1)
    assert errors.splitlines() == [
        rf"Z:{pathlib.Path.cwd()}\{device}: ".replace("/", "\\") + "Error: [Application] The name up to its first dot is "
        "that of a device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$, CONOUT$, or COM and LPT with a "
        "superscript 1, 2 or 3), which holds no file. Name the output otherwise."]
    assert sorted(path.name for path in pathlib.Path().iterdir()) == ["a.txt", "options.ini"]


# A source that the system would read as a device, named or found by a pattern in a folder that
# another system holds, is named as such; the others are written.
@pytest.mark.parametrize("given, device", [
    ("com1.txt", "com1.txt"), ("com\u00b9.txt", "com\u00b9.txt"), ("LPT\u00b3.x.txt", "LPT\u00b3.x.txt"),
    ("*.txt", "Z:{cwd}\\com\u00b9.txt"),
])
def test_a_source_that_is_a_device_is_named_as_such(given, device):
    for name in ("a.txt", "com1.txt", "com\u00b9.txt", "LPT\u00b3.x.txt"):
        pathlib.Path(name).write_text(f"{name}\n")
    errors = korrin("TextToPDF", "/i:a.txt", f"/i:{given}", "/o:out.pdf", status=1)
    device = device.format(cwd=str(pathlib.Path.cwd()).replace("/", "\\"))
    assert f"{device}: Error: [Application] The name up to its first dot is that of a device" in errors
    assert "which the system would read in place of a file. Rename the file." in errors
    assert " ".join(page_texts("out.pdf")).split() == (["a.txt"] if given != "*.txt" else ["a.txt", "a.txt"])


MARK = "[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground / "
SIGN = ("[Document.Security.DigitalSign] / Enable=Yes / Mode=Private / Type=Personal / Personal.FileName=id.pfx / "
        'Personal.Password="pw" / Graphic.Mode=Image / ')


# Every file that a key names is read by the one rule of devices, with the same sentence, though
# a file of that name lies beside: the system would read the device in its place.
@pytest.mark.parametrize("tool, options, name", [
    ("OptimizePDF", MARK + "Type=Image / Image.FileName=aux.png", "aux.png"),
    ("OptimizePDF", MARK + "Type=Image / Image.FileName=aux.txt.png", "aux.txt.png"),
    ("OptimizePDF", MARK + "Type=Page / Page.FileName=nul.pdf / Page.Number=1", "nul.pdf"),
    ("PagesSetup", "[Document.Page] / Thumbnail.FileName=com1.png", "com1.png"),
    ("OptimizePDF", SIGN + r"Graphic.FileName=.\aux.png", r".\aux.png"),
    ("OptimizePDF", MARK + "Type=Image / Image.FileName=CONIN$", "CONIN$"),
    ("OptimizePDF", SIGN.replace("id.pfx", "CONOUT$").replace("Mode=Image", "Mode=None"), "CONOUT$"),
])
def test_a_file_that_a_key_names_like_a_device_is_named_as_such(tool, options, name):
    write_pdf("a.pdf", ["text"])
    shell("convert -size 8x8 xc:red png:aux.png && cp aux.png aux.txt.png && cp aux.png com1.png && cp a.pdf nul.pdf")
    shell("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=Ann -keyout k.pem -out c.pem -days 9 2>/dev/null && "
          "openssl pkcs12 -export -inkey k.pem -in c.pem -passout pass:pw -out id.pfx")
    errors = korrin(tool, "/i:a.pdf", "/o:out.pdf", options=options, status=1)
    assert name in errors, errors
    assert "The name up to its first dot is that of a device" in errors, errors
    assert "which the system would read in place of a file. Rename the file." in errors, errors
    assert not pathlib.Path("out.pdf").exists()


# What the options file holds, whether anything is written, and the lines said.
OPTIONS = {
    "an unclosed quote": (
        '[Document.Info] / Present=Yes / Title="Annual report', True,
        ["options.ini: 'Title' key of 'Document.Info' section has bad value: a quote in it is not closed on its "
         "line, and inside quotes a quote is written twice."]),
    "a key of the protection given twice": (
        "[Document.Security] / Enable=Yes / UserPassword=one / UserPassword=two", False,
        ["options.ini: 'UserPassword' key of 'Document.Security' section is given again with another value, and "
         "which of them is meant cannot be told.",
         "options.ini: nothing was written, since the protection or the signature that it asks for cannot be "
         "applied."]),
    "another key given twice": (
        "[Document.Info] / Present=Yes / Title=one / Title=two", True,
        ["options.ini: 'Title' key of 'Document.Info' section is given again with another value; the last one is "
         "used."]),
    "a key of another tool given twice": (
        "[Extraction.Text] / Type=Plain / Type=RTF", True,
        ["options.ini: 'Type' key of 'Extraction.Text' section is given again with another value; the last one is "
         "used."]),
    "a password whose quotes do not pair": (
        '[Document.Security] / Enable=Yes / UserPassword="a;b"c" ; note', False,
        ["options.ini: 'UserPassword' key of 'Document.Security' section has bad value: a quote in it is not "
         "closed on its line, and inside quotes a quote is written twice.",
         "options.ini: nothing was written, since the protection or the signature that it asks for cannot be "
         "applied."]),
}


@pytest.mark.parametrize("case", OPTIONS)
def test_a_fault_of_the_options_file_is_named_with_what_the_run_does(case):
    options, written, said = OPTIONS[case]
    write_pdf("a.pdf", ["hello"])
    errors = korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf", options=options, status=1)
    assert errors.splitlines() == said
    assert pathlib.Path("b.pdf").exists() == written


# Files joined one after the other, each with its byte-order mark: the marks are no characters.
JOINED = ["\ufeffone\n\ufefftwo\n", "one\n\ufefftwo\n", "\ufeffGrüße\n\ufeffaus Köln\n"]


@pytest.mark.parametrize("text", JOINED)
def test_the_marks_of_joined_text_files_are_dropped_without_a_word(text):
    pathlib.Path("a.txt").write_bytes(text.encode())
    errors = korrin("TextToPDF", "/i:a.txt", "/o:a.pdf")
    assert errors == ""
    assert page_texts("a.pdf") == [text.replace("\ufeff", "").strip().replace("\n", " ")]
    write_pdf("b.pdf", ["hello"])
    pathlib.Path("list.txt").write_bytes("\ufeffb.pdf\n\ufeffb.pdf\n".encode())
    errors = korrin("OptimizePDF", "/il:list.txt", "/o:<File Name>-c.pdf")
    assert "U+FFFD" not in errors and "not found" not in errors
    assert pathlib.Path("b-c.pdf").exists()


@pytest.fixture
def small_disk(tmp_path):
    """A folder on a disk of 64 KB of its own, which a few pages fill."""
    folder = tmp_path / "small"
    folder.mkdir()
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", folder], capture_output=True).returncode:
        pytest.skip("no disk of its own can be made here")
    yield folder
    subprocess.run(["umount", folder], check=True)


# Each part of a split that does not fit on the disk is named with the pages that it lacks.
def test_a_part_that_does_not_fit_on_the_disk_is_named_with_its_pages(small_disk):
    letters = random.Random(7)
    write_pdf("big.pdf", ["".join(letters.choice("abcdefghij") for _ in range(8000)) for _ in range(12)])
    output = "Z:" + str(small_disk / "out.pdf").replace("/", "\\")
    errors = korrin("RuzadOdADE", "/i:big.pdf", f"/o:{output}", options="[Conversion.Pages] / Mode=OneToOne",
                    status=1)
    failed = [line for line in errors.splitlines() if "Disk full" in line]
    written = sorted(path.name for path in small_disk.iterdir())
    assert failed and len(failed) + len(written) == 12
    for line, number in zip(failed, range(len(written) + 1, 13)):
        assert line.endswith(f"out_{number - 1:02d}.pdf: Error: [Operating system] Disk full. Page {number} of big.pdf.")
    for name in written:
        shell(f"qpdf --check {small_disk / name}")


@pytest.fixture
def unwritable_folder(tmp_path):
    """A folder that nothing can be written into, not even by an administrator."""
    folder = tmp_path / "fixed"
    folder.mkdir()
    if subprocess.run(["chattr", "+i", folder], capture_output=True).returncode:
        pytest.skip("no folder can be made immutable here")
    yield "Z:" + str(folder).replace("/", "\\")
    subprocess.run(["chattr", "-i", folder], check=True)


# A file that cannot be written names the pages that it lacks with the files that they are of.
@pytest.mark.parametrize("tool, inputs, pages", [
    ("ImagesToPDF", ["p.png", "q.png"], "Pages 1 of p.png; 1 of q.png."),
    ("ImagesToPDF", ["t.tif"], "Pages 1-2 of t.tif."),
    ("ScanToPDF", ["p.png"], "Page 1 of p.png."),
    ("TextToPDF", ["t.txt"], "Page 1 of t.txt."),
    ("RuzadOdADE", ["a.pdf", "b.pdf"], "Pages 1-3 of a.pdf; 1 of b.pdf."),
])
def test_a_file_that_cannot_be_written_names_the_sources_of_its_pages(unwritable_folder, tool, inputs, pages):
    shell("convert -size 20x20 xc:red p.png && convert -size 20x20 xc:blue q.png"
          " && convert -size 10x10 xc:red -size 20x10 xc:blue t.tif")
    pathlib.Path("t.txt").write_text("hello\n")
    write_pdf("a.pdf", ["a1", "a2", "a3"])
    write_pdf("b.pdf", ["b1"])
    errors = korrin(tool, *(f"/i:{name}" for name in inputs), rf"/o:{unwritable_folder}\out.pdf", status=1)
    assert f"out.pdf: Error: [Operating system] Access denied. {pages}\n" in errors, errors


# A file of one source or of several that does not fit on the disk names what it was made from.
@pytest.mark.parametrize("tool, options, extension", [
    ("OptimizePDF", "", "pdf"),
    ("TextFromPDF", "[Extraction.Text] / Type=Plain / Mode=AllToOne", "txt"),
])
def test_a_file_that_does_not_fit_on_the_disk_is_named_with_its_sources(small_disk, tool, options, extension):
    letters = random.Random(8)
    for name in ("big.pdf", "more.pdf"):
        write_pdf(name, [" ".join("".join(letters.choice("abcdefghij") for _ in range(6)) for _ in range(12))
                         for _ in range(500)])
    output = "Z:" + str(small_disk / f"out.{extension}").replace("/", "\\")
    errors = korrin(tool, "/i:big.pdf", "/i:more.pdf", f"/o:{output}", options=options, status=1)
    failed = [line for line in errors.splitlines() if "Disk full" in line]
    assert failed, errors
    sources = "big.pdf, more.pdf" if "AllToOne" in options else "(big|more).pdf"
    for line in failed:
        assert re.search(rf"out(_\d+)?\.{extension}: Error: \[Operating system\] Disk full\. Made from {sources}\.$", line), line
