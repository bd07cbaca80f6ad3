"""The command line as scripts use it: sources in the order given, and every word it cannot use
named, with nothing written."""

import os
import pathlib
import shutil
import subprocess

import net_support as net
import pytest

from desktop import BIN
from documents import page_texts, shell, work_folder, write_pdf  # noqa: F401

WITH_WINE = pathlib.Path(__file__).parents[2] / "scripts/with-wine"


def run(*arguments, status, unprivileged=False):
    """Returns what was written to the error stream. A batch file is run by `cmd`."""
    command = ["wine", *([] if arguments[0] == "cmd" else [BIN / "PDFKorrin3.exe"]), *arguments]
    if unprivileged and os.geteuid() == 0:
        # Root reads every folder whatever its permissions. Without these two capabilities it
        # does not, and Wine then answers "Access denied", as Windows does; the Wine server
        # that opens the files must lack them too, so it is one of its own.
        prefix = BIN.parent / "wine-unprivileged"
        command = ["capsh", "--drop=cap_dac_override,cap_dac_read_search", "--", "-c",
                   'exec "$@"', "-", "env", f"KORRIN_WINEPREFIX={prefix}", WITH_WINE, *command]
    result = subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=300)
    assert result.returncode == status, result.stderr
    return result.stderr


def picture_widths(file):
    return [int(line.split()[3]) for line in shell(f"pdfimages -list {file}").splitlines()[2:]]


@pytest.fixture
def sources():
    pathlib.Path("sub").mkdir()
    write_pdf("a.pdf", ["a1", "a2", "a3"])
    write_pdf("b.pdf", ["b1", "b2"])
    write_pdf(r"sub/c.pdf", ["c1"])
    pathlib.Path("bad.pdf").write_text("not a PDF file\n")
    for name, text in [("one.txt", "one"), ("sub/two.txt", "two"), ("three.txt", "three")]:
        pathlib.Path(name).write_text(text + "\n")
    for width in (8, 16):
        shell(f"convert -size {width}x8 xc:red p{width}.png")
    shell("mkdir -p sub/deep && convert -size 4x8 xc:blue sub/deep/p4.png")
    pathlib.Path("bad.png").write_bytes(b"\x89PNG\r\n\x1a\nbroken")


def merged_texts(file="m.pdf"):
    return " ".join(page_texts(file))


LONG_NAME, LONG_FOLDER = "A long source name.pdf", "A long folder name"


def short_named(arguments):
    """The arguments with "{short}" as the short name that the system gave a source of a long name,
    and "{short_folder}" as that of a folder that holds f.pdf; a list file "short.txt" names the
    source so."""
    if not any("{short" in argument for argument in arguments):
        return arguments
    write_pdf("l.pdf", ["l1"])
    pathlib.Path("l.pdf").rename(LONG_NAME)
    pathlib.Path(LONG_FOLDER).mkdir()
    write_pdf("f.pdf", ["f1"])
    pathlib.Path("f.pdf").rename(pathlib.Path(LONG_FOLDER) / "f.pdf")
    listing = subprocess.run(["wine", "cmd", "/c", "dir", "/x"], capture_output=True, text=True).stdout
    short = {name: line[:-len(name)].split()[-1] for line in listing.splitlines()
             for name in (LONG_NAME, LONG_FOLDER) if line.endswith(name)}
    assert all("~" in short[name] for name in (LONG_NAME, LONG_FOLDER)), listing
    pathlib.Path("short.txt").write_text(short[LONG_NAME] + "\r\n")
    return [argument.format(short=short[LONG_NAME], short_folder=short[LONG_FOLDER]) for argument in arguments]


