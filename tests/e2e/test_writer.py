"""What the writer needs Windows for: metafiles, installed fonts and certificates."""

import pathlib
import re
import subprocess

import pytest

from documents import pfx, short_crt_parts, shell, word_box, work_folder  # noqa: F401

DRIVER = pathlib.Path(__file__).resolve().parents[2] / "build/windows/bin/draw_driver.exe"


def drive(*arguments):
    result = subprocess.run(["wine", DRIVER, *arguments], capture_output=True, text=True, timeout=120)
    assert result.returncode == 0 and result.stdout, result
    return int(result.stdout, 16)


def write_page(name, page_entries, catalog_entries=""):
    pathlib.Path("raw.pdf").write_text(f"""%PDF-1.4
1 0 obj <</Type/Catalog/Pages 2 0 R {catalog_entries}>> endobj
2 0 obj <</Type/Pages/Count 1/Kids[3 0 R]>> endobj
3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/CropBox[30 20 480 370]{page_entries}>> endobj
trailer <</Root 1 0 R/Size 4>>
""")
    shell(f"qpdf --warning-exit-0 raw.pdf {name}")


def test_a_metafile_stays_a_drawing_and_looks_as_gdi_draws_it():
    assert drive("record", "a.emf") == 0
    assert drive("picture", "a.emf", "a.pdf") == 0
    shell("qpdf --check a.pdf && pdftoppm -r 72 -png -singlefile a.pdf a")
    for word in ("Plain Жук", "Underlined", "Climbing", "Turned", "Upwards"):
        assert word.replace(" ", "") in re.sub(r"\s", "", shell("pdftotext -raw a.pdf -"))
    assert re.findall(r"(image|mask) +\d+ +(\d+)", shell("pdfimages -list a.pdf")) == [
        ("image", "32"), ("image", "8"), ("image", "32"), ("mask", "32"), ("image", "16")]
    worst = shell("convert a.png reference.bmp -blur 0x6 -compose difference -composite"
                  " -format %[fx:maxima] info:")
    assert float(worst) < 0.3


@pytest.mark.parametrize("version", ["14", "16"])
@pytest.mark.parametrize("existing", [False, True])
@pytest.mark.parametrize("user", ["", "secret"])
def test_signatures_cover_the_whole_file(pfx, version, existing, user):
    write_page("in.pdf", "", "/AcroForm<</Fields[]/NeedAppearances false>>")
    assert drive("sign", version, pfx, "pw", user, "a.pdf", *["in.pdf"] * existing) == 0
    shell(f"qpdf --check --password={user} a.pdf")
    structure = shell(f"qpdf --json --password={user} a.pdf")
    assert '"u:Köln"' in structure
    assert ("NeedAppearances" in structure) == existing

    data = pathlib.Path("a.pdf").read_bytes()
    _, length, resume, rest = map(int, re.search(rb"/ByteRange \[([\d ]+)\]", data)[1].split())
    assert resume + rest == len(data)
    pathlib.Path("signed").write_bytes(data[:length] + data[resume:])
    pathlib.Path("value").write_bytes(bytes.fromhex(data[length + 1 : resume - 1].decode()))
    shell("openssl cms -verify -noverify -binary -inform DER -in value -content signed -out copy")
    if not user:
        report = shell("pdfsig -nocert a.pdf")
        assert all(x in report for x in ("Ann Signer", "Total document signed", "Signature is Valid"))
        pathlib.Path("a.pdf").write_bytes(data.replace(b"Agreed", b"Argued"))
        assert "Signature is Invalid" in shell("pdfsig -nocert a.pdf || true")


@pytest.mark.parametrize("part", ["exponent2", "coefficient"])
def test_a_key_with_a_short_part_signs_validly_or_not_at_all(part):
    key = pathlib.Path(__file__).with_name(f"short_{part}.key")
    assert short_crt_parts(key) == [part]
    shell(f"openssl req -x509 -new -key {key} -subj /CN=Short -out id.pem &&"
          f" openssl pkcs12 -export -inkey {key} -in id.pem -passout pass:pw -out id.pfx")
    if drive("sign", "14", "id.pfx", "pw", "", "a.pdf") == 0:
        assert "Signature is Valid" in shell("pdfsig -nocert a.pdf")
    else:
        assert not pathlib.Path("a.pdf").exists()


def test_a_wrong_password_signs_nothing(pfx):
    assert drive("sign", "14", pfx, "wrong", "", "a.pdf") >= 0x80000000
    assert not pathlib.Path("a.pdf").exists()


@pytest.mark.parametrize("rotation", [90, 180, -90])
def test_overlays_follow_the_rotation_of_the_page(pfx, rotation):
    write_page("in.pdf", f"/Rotate {rotation}")
    shell("convert -size 40x10 xc:red xc:blue -append mark.bmp")
    assert drive("mark", "mark.bmp", "marked.pdf", "in.pdf") == 0
    assert drive("sign", "14", pfx, "pw", "", "a.pdf", "marked.pdf") == 0
    width, height = (450, 350) if rotation == 180 else (350, 450)

    _, top, right, _ = word_box("a.pdf", "copy")
    assert (top, right) == pytest.approx((0, width), abs=1)
    left, top, _, _ = word_box("a.pdf", "Digitally")
    assert (left, top) == pytest.approx((140, height - 90), abs=8)
    shell("pdftoppm -cropbox -r 72 -png -singlefile a.pdf a")
    assert shell(f"convert a.png -format %[hex:p{{5,{height // 2 - 20}}}] info:") == "FF0000"
