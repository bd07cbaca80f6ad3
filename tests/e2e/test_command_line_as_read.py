"""The command line as a user reads it from the usage text and the manual: no name makes a run
wait for ever, and what the run wrote and why it failed are told as they are."""

import os
import pathlib
import subprocess

import pytest

from desktop import BIN
from documents import korrin, page_texts, work_folder, write_pdf  # noqa: F401

# A run that hangs fails its row in this time; only the process that the row started is ended.
PATIENCE = 60


def run(program, *arguments):
    """`program` is one of the build's, or `cmd`."""
    return subprocess.run(["wine", program if program == "cmd" else BIN / program, *arguments], capture_output=True, text=True,
                          errors="replace", timeout=PATIENCE)


# The system takes a name for a device whatever follows its first dot, so the number that a name
# that is taken gets goes after the device's part.
DEVICE_NAMES = {
    "nul.pdf": ("TextToPDF", "nul.pdf", "nul_01.pdf"),
    "two dots": ("TextToPDF", "aux.2024.pdf", "aux_01.2024.pdf"),
    "an extension of another kind": ("TextToPDF", "nul.ini.pdf", "nul_01.ini.pdf"),
    "a numbered device in upper case": ("TextToPDF", "COM1.report.pdf", "COM1_01.report.pdf"),
    "a blank before the dot": ("TextToPDF", "lpt9 .x.pdf", "lpt9 _01.x.pdf"),
    "in a subfolder": ("TextToPDF", r"sub\con.a.pdf", "sub/con_01.a.pdf"),
    "a text written from a PDF": ("TextFromPDF", "prn.notes.rtf", "prn_01.notes.rtf"),
}


@pytest.mark.parametrize("case", DEVICE_NAMES)
def test_a_device_name_is_numbered_after_its_device_part(case):
    tool, output, written = DEVICE_NAMES[case]
    pathlib.Path("a.txt").write_text("hello\n")
    write_pdf("a.pdf", ["hello"])
    source = "a.txt" if tool == "TextToPDF" else "a.pdf"
    result = run("PDFKorrin3.exe", tool, f"/i:{source}", f"/o:{output}")
    assert result.returncode == 0, result.stderr
    if tool == "TextToPDF":
        assert page_texts(pathlib.Path(written).rename("written.pdf")) == ["hello"]
    else:
        assert "hello" in pathlib.Path(written).read_text(errors="replace")


# With "/?" among them, the usage alone is printed (test_converter).
@pytest.mark.parametrize("arguments", [["letter.docx"], ["/help"], ["-?"], ["letter.docx", "x.doc"]])
def test_brenna2pdf_names_an_argument_that_it_does_not_take_and_opens_no_window(arguments):
    result = run("Brenna2PDF.exe", *arguments)
    assert result.returncode == 2
    shown = arguments[-1]
    assert result.stderr.startswith(f"'{arguments[0]}' is not understood.\n")
    assert f"'{shown}' is not understood.\nUsage: Brenna2PDF\nBrenna2PDF takes no arguments." in result.stderr


@pytest.mark.parametrize("words, shown", [(["/Password=Zs3cret"], "'/Password=****' is not understood.\n"),
                                         (["/Password", "Zs3cret"],
                                          "'/Password' is not understood.\n'****' is not understood.\n")])
def test_brenna2pdf_names_a_password_tried_as_an_argument_without_it(words, shown):
    result = run("Brenna2PDF.exe", *words)
    assert result.returncode == 2 and result.stderr.startswith(shown) and "Zs3" not in result.stderr, result.stderr


def run_batch(line):
    """As typed in a batch file, which hands the line to the program as it stands."""
    program = "Z:" + str(BIN / "PDFKorrin3.exe").replace("/", "\\")
    pathlib.Path("line.bat").write_text(f"@{program} {line}\r\n")
    return run("cmd", "/c", "line.bat")


