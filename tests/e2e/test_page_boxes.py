"""Pages whose boxes do not start at 0 0, as scans and files cropped by other programs have them:
what is stamped or laid out on them must look as on the same page moved to 0 0."""

import pathlib
import subprocess

import pytest

from documents import korrin, pfx, shell, work_folder  # noqa: F401

MARK = "[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground / "
STAMPS = {
    "numbers": '[Document.Pages.Numbering] / Enable=1 / Mode=Private / Text="<PAGE>" / Position=Bottom'
               " / Align=Left / Text.Size=30",
    "text watermark": MARK + "Type=Text / Text=MARK / Text.Color=0",
    "picture watermark": MARK + "Type=Image / Image.FileName=picture.png",
    "page watermark": MARK + "Type=Page / Page.FileName=mark.pdf",
}
SHIFT = (100, 50)
CROP = (30, 20, 350, 260)


def page_pdf(name, rotate=0, crop=None, shift=(0, 0)):
    """A page of 400 x 300 with a grey block and a word, all moved by `shift`."""
    dx, dy = shift
    content = (b"q 1 0 0 1 %d %d cm 0.8 g 20 20 120 80 re f 0 g BT /F 20 Tf 60 200 Td (Hello) Tj ET Q"
               % (dx, dy))
    crop_entry = b"/CropBox[%d %d %d %d]" % (crop[0] + dx, crop[1] + dy, crop[2] + dx, crop[3] + dy) if crop else b""
    objects = [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
        b"<</Type/Page/Parent 2 0 R/MediaBox[%d %d %d %d]%s/Rotate %d/Contents 4 0 R"
        b"/Resources<</Font<</F 5 0 R>>>>>>" % (dx, dy, 400 + dx, 300 + dy, crop_entry, rotate),
        b"<</Length %d>>stream\n%s\nendstream" % (len(content), content),
        b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
    ]
    body = b"%PDF-1.4\n" + b"".join(b"%d 0 obj %s endobj\n" % (n, o) for n, o in enumerate(objects, 1))
    pathlib.Path("raw.tmp").write_bytes(body + b"trailer <</Root 1 0 R/Size 6>>\n")
    shell(f"qpdf --warning-exit-0 raw.tmp {name}")


def render(name):
    shell(f"qpdf --check {name} && pdftoppm -cropbox -r 36 -png -singlefile {name} {name}")
    return f"{name}.png"


def render_shown(name):
    """As MuPDF shows the page: poppler widens a crop box that reaches past the media box."""
    shell(f"qpdf --check {name} && mutool draw -q -r 36 -o {name}.png {name} 2>/dev/null")
    return f"{name}.png"


def pixels_apart(first, second):
    """Anti-aliasing aside."""
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "20%", first, second, "null:"],
                            capture_output=True, text=True)
    return float(result.stderr.split()[0])


def stamp_options(stamp, pfx):
    """The options that put the stamp on a page, with the picture and the page that watermarks draw."""
    shell("convert -size 40x20 xc:red picture.png")
    page_pdf("mark.pdf")
    return STAMPS.get(stamp) or (
        "[Document.Security.DigitalSign] / Enable=Yes / Mode=Private / Type=Personal"
        f' / Personal.FileName={pfx} / Personal.Password="pw" / ShowDate=No')


@pytest.mark.parametrize("rotate,crop", [(0, None), (0, CROP), (90, CROP), (180, None), (270, CROP)])
@pytest.mark.parametrize("stamp", [*STAMPS, "signature"])
def test_a_stamp_keeps_its_place_on_a_page_whose_box_is_moved(stamp, rotate, crop, pfx):
    options = stamp_options(stamp, pfx)
    page_pdf("at_zero.pdf", rotate, crop)
    page_pdf("moved.pdf", rotate, crop, SHIFT)
    for name in ("at_zero", "moved"):
        korrin("OptimizePDF", f"/i:{name}.pdf", f"/o:{name}_out.pdf", options=options)
    assert pixels_apart(render("at_zero.pdf"), render("at_zero_out.pdf")) > 20
    assert pixels_apart(render("at_zero_out.pdf"), render("moved_out.pdf")) == 0


@pytest.mark.parametrize("crop", [CROP, (-50, -50, 450, 350), (30, 20, 450, 260)])
@pytest.mark.parametrize("rotate", [0, 90])
@pytest.mark.parametrize("stamp", [*STAMPS, "signature"])
def test_a_stamp_is_placed_on_what_a_cropped_page_shows(stamp, rotate, crop, pfx):
    """As on a page whose media box is what the page shows: its crop box, cut by its media box
    where the crop box reaches beyond it."""
    options = stamp_options(stamp, pfx)
    page_pdf("cropped.pdf", rotate, crop)
    page_pdf("raw.pdf", rotate)
    shown = (max(crop[0], 0), max(crop[1], 0), min(crop[2], 400), min(crop[3], 300))
    pathlib.Path("raw.tmp").write_bytes(pathlib.Path("raw.tmp").read_bytes().replace(
        b"/MediaBox[0 0 400 300]", b"/MediaBox[%d %d %d %d]" % shown))
    shell("qpdf --warning-exit-0 raw.tmp shown.pdf")
    for name in ("cropped", "shown"):
        korrin("OptimizePDF", f"/i:{name}.pdf", f"/o:{name}_out.pdf", options=options)
    assert pixels_apart(render_shown("cropped_out.pdf"), render_shown("shown_out.pdf")) == 0


@pytest.mark.parametrize("stamp", ["", "numbers", "text watermark"])
@pytest.mark.parametrize("tool, source", [("ImagesToPDF", "picture.png"), ("TextToPDF", "words.txt")])
def test_new_pages_whose_box_is_moved_show_what_they_would_at_0_0(tool, source, stamp):
    shell("convert -size 40x20 xc:red picture.png")
    pathlib.Path("words.txt").write_text("Hello there\r\n")
    for name, (left, bottom) in (("at_zero", (0, 0)), ("moved", SHIFT)):
        box = f"{left},{bottom + 300},{left + 400},{bottom}"
        page = f"[Document.Page] / MediaBox={box} / CropBox={box} / Margins=20,20,20,20 / "
        korrin(tool, f"/i:{source}", f"/o:{name}.pdf", options=page + STAMPS.get(stamp, ""))
    assert pixels_apart(render("at_zero.pdf"), render("moved.pdf")) == 0
    assert float(shell("convert moved.pdf.png -format '%[fx:minima]' info:")) < 0.5  # not blank