# Tool, inputs, what the output holds, and the error stream's lines beside it.
ORDER = {
    "named one by one": ("RuzadOdADE", ["/i:a.pdf", r"/i:sub\c.pdf", "/i:b.pdf"], "a1 a2 a3 c1 b1 b2", []),
    "named twice": ("RuzadOdADE", ["/i:a.pdf", "/i:b.pdf", "/i:a.pdf"], "a1 a2 a3 b1 b2 a1 a2 a3", []),
    "a pattern where it stands": ("RuzadOdADE", ["/i:b.pdf", r"/i:sub\*.pdf", "/i:a.pdf"], "b1 b2 c1 a1 a2 a3", []),
    "a pattern with /r beside a name": ("RuzadOdADE", ["/i:b.pdf", "/i:*.pdf", "/r", "/x:bad.pdf"],
                                        "b1 b2 a1 a2 a3 b1 b2 c1", []),
    "a list file in its place": ("RuzadOdADE", ["/i:b.pdf", "/il:list.txt", "/i:b.pdf"], "b1 b2 c1 a1 a2 a3 b1 b2", []),
    "a source that cannot be read": ("RuzadOdADE", ["/i:a.pdf", "/i:bad.pdf", "/i:b.pdf"], "a1 a2 a3 b1 b2",
                                     [r"\bad.pdf: Error: [PDF Trellan 35]", r"\m.pdf: written without Z:", r"\bad.pdf, which cannot be read."]),
    "named by its short name, alone and in a list": ("RuzadOdADE", ["/i:{short}", "/i:a.pdf", "/il:short.txt"],
                                                     "l1 a1 a2 a3 l1", []),
    "a source that is not there": ("RuzadOdADE", ["/i:a.pdf", "/i:gone.pdf", "/i:b.pdf"], "a1 a2 a3 b1 b2",
                                   ["gone.pdf: Error: [Operating system] File not found.", r"\m.pdf: written without gone.pdf"]),
    "texts": ("TextToPDF", ["/i:three.txt", r"/i:sub\two.txt", "/i:one.txt", "/i:three.txt"], "three two one three", []),
    "pictures": ("ImagesToPDF", ["/i:p16.png", r"/i:sub\deep\*.png", "/i:p8.png", "/i:p16.png"], [16, 4, 8, 16], []),
    "pictures with /r": ("ImagesToPDF", ["/i:p16.png", "/i:p*.png", "/r"], [16, 16, 8, 4], []),
    "a picture that cannot be read": ("ImagesToPDF", ["/i:p16.png", "/i:bad.png", "/i:p8.png"], [16, 8],
                                      [r"\bad.png: Error:", r"\m.pdf: written without Z:", r"\bad.png, which cannot be read."]),
}


@pytest.mark.parametrize("case", ORDER)
def test_sources_keep_the_order_given(case, sources):
    tool, inputs, expected, messages = ORDER[case]
    pathlib.Path("list.txt").write_text("sub\\c.pdf\r\na.pdf\r\n")
    errors = run(tool, *short_named(inputs), "/o:m.pdf", status=1 if messages else 0)
    assert (picture_widths("m.pdf") if tool == "ImagesToPDF" else merged_texts()) == expected
    for message in messages:
        assert message in errors


LISTS = {
    "UTF-8 without its mark, CR alone": ("süß €.pdf\rb.pdf\r".encode(), "s1 b1 b2"),
    "names in quotes": (b'"b.pdf"\r\n  "sub\\c.pdf" \r\n', "b1 b2 c1"),
    # As Windows reads a command line: quotes round a part of a name fall away.
    "a name quoted in part": (b'"sub"\\c.pdf\r\nsu"b\\c".pdf\r\n', "c1 c1"),
}


@pytest.mark.parametrize("case", LISTS)
def test_a_list_file_names_its_sources_as_written(case, sources):
    content, expected = LISTS[case]
    write_pdf("s.pdf", ["s1"])
    pathlib.Path("s.pdf").rename("süß €.pdf")
    pathlib.Path("names.txt").write_bytes(content)
    assert run("RuzadOdADE", "/il:names.txt", "/o:m.pdf", status=0) == ""
    assert merged_texts() == expected


KEEPS_NOTHING_OUT = ": Warning: it matches none of the inputs' files, so it keeps nothing out."
# Inputs and exclusions, what the output holds, and every line of the error stream.
EXCLUSIONS = {
    "a misspelt one beside one that keeps out": (["/i:*.pdf", "/x:bda.pdf", "/x:BAD.pdf"], "a1 a2 a3 b1 b2",
                                                 ["/x:bda.pdf" + KEEPS_NOTHING_OUT]),
    "one in a folder that no input names": (["/i:a.pdf", r"/x:sub\a.pdf"], "a1 a2 a3", [r"/x:sub\a.pdf" + KEEPS_NOTHING_OUT]),
    "with /r, one in a subfolder": (["/i:*.pdf", "/r", "/x:bad.pdf", r"/x:sub\c*"], "a1 a2 a3 b1 b2", []),
    # A pattern matches long names only, so "*~*" keeps out no source.
    "one by its short name": (["/i:*.pdf", "/x:bad.pdf", "/x:{short}", "/x:*~*"], "a1 a2 a3 b1 b2",
                              ["/x:*~*" + KEEPS_NOTHING_OUT]),
    "one in a folder named by its short name": (["/i:a.pdf", r"/i:{short_folder}\*.pdf", r"/x:A long folder name\f.pdf"],
                                                "a1 a2 a3", []),
    "with /r, one of another kind of file": (["/i:*.pdf", "/r", "/x:bad.pdf", r"/x:sub\*.txt"], "a1 a2 a3 b1 b2 c1",
                                             [r"/x:sub\*.txt" + KEEPS_NOTHING_OUT]),
    "an exclusion list": (["/i:a.pdf", "/xl:list.txt"], "a1 a2 a3",
                          ["/xl:list.txt: Warning: an exclusion list has no effect; give each exclusion with /x:."]),
}