# Each switch quoted in part, as batch files write them: Windows reads a quote anywhere in a word.
PARTLY_QUOTED = {
    "/i:": r'TextToPDF /i:"My Files"\a.txt /o:out.pdf',
    "/i: with the blank alone quoted": r'TextToPDF /i:My" "Files\a.txt /o:out.pdf',
    "/o:": r'TextToPDF /i:a.txt /o:"My Files"\out.pdf',
    "/s:": r'TextToPDF /i:a.txt /s:"My Files"\o.ini /o:out.pdf',
    "/il:": r'TextToPDF /il:"My Files"\list.txt /o:out.pdf',
}


@pytest.mark.parametrize("case", PARTLY_QUOTED)
def test_a_switch_quoted_in_part_is_read_as_windows_reads_it(case):
    folder = pathlib.Path("My Files")
    folder.mkdir()
    (folder / "a.txt").write_text("quoted\n")
    pathlib.Path("a.txt").write_text("plain\n")
    (folder / "list.txt").write_text(r"My Files\a.txt" + "\n")
    (folder / "o.ini").write_text("[Document.Info]\nTitle=From the folder\n")
    result = run_batch(PARTLY_QUOTED[case])
    assert result.returncode == 0, result.stderr
    written = folder / "out.pdf" if case == "/o:" else pathlib.Path("out.pdf")
    assert page_texts(written.rename("w.pdf")) == ["plain" if case in ("/o:", "/s:") else "quoted"]
    if case == "/s:":
        assert "Title:           From the folder" in subprocess.run(
            ["pdfinfo", "w.pdf"], capture_output=True, text=True).stdout


def test_a_quote_inside_an_output_name_is_refused_with_nothing_made():
    pathlib.Path("a.txt").write_text("plain\n")
    result = run_batch('TextToPDF /i:a.txt /o:a"b.pdf')
    assert result.returncode == 2
    assert """the quote in '/o:a"b.pdf' is not closed""" in result.stderr
    assert sorted(path.name for path in pathlib.Path().iterdir()) == ["a.txt", "line.bat"]


def fonts_of(file):
    """The base names of a file's fonts, without their subset tags."""
    listing = subprocess.run(["pdffonts", file], capture_output=True, text=True).stdout.splitlines()[2:]
    return {line.split()[0].split("+")[-1] for line in listing}


def has_host_font(language):
    return bool(subprocess.run(["fc-list", f":lang={language}"], capture_output=True, text=True).stdout.strip())


# Characters that the text's font lacks are set in an installed font that has them, as the system
# draws them; those that no font has are named, with their code points.
@pytest.mark.skipif(not has_host_font("zh"), reason="no font of Chinese characters is installed")
def test_text_to_pdf_sets_each_character_in_a_font_that_has_it_and_names_those_none_has():
    pathlib.Path("a.txt").write_text("Tokyo 日本 Kyoto\n日本語 の 文章 Привет\n", encoding="utf-8")
    errors = korrin("TextToPDF", "/i:a.txt", "/o:a.pdf")
    assert page_texts("a.pdf") == ["Tokyo 日本 Kyoto 日本語 の 文章 Привет"]
    assert len(fonts_of("a.pdf") - {"LiberationSans"}) == 1
    assert "Warning" not in errors
    if has_host_font("th"):
        return
    pathlib.Path("b.txt").write_text("Bangkok สวัสดี\n", encoding="utf-8")
    errors = korrin("TextToPDF", "/i:b.txt", "/o:b.pdf")
    assert page_texts("b.pdf")[0].startswith("Bangkok")
    assert "No installed font has these characters" in errors
    assert "ส (U+0E2A), ว (U+0E27), ั (U+0E31), ด (U+0E14), ี (U+0E35)." in errors


