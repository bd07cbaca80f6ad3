"""What is handed to users: the archive, and the list of options."""

import os
import pathlib
import re
import subprocess
import zipfile

from desktop import BIN

SCRIPTS = pathlib.Path(__file__).parents[2] / "scripts"
WINDOWS_DLLS = set(
    """advapi32 bcrypt comctl32 comdlg32 crypt32 cryptui gdi32 kernel32 msimg32 msvcrt ncrypt normaliz ole32
    oleaut32 secur32 shell32 shlwapi user32 version wininet winmm winspool ws2_32""".split()
)


def test_the_archive_needs_nothing_but_windows(tmp_path):
    archive = tmp_path / "a.zip"
    subprocess.run([SCRIPTS / "package", archive], check=True, env={**os.environ, "KORRIN_BIN": str(BIN)})
    zipfile.ZipFile(archive).extractall(tmp_path)
    folder = tmp_path / "PDF-Korrin"
    assert "GNU GENERAL PUBLIC LICENSE" in (folder / "licences/jbig-kit.txt").read_text()
    assert "copy of the source" in (folder / "licences/SOURCE.txt").read_text()
    for program in ("PDFKorrin3.exe", "Brenna2PDF.exe"):
        dump = subprocess.check_output(["x86_64-w64-mingw32-objdump", "-pt", folder / program], text=True)
        assert "no symbols" in dump
        imports = {name.lower() for name in re.findall(r"DLL Name: (.+)\.\w+", dump)}
        assert imports and not imports - WINDOWS_DLLS

    (tmp_path / "a.txt").write_text("Unpacked")
    subprocess.run(["wine", folder / "PDFKorrin3.exe", "TextToPDF", "/i:a.txt", "/o:a.pdf"], cwd=tmp_path, check=True)
    assert "Unpacked" in subprocess.check_output(["pdftotext", tmp_path / "a.pdf", "-"], text=True)


def test_the_options_document_follows_the_schema():
    subprocess.run([SCRIPTS / "generate-options-doc", "--check"], check=True)