@pytest.mark.parametrize("case", EXCLUSIONS)
def test_an_exclusion_that_keeps_nothing_out_is_named(case, sources):
    arguments, expected, messages = EXCLUSIONS[case]
    pathlib.Path("list.txt").write_text("a.pdf\n")
    assert run("RuzadOdADE", *short_named(arguments), "/o:m.pdf", status=0).splitlines() == messages
    assert merged_texts() == expected


def test_a_mail_attaches_the_files_in_the_order_given(sources):
    mail = "[Send] / Mode=DirectSMTP / [Send.Mail] / From=ann@a.test / To=bob@b.test / [Send.SMTP] / Port="
    with net.smtp_server() as box:
        pathlib.Path("mail.ini").write_text((mail + str(box.port)).replace(" / ", "\n"))
        errors = run("SendFiles", "/s:mail.ini", "/i:b.pdf", r"/i:sub\c.pdf", "/i:gone.pdf", "/i:b.pdf", "/o:unused",
                     status=1)
    [message] = box.messages
    assert [part.get_filename() for part in message.iter_attachments()] == ["b.pdf", "c.pdf", "b.pdf"]
    assert "SendFiles: sent without gone.pdf, which is not there." in errors


# A file per source lacks nothing when one source fails, so it says nothing of the others.
def test_a_file_of_each_source_names_only_the_failure(sources):
    errors = run("VavarOravAVO", "/i:a.pdf", "/i:bad.pdf", "/o:<File Name>_<Auto Number>.pdf", status=1)
    assert sorted(path.name for path in pathlib.Path().glob("a_*.pdf")) == ["a_01.pdf", "a_02.pdf", "a_03.pdf"]
    assert r"\bad.pdf: Error:" in errors and "written without" not in errors


def test_a_folder_that_cannot_be_read_is_named(sources):
    if os.geteuid() == 0 and not shutil.which("capsh"):
        pytest.skip("capsh is needed to read as a user without the right to every folder")
    pathlib.Path("locked").mkdir()
    shutil.copy("a.pdf", "locked/a.pdf")
    shutil.copytree("sub", "tree/sub")
    for folder in ("locked", "tree/sub/deep"):
        os.chmod(folder, 0)
    try:
        alone = run("RuzadOdADE", r"/i:locked\*.pdf", "/o:n.pdf", status=1, unprivileged=True)
        beside = run("RuzadOdADE", r"/i:locked\a.pdf", r"/i:locked\b.pdf", "/i:b.pdf", "/o:m.pdf", status=1,
                     unprivileged=True)
        deeper = run("ImagesToPDF", r"/i:tree\*.png", "/i:p8.png", "/r", "/o:p.pdf", status=1, unprivileged=True)
    finally:
        for folder in ("locked", "tree/sub/deep"):
            os.chmod(folder, 0o755)
    assert r"\locked: Error: [Operating system] Access denied." in alone and "no input files" not in alone
    assert not pathlib.Path("n.pdf").exists()
    assert r"\locked: Error: [Operating system] Access denied." in beside and "File not found" not in beside
    assert r"\m.pdf: written without Z:" in beside and merged_texts() == "b1 b2"
    assert r"\tree\sub\deep: Error: [Operating system] Access denied." in deeper
    assert picture_widths("p.pdf") == [8]


