"""Every text that a run reads (options, lists, text files) follows one rule: a byte-order mark
decides; else UTF-16 told by its zero bytes; else UTF-8 when the bytes are UTF-8; else the code
page. A byte that does not decode is named by its file and line."""

import codecs
import pathlib
import subprocess

import pytest

from desktop import BIN
from documents import shell, work_folder, write_pdf  # noqa: F401

# What code page 1252 spells in bytes above 0x7F, and what only UTF spells.
CODE_PAGE_TEXT = "€uro “q” – Œ café"
TEXT = CODE_PAGE_TEXT + " Привет 中文"

ENCODINGS = {
    "UTF-8 with mark": (codecs.BOM_UTF8, "utf-8", b"\xe9"),
    "UTF-8": (b"", "utf-8", None),  # a byte that is not UTF-8 makes the file code page text
    "UTF-16 LE with mark": (codecs.BOM_UTF16_LE, "utf-16-le", b"\x00\xd8"),
    "UTF-16 BE with mark": (codecs.BOM_UTF16_BE, "utf-16-be", b"\xd8\x00"),
    "UTF-16 LE": (b"", "utf-16-le", b"\x00\xd8"),
    "UTF-16 BE": (b"", "utf-16-be", b"\xd8\x00"),
    "code page": (b"", "cp1252", b"\x81"),
}
NAMES = {"UTF-8 with mark": "UTF-8", "code page": "code page 1252"}


def encode(name, *pieces):
    """Strings are encoded, bytes (a bad byte) are put in as they are."""
    mark, encoding, _ = ENCODINGS[name]
    return mark + b"".join(p if isinstance(p, bytes) else p.encode(encoding) for p in pieces)


def text_for(name):
    return CODE_PAGE_TEXT if name == "code page" else TEXT


def encoding_name(name):
    return NAMES.get(name, "UTF-16")


def run(tool, *arguments, status=0):
    result = subprocess.run(["wine", BIN / "PDFKorrin3.exe", tool, *arguments, "/o:m.pdf"],
                            capture_output=True, text=True, errors="replace", timeout=300)
    assert result.returncode == status, result.stderr
    return result.stderr


def run_with_options(content, status=0):
    pathlib.Path("o.ini").write_bytes(content)
    pathlib.Path("a.txt").write_text("Some words.\n")
    return run("TextToPDF", "/i:a.txt", "/s:o.ini", status=status)


def info_title():
    return shell("pdfinfo m.pdf").split("Title:", 1)[1].split("\n", 1)[0].strip()


@pytest.mark.parametrize("name", ENCODINGS)
def test_an_options_file_is_read_in_its_encoding(name):
    text = text_for(name)
    nl = "\r\n"
    assert run_with_options(encode(name, f'[Document.Info]{nl}Present=Yes{nl}Title="{text} ""x"""{nl}')) == ""
    assert info_title() == f'{text} "x"'


@pytest.mark.parametrize("name", ENCODINGS)
def test_a_password_of_an_options_file_locks_with_what_was_typed(name):
    assert run_with_options(encode(name, "[Document.Security]\nEnable=Yes\nUserPassword=", CODE_PAGE_TEXT,
                                   "\nOwnerPassword=own\n")) == ""
    shell("qpdf --requires-password m.pdf")
    subprocess.run(["qpdf", "--check", f"--password={CODE_PAGE_TEXT}", "m.pdf"], capture_output=True, check=True)


BAD = [name for name in ENCODINGS if ENCODINGS[name][2]]


@pytest.mark.parametrize("name", BAD)
def test_a_byte_that_does_not_decode_is_kept_with_a_warning_outside_a_password(name):
    errors = run_with_options(encode(name, "[Document.Info]\nPresent=Yes\nTitle=ab", ENCODINGS[name][2], "cd\n"))
    assert errors == (f"o.ini: Warning: line 3: 'Title' key of 'Document.Info' section holds bytes that cannot "
                      f"be read as {encoding_name(name)}; each is kept as U+FFFD.\n")
    assert info_title() == "ab\ufffdcd"