@pytest.fixture
def astral_font():
    """A font of two ideographs of the second plane and a space, installed for the test, so that
    one installed font has characters beyond the basic plane whatever the system holds."""
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    def box():
        pen = TTGlyphPen(None)
        pen.moveTo((100, 0)), pen.lineTo((100, 700)), pen.lineTo((900, 700)), pen.lineTo((900, 0))
        pen.closePath()
        return pen.glyph()

    names = [".notdef", "space", "u20000", "u2000B"]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({0x20: "space", 0x20000: "u20000", 0x2000B: "u2000B"})
    builder.setupGlyf({".notdef": box(), "space": TTGlyphPen(None).glyph(), "u20000": box(), "u2000B": box()})
    builder.setupHorizontalMetrics({name: (250 if name == "space" else 1000, 100) for name in names})
    builder.setupHorizontalHeader(ascent=880, descent=-120)
    builder.setupNameTable({"familyName": "Astral Test", "styleName": "Regular", "psName": "AstralTest"})
    builder.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120)
    builder.setupPost()
    installed = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c/windows/Fonts/astral_test.ttf"
    builder.save(str(installed))
    yield
    installed.unlink()


# A character beyond the basic plane is set in an installed font whose own map has it, measured and
# broken as one character, in the text and in the tag; one that no font has is named.
def test_characters_beyond_the_basic_plane_are_set_in_a_font_that_has_them(astral_font):
    pathlib.Path("a.txt").write_text("Plane \U00020000 two\n" + "\U0002000B" * 150 + "\n", encoding="utf-8")
    errors = korrin("TextToPDF", "/i:a.txt", "/o:a.pdf",
                    options="[Conversion.Text] / Tag.Enable=1 / Tag.Type=1 / Tag.Align=Left / Tag.Text=\U00020000 tag")
    assert "Warning" not in errors
    assert "AstralTest" in fonts_of("a.pdf")
    lines = subprocess.run(["pdftotext", "-raw", "a.pdf", "-"], capture_output=True, text=True).stdout.split("\n")
    assert "\U00020000 tag" in lines and "Plane \U00020000 two" in lines
    wrapped = [line for line in lines if line.startswith("\U0002000B")]
    assert len(wrapped) > 1 and "".join(wrapped) == "\U0002000B" * 150
    pathlib.Path("b.txt").write_text("Plane \U0002A700\n", encoding="utf-8")
    errors = korrin("TextToPDF", "/i:b.txt", "/o:b.pdf")
    assert "No installed font has these characters" in errors and "\U0002A700 (U+2A700)." in errors


# A misspelt face is named with the one that the text is set in instead, by the key that holds it.
MISSPELT_FONTS = {
    "the text": ("Document.Font.Name", "[Document.Font] / Name=Ariel"),
    "the tag": ("Conversion.Text.Tag.Font.Name",
                "[Conversion.Text.Tag] / Enable=1 / Type=1 / Text=<File Name> / Font.Name=Timse New Roman"),
    "the page numbers": ("Document.Pages.Numbering.Font.Name",
                         "[Document.Pages.Numbering] / Enable=1 / Mode=Private / Font.Name=Verdanna"),
}


@pytest.mark.parametrize("case", MISSPELT_FONTS)
def test_a_font_that_is_not_installed_is_named_with_the_one_used(case):
    key, options = MISSPELT_FONTS[case]
    pathlib.Path("a.txt").write_text("hello\n")
    errors = korrin("TextToPDF", "/i:a.txt", "/o:a.pdf", options=options)
    face = options.rsplit("=", 1)[1]
    line = next(line for line in errors.splitlines() if f"'{face}' is not installed" in line)
    assert f"{key}: Warning:" in line and "the text is set in 'Liberation Sans'." in line
    assert "hello" in page_texts("a.pdf")[0]


def test_an_installed_font_is_not_named():
    pathlib.Path("a.txt").write_text("hello\n")
    errors = korrin("TextToPDF", "/i:a.txt", "/o:a.pdf", options="[Document.Font] / Name=Arial")
    assert "not installed" not in errors


