"""What the README, OPTIONS.md and the usage text say of a command-line run is what it does."""

import pathlib
import re
import subprocess

import pytest

from desktop import BIN
from documents import korrin, page_texts, shell, word_box, work_folder, write_pdf  # noqa: F401

OPTIONS = (pathlib.Path(__file__).parents[2] / "docs/OPTIONS.md").read_text()
PICTURE = ("<</Subtype/Image/Width 1/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"
           "/Filter/ASCIIHexDecode/Length 3>>stream\n80>\nendstream")
DRAWN = "/Resources<</Font<</F 3 0 R>>/XObject<</I 10 0 R>>>>"
REGISTRY = r"HKCU\Software\Morvane Software\PDFVarnel3\Settings\Application\Localization"
POINTS_OF = {"`Points`": 1, "`Millimeters`": 72 / 25.4, "`Inches`": 72}


def usage(*arguments):
    return subprocess.run(["wine", BIN / "PDFKorrin3.exe", *arguments], capture_output=True, text=True,
                          errors="replace", timeout=120)


def test_usage_goes_to_the_standard_output_and_names_the_options_document_where_it_is():
    result = usage("/?")
    assert result.returncode == 0 and result.stderr == ""
    assert "Usage: PDFKorrin3 TOOL" in result.stdout
    [named] = re.findall(r"/s:OPTIONS   the options file; (\S+) lists its keys", result.stdout)
    assert named.startswith("Z:") and pathlib.Path(named[2:].replace("\\", "/")).read_text() == OPTIONS
    assert "taken from the current folder" in result.stdout


def test_the_unit_that_the_options_table_gives_by_default_is_the_one_a_file_is_read_in():
    [default] = re.findall(r"^\| `Units` \|.*\| (`\w+`) \|$", OPTIONS, re.M)
    pathlib.Path("t.txt").write_text("Hello\n")
    for margin in (72, 144):
        korrin("TextToPDF", "/i:t.txt", f"/o:t{margin}.pdf", options=f"[Document.Page] / Margins.Left={margin}")
    moved = word_box("t144.pdf", "Hello")[0] - word_box("t72.pdf", "Hello")[0]
    assert moved == pytest.approx(72 * POINTS_OF[default], abs=1)


# Mode, the files that /o:x.png writes, and their format as ImageMagick reads it.
PICTURE_FILES = {
    "OneToOne": (["x_01.png.bmp", "x_02.png.bmp"], "BMP"),
    "OnePageToOne": (["x_01.png.tif", "x_02.png.tif"], "TIFF"),
    "OneDocumentToOne": (["x_01.png.tif"], "TIFF"),
    "AllToOne": (["x_01.png.tif"], "TIFF"),
    "Custom": (["x_01.png.tif", "x_02.png.tif"], "TIFF"),
}
REGROUPED_BY_HAND = ("ImagesFromPDF: Warning: [Application] With Mode=Custom each picture is written as a file of its "
                     "own: pictures are grouped by hand only in the wizard.\n")


@pytest.mark.parametrize("mode", PICTURE_FILES)
def test_picture_files_are_of_the_format_that_the_options_document_gives(mode):
    files, format = PICTURE_FILES[mode]
    write_pdf("two.pdf", ["a) Tj ET q 50 0 0 50 0 0 cm /I Do Q BT (", "b) Tj ET q 9 0 0 9 0 0 cm /I Do Q BT ("],
              objects=[PICTURE], page=DRAWN)
    errors = korrin("ImagesFromPDF", "/i:two.pdf", "/o:x_<Auto Number>.png", options=f"[Extraction.Images] / Mode={mode}")
    assert errors == (REGROUPED_BY_HAND if mode == "Custom" else "")
    assert sorted(path.name for path in pathlib.Path().glob("x_*")) == files
    assert all(shell(f"identify -format '%m ' {name}").startswith(format) for name in files)
    [said] = re.findall(r"^- `ImagesFromPDF` writes (.*?)\n(?=- )", OPTIONS, re.M | re.S)
    [clause] = [part for part in re.split(r",| and ", " ".join(said.split())) if f"{mode}`" in part]
    assert clause.strip().startswith(("a ", "one ")) and f" {format} file " in clause


def test_a_list_file_names_its_inputs_from_the_current_folder_as_the_readme_says():
    write_pdf("c.pdf", ["here"])
    pathlib.Path("lists").mkdir()
    write_pdf("lists/c.pdf", ["beside the list"])
    pathlib.Path("lists/names.txt").write_text("c.pdf\n")
    assert korrin("RuzadOdADE", r"/il:lists\names.txt", "/o:m.pdf") == ""
    assert page_texts("m.pdf") == ["here"]
    readme = (pathlib.Path(__file__).parents[2] / "README.md").read_text()
    assert "taken from the current folder" in " ".join(readme.split())


def query(value):
    result = subprocess.run(["wine", "reg", "query", REGISTRY, "/v", value], capture_output=True, text=True)
    return result.stdout.split("REG_SZ")[-1].strip() if result.returncode == 0 else None


# What the wizard keeps for the languages folder before the run, and after it.
@pytest.mark.parametrize("stored", [r"C:\gone\languages", None], ids=["a folder that is gone", "none"])
def test_a_run_changes_none_of_the_wizards_settings(stored):
    subprocess.run(["wine", "reg", "delete", REGISTRY, "/f"], capture_output=True)
    if stored:
        shell(f"wine reg add '{REGISTRY}' /v LanguagesPath /t REG_SZ /d '{stored}' /f")
    write_pdf("a.pdf", ["a1"])
    try:
        assert korrin("RuzadOdADE", "/i:a.pdf", "/o:m.pdf") == ""
        assert page_texts("m.pdf") == ["a1"]
        assert query("LanguagesPath") == stored
    finally:
        subprocess.run(["wine", "reg", "delete", REGISTRY, "/f"], capture_output=True)
