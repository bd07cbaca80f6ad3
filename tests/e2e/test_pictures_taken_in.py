"""Pictures put into PDF files lose no more than their settings ask for: JPEG data goes in as it is
where nothing changes the picture, and JPEG at quality 100 keeps colour at full resolution."""

import pathlib

import pytest
from PIL import Image, JpegImagePlugin

from documents import korrin, shell, work_folder  # noqa: F401
from held_runs import HeldChange, replace_keeping_times


def photo(name, size=(96, 64), **options):
    picture = Image.new("RGB", size)
    picture.putdata([((x * 7 + y * 3) % 256, (x * y) % 256, (200 - 2 * x) % 256)
                     for y in range(size[1]) for x in range(size[0])])
    picture.save(name, **options)
    return name


def cut(name):
    data = pathlib.Path(name).read_bytes()
    pathlib.Path(name).write_bytes(data[:len(data) * 2 // 3])
    return name


def jpeg_data(pdf):
    """The JPEG data of the first picture, as pdfimages takes it out; empty for other data."""
    shell(f"pdfimages -all -l 1 {pdf} raw")
    found = sorted(pathlib.Path().glob("raw-000.jpg"))
    return found[0].read_bytes() if found else b""


def oriented(orientation):
    exif = Image.Exif()
    exif[274] = orientation
    return exif.tobytes()


# The source, the settings, and whether its JPEG data goes in as it is.
AS_IT_IS = {
    "a baseline JPEG": (lambda: photo("a.jpg", quality=80), "", True),
    "a progressive JPEG": (lambda: photo("a.jpg", quality=80, progressive=True), "", True),
    "a gray JPEG": (lambda: Image.open(photo("c.png")).convert("L").save("a.jpg", quality=80) or "a.jpg", "", True),
    **{f"a JPEG of Exif Orientation {n}": (lambda n=n: photo("a.jpg", quality=80, exif=oriented(n)), "", True)
       for n in range(2, 9)},
    "a JPEG under JPEG compression": (lambda: photo("a.jpg", quality=80), "[Document.Compression] / Color.Type=JPEG",
                                      True),
    "a JPEG shrunk by its setting": (lambda: photo("a.jpg", size=(960, 640), quality=80),
                                     "[Document.Graphics] / Color.Scale=1 / Color.ScaleDPI=50", False),
    "a JPEG cut short": (lambda: cut(photo("a.jpg", quality=80)), "", False),
    "a JPEG under ZIP compression": (lambda: photo("a.jpg", quality=80), "[Document.Compression] / Color.Type=ZIP",
                                     False),
}


@pytest.mark.parametrize("case", AS_IT_IS)
def test_jpeg_data_goes_in_as_it_is_where_nothing_changes_the_picture(case):
    make, settings, kept = AS_IT_IS[case]
    name = make()
    korrin("ImagesToPDF", f"/i:{name}", "/o:a.pdf", options=settings)
    shell("qpdf --check a.pdf")
    assert (jpeg_data("a.pdf") == pathlib.Path(name).read_bytes()) == kept
    # The judges see the source's pixels, as Pillow reads them, wherever its data went in whole: the
    # camera's rows, which the page turns as the Exif orientation says.
    if kept:
        shell("pdfimages -png a.pdf got")
        got, wanted = Image.open("got-000.png").convert("RGB"), Image.open(name).convert("RGB")
        assert max(abs(a - b) for a, b in zip(got.tobytes(), wanted.tobytes())) <= 2


def fine_colour(name):
    """Colour that changes from pixel to pixel, in more shades than a palette holds."""
    picture = Image.new("RGB", (64, 64))
    picture.putdata([(200, 60 + x, 60 + y) if (x + y) % 2 else (60 + y, 120, 200 - x) for y in range(64) for x in range(64)])
    picture.save(name)
    return picture


def test_jpeg_at_quality_100_keeps_colour_at_full_resolution():
    wanted = fine_colour("a.png")
    korrin("ImagesToPDF", "/i:a.png", "/o:a.pdf", options="[Document.Compression] / Color.Type=JPEG / Color.JpegQuality=100")
    shell("pdfimages -all a.pdf got")
    assert JpegImagePlugin.get_sampling(Image.open("got-000.jpg")) == 0, "colour was subsampled"
    got = Image.open("got-000.jpg").convert("RGB")
    assert max(abs(a - b) for a, b in zip(got.tobytes(), wanted.tobytes())) <= 12



def same_size_photos():
    """a.jpg, and the data of another picture of the same size in pixels and bytes: the shorter
    file is made up by a comment, which takes four bytes besides its text."""
    other = Image.new("RGB", (96, 64), (20, 200, 90))
    photo("a.jpg", quality=80)
    other.save("b.jpg", quality=80)
    sizes = {name: pathlib.Path(name).stat().st_size for name in ("a.jpg", "b.jpg")}
    pad = {name: b"x" * (max(sizes.values()) - size + 4) for name, size in sizes.items()}
    photo("a.jpg", quality=80, comment=pad["a.jpg"])
    other.save("b.jpg", quality=80, comment=pad["b.jpg"])
    return pathlib.Path("b.jpg").read_bytes()


def test_a_jpeg_written_over_between_its_reads_is_named():
    """Written over at each moment of the run in turn: the JPEG data that goes in is the data that
    was decoded, or the file is named as changed where it differs."""
    named = 0
    for after in range(1, 8):
        other = same_size_photos()
        with HeldChange("a.jpg", after, lambda: replace_keeping_times("a.jpg", other), opens=True) as held:
            said = korrin("ImagesToPDF", "/i:a.jpg", f"/o:a{after}.pdf", status=None)
        if not held.made:
            break
        if "has changed since it was opened" in said.stderr and "a.jpg" in said.stderr:
            named += 1
            continue
        assert said.returncode == 0, said.stderr
        assert jpeg_data(f"a{after}.pdf") == other, after
    assert named > 0, "no change fell between the reads"