# Each text file whose bytes do not show their encoding is read as its writer meant, or named with
# its lines; a file that is no text is refused, naming why.
TEXT_FILES = {
    "UTF-16 LE of Chinese without a mark": ("中文 日本\r\n中文".encode("utf-16-le"), "中文 日本 中文", None),
    "UTF-16 BE of Cyrillic without a mark": ("Мир Мир".encode("utf-16-be"), "Мир Мир", None),
    "UTF-32 with its mark": ("\ufeffZürich 中".encode("utf-32-le"), "Zürich 中", None),
    "UTF-8 with a stray byte": ("Grüße aus Köln\n".encode() + b"caf\xe9 Stra\xc3\x9fe\n", "Grüße aus Köln caf\ufffd Straße",
                                "Read as UTF-8; lines: 2."),
    "a stray zero byte": ("Grüße\0 aus Köln\n".encode(), "Grüße aus Köln", "zero bytes or other control characters"),
    # Without a zero byte, UTF-16 is told by its pairs of bytes of one script, and code-page or
    # UTF-8 text that reads as such too is kept.
    "UTF-16 of Cyrillic without a blank": ("МирМир".encode("utf-16-le"), "МирМир", None),
    "UTF-16 BE of Chinese alone": ("东京是日本的首都".encode("utf-16-be"), "东京是日本的首都", None),
    # Where the other reading is characters that a text of the code page may hold, that reading
    # is kept and UTF-16 named: only a control or an undefined byte makes UTF-16 sure.
    "UTF-16 LE of Korean alone": ("한국어텍스트".encode("utf-16-le"), None, "though it may be UTF-16"),
    "signs of the code page and a line end": ("•™€\n".encode("cp1252"), "•™€", "though it may be UTF-16"),
    # UTF-8 that decodes whole is UTF-8, though its pairs of bytes are ideographs or Hangul too.
    "UTF-8 of Turkish": ("ğıı".encode(), "ğıı", None),
    "UTF-8 of Turkish capitals": ("İŞ".encode(), "İŞ", None),
    "UTF-8 of Turkish, two letters": ("şı".encode(), "şı", None),
    "UTF-8 of signs": ("×÷".encode(), "×÷", None),
    "UTF-8 of doubled signs": ("¡¡".encode(), "¡¡", None),
    "UTF-8 of a doubled sign": ("©©".encode(), "©©", None),
    "a text that speaks of the header": (b"Each file begins with %PDF-1.4 and ends with %%EOF.\n",
                                         "Each file begins with %PDF-1.4 and ends with %%EOF.", None),
    "German of the code page": ("Zürich".encode("cp1252"), "Zürich", None),
    # Short UTF-16 whose other reading is letters, digits and signs of the code page: that reading
    # is kept, and the other named, in its byte order, with how to choose it.
    "kana LE, two": ("カナ".encode("utf-16-le"), "«0Ê0", "though it may be UTF-16 little-endian without its "
                     "byte-order mark: if it is, save it with its mark"),
    "kana BE, two": ("カナ".encode("utf-16-be"), None, "though it may be UTF-16 big-endian"),
    "ideographs BE": ("日本".encode("utf-16-be"), None, "though it may be UTF-16 big-endian"),
    "Hangul, one": ("헅".encode("utf-16-le"), None, "though it may be UTF-16 little-endian"),
    "Chinese in UTF-8": ("东京是日本的首都".encode(), "东京是日本的首都", None),
    # Named once, with the lines whose other reading looks like noise.
    "possibly UTF-16": ("안녕".encode("utf-16-le"), "HÅU±",
                        "[Application] The bytes of the text do not decide its encoding. Read as code page 1252, "
                        "though it may be UTF-16 little-endian without its byte-order mark: if it is, save it with its "
                        "mark. Lines: 1."),
}


@pytest.mark.parametrize("case", TEXT_FILES)
def test_a_text_file_is_read_as_written_or_its_lines_are_named(case):
    content, text, warning = TEXT_FILES[case]
    pathlib.Path("a.txt").write_bytes(content)
    errors = korrin("TextToPDF", "/i:a.txt", "/o:a.pdf")
    if text is not None:
        assert page_texts("a.pdf") == [text]
    if warning is None:
        assert "Warning" not in errors
    else:
        assert f"a.txt: Warning: " in errors and warning in errors