# Each fails as a whole, before anything is read or written.
NOT_UNDERSTOOD = {
    "a switch of another program": (["RuzadOdADE", "/i:a.pdf", "-o", "m.pdf"], ["'-o' is not understood", "'m.pdf' is not understood"]),
    "an unknown switch": (["RuzadOdADE", "/i:a.pdf", "/q", "/o:m.pdf"], ["'/q' is not understood: the switches are /i: /il: /x: /xl: /r /s: and /o:."]),
    "a switch without its colon": (["RuzadOdADE", "/i", "a.pdf", "/o:m.pdf"], ["'/i' is not understood", "'a.pdf' is not understood"]),
    "a password tried as a switch": (["RuzadOdADE", "/i:a.pdf", "/UserPassword=Zs3cret", "/o:m.pdf"],
                                     ["'/UserPassword=****' is not understood"]),
    "two outputs": (["RuzadOdADE", "/i:a.pdf", "/o:m.pdf", "/o:n.pdf"], ["The output is named twice (/o:m.pdf and /o:n.pdf)"]),
    "two options files": (["RuzadOdADE", "/i:a.pdf", "/s:secure.ini", "/s:plain.ini", "/o:m.pdf"],
                          ["The options file is named twice (/s:secure.ini and /s:plain.ini): a run reads one."]),
    "an unknown name macro": (["RuzadOdADE", "/i:a.pdf", "/o:<Nonsense>.pdf"], ["'<Nonsense>' in /o:<Nonsense>.pdf is not a name macro of RuzadOdADE, which takes <Tool Name>, <File Name>, "
                                                                                         "<Date>, <Date2>, <Date3>, <Year>, <Month>, <Day>, <Time>, <Time2>, <Hour>, <Minute>, "
                                                                                         "<Second>, <Auto Number>."]),
    "a macro of another kind of name": (["OptimizePDF", "/i:a.pdf", r"/o:m\<Page Number>.pdf"], ["'<Page Number>' in /o:"]),
    "a macro left open": (["TextFromPDF", "/i:a.pdf", "/o:m<File Name.txt"], ["'<File Name.txt' in /o:m<File Name.txt"]),
    "an empty output": (["RuzadOdADE", "/i:a.pdf", "/o:"], ["cannot be read: /o: has no value"]),
    "an empty options file": (["RuzadOdADE", "/i:a.pdf", "/s:", "/o:m.pdf"], ["cannot be read: /s: has no value"]),
    # As typed: Wine would put the argument in quotes of its own.
    "a quote left open": ('RuzadOdADE /i:"a.pdf /o:m.pdf', ["""the quote in '/i:"a.pdf /o:m.pdf' is not closed"""]),
    "no tool": (["/i:a.pdf", "/o:m.pdf"], ["The command line names no tool: it begins with a switch.", "Usage: PDFKorrin3 TOOL"]),
    "an unknown tool": (["Merge", "/i:a.pdf", "/o:m.pdf"], ["'Merge' is not a tool that runs from the command line.", "Usage: PDFKorrin3 TOOL"]),
}


@pytest.mark.parametrize("case", NOT_UNDERSTOOD)
def test_what_is_not_understood_is_named(case):
    arguments, messages = NOT_UNDERSTOOD[case]
    write_pdf("a.pdf", ["a1"])
    pathlib.Path("secure.ini").write_text("[Document.Security]\nEnable=Yes\nUserPassword=secret\n")
    pathlib.Path("plain.ini").write_text("[Document]\nTitle=Plain\n")
    if isinstance(arguments, str):
        program = "Z:" + str(BIN / "PDFKorrin3.exe").replace("/", "\\")
        pathlib.Path("line.bat").write_text(f"@{program} {arguments}\r\n")
        arguments = ["cmd", "/c", "line.bat"]
    errors = run(*arguments, status=2)
    for message in messages:
        assert message in errors
    assert not [path.name for path in pathlib.Path().iterdir() if path.name.startswith(("m", "n", "<"))]


@pytest.mark.parametrize("arguments, status", [(["/?"], 0), (["RuzadOdADE", "/?"], 0), (["Nonsense"], 2)])
def test_usage_names_the_tools_the_switches_the_options_and_the_version(arguments, status):
    result = subprocess.run(["wine", BIN / "PDFKorrin3.exe", *arguments], capture_output=True, text=True,
                            errors="replace", timeout=300)
    assert result.returncode == status
    # Asked for, it is what the run gives; otherwise it tells what went wrong.
    usage = result.stdout if status == 0 else result.stderr
    assert "PDFKorrin3, PDF-Korrin 3.50" in usage
    for line in ["Usage: PDFKorrin3 TOOL /i:INPUT...", "  /il:LIST ", "  /x:EXCLUDED ", "  /r ", "  /o:OUTPUT ",
                 r"OPTIONS.md lists its keys",
                 "  RuzadOdADE     Split/Merge", "  SendFiles      Email/Upload Files"]:
        assert line in usage
    assert "SelectWizard" not in usage