@pytest.mark.parametrize("name", BAD)
def test_a_password_with_a_byte_that_does_not_decode_writes_nothing(name):
    errors = run_with_options(encode(name, "[Document.Security]\nEnable=Yes\n\nUserPassword=ab",
                                     ENCODINGS[name][2], "\n"), status=1)
    assert (f"o.ini: line 4: 'UserPassword' key of 'Document.Security' section holds bytes that cannot be read "
            f"as {encoding_name(name)}") in errors
    assert "o.ini: nothing was written" in errors
    assert not pathlib.Path("m.pdf").exists()


@pytest.mark.parametrize("name", ENCODINGS)
def test_a_list_file_is_read_in_its_encoding(name):
    write_pdf("a.pdf", ["word"])
    pathlib.Path("a.pdf").rename(f"{text_for(name)}.pdf")
    pathlib.Path("list.txt").write_bytes(encode(name, f'"{text_for(name)}.pdf"\r\n'))
    assert run("OptimizePDF", "/il:list.txt") == ""
    shell("qpdf --check m.pdf")


@pytest.mark.parametrize("name", BAD)
def test_a_list_line_that_does_not_decode_is_named(name):
    write_pdf("a.pdf", ["word"])
    pathlib.Path("list.txt").write_bytes(encode(name, "a.pdf\nb", ENCODINGS[name][2], ".pdf\n"))
    errors = run("OptimizePDF", "/il:list.txt", status=1)
    assert (f"list.txt: Warning: line 2 holds bytes that cannot be read as {encoding_name(name)}; each is kept "
            "as U+FFFD.") in errors


# A line with a zero byte names no file: it is named and left out, its control never shown.
def test_a_list_line_with_a_zero_byte_is_named_and_left_out():
    write_pdf("a.pdf", ["word"])
    pathlib.Path("list.txt").write_bytes(b"a.pdf\nb\x00c.pdf\n")
    errors = run("OptimizePDF", "/il:list.txt")
    assert errors == ("list.txt: Warning: line 2 holds zero bytes or other control characters, which no file name "
                      "holds, and is left out: the list may be UTF-16 without its byte-order mark.\n"), errors


# A list whose bytes read as well as UTF-16 without its mark names the reading taken, once.
def test_a_list_read_by_a_guess_names_its_reading():
    write_pdf("a.pdf", ["word"])
    pathlib.Path("list.txt").write_bytes("カナ".encode("utf-16-le"))
    errors = run("OptimizePDF", "/il:list.txt", status=1)
    assert errors.count("list.txt: Warning: Read as code page 1252, though it may be UTF-16 little-endian without "
                        "its byte-order mark: if it is, save it with its mark.") == 1, errors


def set_text(content):
    """With a font that has Chinese letters and U+FFFD."""
    pathlib.Path("a.txt").write_bytes(content)
    pathlib.Path("o.ini").write_text("[Document.Font]\nName=WenQuanYi Micro Hei\n")
    return run("TextToPDF", "/i:a.txt", "/s:o.ini")


@pytest.mark.parametrize("name", ENCODINGS)
def test_a_text_file_is_set_in_its_encoding(name):
    assert set_text(encode(name, f"{text_for(name)}\r\nline two\r\n")) == ""
    assert shell("pdftotext m.pdf -").split() == f"{text_for(name)} line two".split()


@pytest.mark.parametrize("name", BAD)
def test_a_text_file_with_a_byte_that_does_not_decode_is_named(name):
    errors = set_text(encode(name, "one\ntwo ", ENCODINGS[name][2], "x\nthree\n"))
    assert "The text holds bytes that cannot be read in its encoding" in errors
    assert f"Read as {encoding_name(name)}; lines: 2." in errors
    assert shell("pdftotext m.pdf -").split() == ["one", "two", "\ufffdx", "three"]