@pytest.mark.parametrize("content, reason", [
    (b"%PDF-1.4\n1 0 obj <<>> endobj\n", "It is a PDF document."),
    # Readers take a header anywhere in the first kilobyte.
    (b"\xef\xbb\xbf%PDF-1.4\n1 0 obj <<>> endobj\n", "It is a PDF document."),
    (b"\r\n%PDF-1.4\n1 0 obj <<>> endobj\n", "It is a PDF document."),
    (b"From: a@example.com\r\n\r\n%PDF-1.7\n1 0 obj <<>> endobj\n%%EOF\n", "It is a PDF document."),
    (b"\0" * 5000, "It holds nothing but zero bytes and control characters.")],
    ids=["bare", "a UTF-8 mark", "a blank line", "a header line", "zero bytes"])
def test_a_file_that_is_no_text_is_refused_with_its_reason(content, reason):
    pathlib.Path("a.txt").write_bytes(content)
    pathlib.Path("b.txt").write_text("second\n")
    errors = korrin("TextToPDF", "/i:a.txt", "/i:b.txt", "/o:a.pdf", status=1)
    assert f"a.txt: Error: [Application] The file is no text file. {reason}" in errors
    assert page_texts("a.pdf") == ["second"]


# Each file written under another name than /o: gives is named on the standard output; one written
# under that name is not.
WRITTEN_NAMES = {
    "as given": ("TextToPDF", "out/a.pdf", [], ["a.pdf"]),
    "a folder alone": ("TextToPDF", "out/", ["Untitled.pdf"], ["Untitled.pdf"]),
    "a second time": ("TextToPDF", "out/", ["Untitled.pdf", "Untitled_01.pdf"], ["Untitled.pdf", "Untitled_01.pdf"]),
    "another extension": ("TextToPDF", "out/report.txt", ["report.txt.pdf"], ["report.txt.pdf"]),
    "text from a PDF": ("TextFromPDF", "out/a.txt", ["a.txt.rtf"], ["a.txt.rtf"]),
    "a device's name": ("TextToPDF", "out/nul.pdf", ["nul_01.pdf"], ["nul_01.pdf"]),
    # The system reserves the superscript digits one to three as it does the digits.
    "a device's name with a superscript": ("TextToPDF", "out/com¹.pdf", ["com¹_01.pdf"], ["com¹_01.pdf"]),
    "a device's name with a superscript, no extension": ("TextToPDF", "out/LPT²", ["LPT²_01.pdf"], ["LPT²_01.pdf"]),
    "a device's name with a superscript and a dot": ("TextToPDF", "out/COM³.x.pdf", ["COM³_01.x.pdf"],
                                                     ["COM³_01.x.pdf"]),
}


@pytest.mark.parametrize("case", WRITTEN_NAMES)
def test_each_file_written_under_another_name_is_told(case):
    tool, output, told, files = WRITTEN_NAMES[case]
    pathlib.Path("out").mkdir()
    pathlib.Path("a.txt").write_text("hello\n")
    write_pdf("a.pdf", ["hello"])
    source = "a.pdf" if tool == "TextFromPDF" else "a.txt"
    runs = 2 if case == "a second time" else 1
    for _ in range(runs):
        result = run("PDFKorrin3.exe", tool, f"/i:{source}", f"/o:{output.replace('/', chr(92))}")
        assert result.returncode == 0, result.stderr
    assert sorted(path.name for path in pathlib.Path("out").iterdir()) == files
    lines = [line for line in result.stdout.splitlines() if line.startswith("Written: ")]
    assert [line.rsplit("\\", 1)[1] for line in lines] == told[-1:] if told else lines == []
    if told:
        assert lines[0].startswith("Written: Z:\\") and "\\out\\" in lines[0]