PICTURE = ("<</Subtype/Image/Width 1/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"
           "/Filter/ASCIIHexDecode/Length 3>>stream\n80>\nendstream")
NO_PICTURES = ": Warning: [Application] The document draws no pictures on the pages taken, so no picture file is made of it."
# Tool, inputs, options, exit code, the files written, and the error stream's lines (each ends one).
WRITTEN_WITHOUT = {
    "a pattern that matches nothing": ("RuzadOdADE", ["/i:a.pdf", "/i:chaptr*.pdf", "/i:b.pdf"], "", 1, {"m.pdf": "a1 a2 a3 b1 b2"},
                                       ["chaptr*.pdf: Error: [Operating system] File not found. No file matches the pattern.",
                                        r"\m.pdf: written without chaptr*.pdf, which matches no file."]),
    "text of all sources in one file": ("TextFromPDF", ["/i:a.pdf", "/i:gone.pdf", "/i:b.pdf"],
                                        "[Extraction.Text] / Mode=AllToOne / Type=Plain", 1, {"m.txt": "a1 a2 a3 b1 b2"},
                                        ["gone.pdf: Error: [Operating system] File not found.",
                                         r"\m.txt: written without gone.pdf, which is not there."]),
    "the pictures of all sources in one file": ("ImagesFromPDF", ["/i:p.pdf", "/i:gone.pdf"], "[Extraction.Images] / Mode=AllToOne", 1,
                                                {"m.tif": None}, ["gone.pdf: Error: [Operating system] File not found.",
                                                                  r"\m.tif: written without gone.pdf, which is not there."]),
    "a source without pictures alone": ("ImagesFromPDF", ["/i:a.pdf"], "", 1, {},
                                        [r"\a.pdf" + NO_PICTURES, "ImagesFromPDF wrote nothing."]),
    "a source without pictures beside one with": ("ImagesFromPDF", ["/i:a.pdf", "/i:p.pdf"], "", 0, {"m.bmp": None},
                                                  [r"\a.pdf" + NO_PICTURES]),
}


@pytest.mark.parametrize("case", WRITTEN_WITHOUT)
def test_a_source_that_gives_nothing_is_named_with_what_was_written_without_it(case, sources):
    tool, inputs, options, status, written, messages = WRITTEN_WITHOUT[case]
    write_pdf("p.pdf", ["p1) Tj ET q 50 0 0 50 0 0 cm /I Do Q BT ("], objects=[PICTURE],
              page="/Resources<</Font<</F 3 0 R>>/XObject<</I 10 0 R>>>>")
    pathlib.Path("o.ini").write_text(options.replace(" / ", "\n") + "\n")
    out = "m" + (".tif" if "Mode=AllToOne" in options and tool == "ImagesFromPDF" else
                 ".txt" if tool == "TextFromPDF" else ".bmp" if tool == "ImagesFromPDF" else ".pdf")
    errors = run(tool, *inputs, "/s:o.ini", f"/o:{out}", status=status).splitlines()
    assert [path.name for path in pathlib.Path().glob("m.*")] == list(written)
    for name, text in written.items():
        if text is not None:
            data = pathlib.Path(name).read_bytes()
            got = shell(f"pdftotext {name} -") if name.endswith(".pdf") else data.decode(
                "utf-16" if data.startswith(b"\xff\xfe") else "utf-8-sig")
            assert " ".join(got.split()) == text
        else:
            shell(f"identify {name}")
    assert len(errors) == len(messages) and all(line.endswith(end) for line, end in zip(errors, messages)), errors


# A link back to a folder that holds it, and one to a folder beside it.
@pytest.mark.parametrize("link, target", [("sub/back", ".."), ("sub/beside", "../other")])
def test_with_r_each_real_folder_is_taken_once(link, target, sources):
    pathlib.Path("other").mkdir()
    write_pdf("other/d.pdf", ["d1"])
    os.symlink(target, link)
    assert run("RuzadOdADE", "/i:*.pdf", "/r", "/x:bad.pdf", "/o:m.pdf", status=0) == ""
    assert merged_texts() == "a1 a2 a3 b1 b2 d1 c1"
    assert shell("pdfinfo m.pdf").count("Pages:           7") == 1