def test_a_name_macro_that_does_not_exist_is_refused_with_those_that_do():
    pathlib.Path("a.txt").write_text("hello\n")
    result = run("PDFKorrin3.exe", "TextToPDF", "/i:a.txt", "/o:<Datum>.pdf")
    assert result.returncode == 2
    assert ("'<Datum>' in /o:<Datum>.pdf is not a name macro of TextToPDF, which takes <Tool Name>, <File Name>, "
            "<Date>, <Date2>, <Date3>, <Year>, <Month>, <Day>, <Time>, <Time2>, <Hour>, <Minute>, <Second>, "
            "<Auto Number>.") in result.stderr
    usage = run("PDFKorrin3.exe", "/?").stdout
    for macro in ["<Tool Name>", "<Date>", "<Year>", "<Time>", "<Second>", "<Auto Number>"]:
        assert macro in usage


def test_a_colour_takes_its_english_name():
    pathlib.Path("a.txt").write_text("hello\n")
    errors = korrin("TextToPDF", "/i:a.txt", "/o:a.pdf", options="[Document.Text] / Color=Red")
    assert "bad value" not in errors.lower()
    content = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", "a.pdf", "-"], capture_output=True).stdout
    assert b"1 0 0 rg" in content


# A file of another kind where a PDF, an options file or a list is wanted is named once, as what
# it is.
def test_a_file_of_another_kind_is_named_as_what_it_is():
    pathlib.Path("a.txt").write_text("hello\n")
    pathlib.Path("text.pdf").write_text("hello\n")
    subprocess.run(["convert", "rose:", "png:picture.pdf"], check=True)
    write_pdf("real.pdf", ["hello"])
    result = run("PDFKorrin3.exe", "OptimizePDF", "/i:text.pdf", "/i:picture.pdf", "/i:real.pdf", "/o:out.pdf")
    for name in ["text.pdf", "picture.pdf"]:
        assert f"{name}: Error: [PDF Trellan 35] The file is no PDF file: it does not begin with %PDF-" in result.stderr
    assert "xref" not in result.stderr
    # Readers open it with a line before its header, too.
    pathlib.Path("marked.pdf").write_bytes(b"\xef\xbb\xbf\r\n" + pathlib.Path("real.pdf").read_bytes())
    for switch, what in [("/s:", "an options file"), ("/il:", "a list of files")]:
        for name in ["real.pdf", "marked.pdf"]:
            # Each run writes a file of its own, so that none is told of the one before it.
            output = f"out-{switch[1:-1]}-{name}"
            result = run("PDFKorrin3.exe", "TextToPDF", "/i:a.txt", f"{switch}{name}", f"/o:{output}")
            assert result.returncode != 0
            assert result.stderr.splitlines()[0] == f"{name}: Error: [Application] The file is a PDF document, not {what}."
            assert len(result.stderr.splitlines()) <= 2, result.stderr


# Files joined into one list keep each one's mark, which is no part of a name.
def test_files_joined_into_one_list_lose_their_marks():
    pathlib.Path("a.txt").write_text("first\n")
    pathlib.Path("b.txt").write_text("second\n")
    pathlib.Path("list.txt").write_bytes("\ufeffa.txt\n".encode() + "\ufeffb.txt\n".encode())
    errors = korrin("TextToPDF", "/il:list.txt", "/o:a.pdf", options="[Conversion.Text] / Tag.Enable=0")
    assert errors == ""
    assert page_texts("a.pdf") == ["first second"]


# A list that names one file in Chinese alone, as UTF-16 without a mark writes it: no zero byte.
def test_a_list_in_utf16_of_chinese_alone_names_its_file():
    pathlib.Path("东京是日本的首都").write_text("Tokyo\n")
    pathlib.Path("list.txt").write_bytes("东京是日本的首都".encode("utf-16-le"))
    errors = korrin("TextToPDF", "/il:list.txt", "/o:a.pdf", options="[Conversion.Text] / Tag.Enable=0")
    assert errors == ""
    assert page_texts("a.pdf") == ["Tokyo"]
