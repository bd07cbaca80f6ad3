"""Pictures put into PDF files lose no more than their settings ask for: JPEG data goes in as it is
where nothing changes the picture, and JPEG at quality 100 keeps colour at full resolution."""

import pathlib
import struct
import zlib

import pytest
from PIL import Image, JpegImagePlugin

from documents import korrin, shell, work_folder  # noqa: F401
from held_runs import HeldChange, HeldRead, replace_keeping_times, write_in_place
from test_pictures_as_meant import changes_near, drawn, far_pixels, picture_on_page
from test_unusual_files import raw_pdf, stream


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


def test_a_cmyk_jpeg_goes_in_as_its_inks():
    # Pillow writes the inks inverted, with the Adobe marker, as most programs that write them do.
    name = photo("a.jpg", quality=80)
    Image.open(name).convert("CMYK").save("a.jpg", quality=80)
    korrin("ImagesToPDF", "/i:a.jpg", "/o:a.pdf")
    shell("qpdf --check a.pdf")
    assert jpeg_data("a.pdf") == pathlib.Path("a.jpg").read_bytes()
    assert shell("pdfimages -list a.pdf").splitlines()[2].split()[5] == "cmyk"
    # Each judge draws the page as it draws the inks that Pillow reads, stored as they stand.
    inks = Image.open("a.jpg")
    raw_pdf("inks.pdf", [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
                         b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 96 64]/Contents 4 0 R/Resources<</XObject<</I 5 0 R>>>>>>",
                         stream(b"", b"q 96 0 0 64 0 0 cm /I Do Q"),
                         stream(b"/Subtype/Image/Width 96/Height 64/BitsPerComponent 8/ColorSpace/DeviceCMYK",
                                inks.tobytes())])
    for renderer in ("pdftoppm", "mutool"):
        wanted = drawn(renderer, "inks.pdf")
        shown = picture_on_page(drawn(renderer, "a.pdf", dpi=288)).resize(wanted.size, Image.Resampling.BOX)
        assert not far_pixels(shown, wanted, 12, changes_near(wanted, 1)), renderer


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


# --- Pictures read from their file a row at a time --------------------------------------------

def noise(size, seed=5):
    """Colour of more shades than a palette holds, that changes from pixel to pixel."""
    width, height = size
    return Image.frombytes("RGB", size, bytes((x * (37 + c) + y * (11 + 5 * c) + (x * y * seed) % 97) % 256
                                              for y in range(height) for x in range(width) for c in range(3)))


def saved(picture, name, **options):
    picture.save(name, **options)
    return name


def stripped(picture, compression, *options):
    """A TIFF in strips of a few rows each, as ImageMagick writes it."""
    picture.save("strips.png")
    shell(f"convert strips.png -compress {compression} -define tiff:rows-per-strip=16 {' '.join(options)} a.tif")
    assert "Rows/Strip: 480" not in shell("tiffinfo a.tif")
    return "a.tif"


def png16(name, size=(300, 200)):
    """Colour of 16 bits a channel, written by hand: Pillow writes no such PNG."""
    width, height = size
    rows = b"".join(b"\0" + b"".join(struct.pack(">HHH", x * 211 % 65536, y * 307 % 65536, (x + y) * 113 % 65536)
                                      for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 16, 2, 0, 0, 0)
    pathlib.Path(name).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
                                   + chunk(b"IEND", b""))
    return name


def with_alpha(name):
    picture = noise((640, 480)).convert("RGBA")
    picture.putalpha(Image.linear_gradient("L").resize(picture.size))
    return saved(picture, name)


def palette_of(colours, name, **options):
    picture = noise((640, 480)).convert("P", palette=Image.Palette.ADAPTIVE, colors=colours)
    return saved(picture, name, **options)


def smooth(size):
    """Colour that changes slowly, as a photo's does, which JPEG keeps close."""
    across = Image.linear_gradient("L").rotate(90).resize(size)
    return Image.merge("RGB", (Image.linear_gradient("L").resize(size), across, Image.radial_gradient("L").resize(size)))


def top_down(picture, name):
    """A BMP whose rows are stored from the top, which its negative height says: Pillow writes
    them from the bottom."""
    saved(picture, name)
    data = bytearray(pathlib.Path(name).read_bytes())
    start, width, height, bits = *struct.unpack_from("<Iii", data, 10)[0:1], *struct.unpack_from("<ii", data, 18), \
        struct.unpack_from("<H", data, 28)[0]
    stride = (width * bits + 31) // 32 * 4
    rows = [data[start + y * stride:start + (y + 1) * stride] for y in range(height)]
    struct.pack_into("<i", data, 22, -height)
    data[start:start + height * stride] = b"".join(reversed(rows))
    pathlib.Path(name).write_bytes(data)
    return name


def converted(picture, name, *options):
    picture.save("source.png")
    shell(f"convert source.png {' '.join(options)} {name}")
    return name


LOSSLESS = "[Document.Compression] / Color.Type=ZIP / Indexed.Type=ZIP"

# The source, the settings, and how far a sample may be from Pillow's reading of it over white.
# Wholly clear pixels take a colour of their own, which a colour key or a mask hides.
BY_ROWS = {
    "a large colour PNG, Flate": (lambda: saved(noise((1200, 900)), "a.png"), LOSSLESS, 0),
    "a large colour PNG, JPEG by default": (lambda: saved(smooth((1200, 900)), "a.png"), "", 12),
    "a PNG of 16 bits a channel": (lambda: png16("a.png"), LOSSLESS, 1),
    "a palette PNG of 200 colours": (lambda: palette_of(200, "a.png"), "", 0),
    "a palette PNG of 12 colours": (lambda: palette_of(12, "a.png"), "", 0),
    "a palette PNG with a clear entry": (lambda: palette_of(50, "a.png", transparency=3), "", 0),
    "a gray PNG": (lambda: saved(noise((640, 480)).convert("L"), "a.png"), LOSSLESS, 0),
    "a two-level PNG": (lambda: saved(noise((640, 480)).convert("1"), "a.png"), "", 0),
    "an uncompressed TIFF of one strip": (lambda: saved(noise((640, 480)), "a.tif"), LOSSLESS, 0),
    "an uncompressed TIFF of many strips": (lambda: stripped(noise((640, 480)), "none"), LOSSLESS, 0),
    "an LZW TIFF of many strips": (lambda: stripped(noise((640, 480)), "lzw"), LOSSLESS, 0),
    "a TIFF of many strips a plane": (lambda: stripped(noise((640, 480)), "none", "-interlace plane"), LOSSLESS, 0),
    "a palette TIFF": (lambda: palette_of(100, "a.tif"), "", 0),
    "a GIF": (lambda: palette_of(256, "a.gif"), "", 0),
    "a GIF with a clear index": (lambda: palette_of(200, "a.gif", transparency=5), "", 0),
    "an interlaced GIF": (lambda: palette_of(200, "a.gif", interlace=True), "", 0),
    "a BMP stored from the bottom": (lambda: saved(noise((641, 480)), "a.bmp"), LOSSLESS, 0),
    "a BMP stored from the top": (lambda: top_down(noise((641, 480)), "a.bmp"), LOSSLESS, 0),
    "a BMP of 16 bits a pixel": (lambda: converted(noise((641, 480)), "a.bmp", "-define bmp:subtype=RGB565"), LOSSLESS, 4),
    "a BMP of 32 bits a pixel": (lambda: converted(noise((641, 480)), "a.bmp", "-define bmp:subtype=RGBA8888",
                                                   "-alpha off"), LOSSLESS, 0),
    "a palette BMP of 200 colours": (lambda: palette_of(200, "a.bmp"), "", 0),
    "a palette BMP of 12 colours from the top": (lambda: top_down(noise((641, 480)).convert(
        "P", palette=Image.Palette.ADAPTIVE, colors=12), "a.bmp"), "", 0),
    "a gray BMP": (lambda: saved(noise((641, 480)).convert("L"), "a.bmp"), LOSSLESS, 0),
    "a two-level BMP from the top": (lambda: top_down(noise((641, 480)).convert("1"), "a.bmp"), "", 0),
    # Alpha is blended onto white in whole levels, which Pillow rounds otherwise.
    "a large PNG with alpha": (lambda: with_alpha("a.png"), LOSSLESS, 12),
}


@pytest.mark.parametrize("case", BY_ROWS)
def test_a_picture_read_a_row_at_a_time_has_the_pixels_of_its_file(case):
    make, settings, tolerance = BY_ROWS[case]
    name = make()
    korrin("ImagesToPDF", f"/i:{name}", "/o:a.pdf", options=settings)
    shell("qpdf --check a.pdf")
    shell("pdfimages -png a.pdf got")
    got = Image.open("got-000.png").convert("RGB")
    source = Image.open(name).convert("RGBA")
    assert got.size == source.size
    wanted = Image.alpha_composite(Image.new("RGBA", source.size, (255, 255, 255, 255)), source).convert("RGB")
    seen = [alpha != 0 for alpha in source.getchannel("A").getdata()]
    off = [index for index, (a, b, shown) in enumerate(zip(got.getdata(), wanted.getdata(), seen))
           if shown and max(abs(p - q) for p, q in zip(a, b)) > tolerance]
    assert not off, f"{len(off)} pixels off, such as {[(got.getdata()[i], wanted.getdata()[i]) for i in off[:3]]}"


def test_a_large_png_shrunk_by_its_setting_is_stored_at_the_size_that_the_setting_asks_for():
    saved(noise((1200, 900)), "a.png")
    shrunk = "[Document.Graphics] / Color.Scale=1 / Color.ScaleDPI=36"
    korrin("ImagesToPDF", "/i:a.png", "/o:a.pdf", options=LOSSLESS + " / " + shrunk)
    shell("pdfimages -png a.pdf got")
    width, height = Image.open("got-000.png").size
    assert width < 600 and abs(width / height - 4 / 3) < 0.01, (width, height)


@pytest.mark.parametrize("kind", ["png", "tif", "gif", "bmp"])
def test_a_picture_cut_short_is_written_as_far_as_it_can_be_read(kind):
    picture = noise((640, 480))
    if kind == "gif":
        picture = picture.convert("P", palette=Image.Palette.ADAPTIVE, colors=200)
    if kind == "bmp":
        top_down(picture, "a.bmp")  # whose top rows come first, as in the other files
    else:
        picture.save(f"a.{kind}", **({"tiffinfo": {278: 20}} if kind == "tif" else {}))
    cut(f"a.{kind}")
    errors = korrin("ImagesToPDF", f"/i:a.{kind}", "/o:a.pdf", options=LOSSLESS)
    assert f"a.{kind}: Warning: [FormatBase] File corrupted" in errors, errors
    shell("pdfimages -png a.pdf got")
    got = Image.open("got-000.png").convert("RGB")
    assert got.crop((0, 0, 640, 100)).tobytes() == picture.convert("RGB").crop((0, 0, 640, 100)).tobytes()
    # An LZW code that the cut leaves whole may still stand for pixels of the last rows.
    assert kind == "gif" or got.getpixel((10, 470)) == (255, 255, 255)


# A picture of each format, at two versions that differ in their pixels.
WRITTEN_OVER = {
    "an uncompressed TIFF in strips": ("a.tif", lambda name, seed: saved(noise((640, 480), seed), name, tiffinfo={278: 20})),
    "a colour PNG": ("a.png", lambda name, seed: saved(noise((640, 480), seed), name)),
    "a palette PNG": ("a.png", lambda name, seed: saved(noise((640, 480), seed).convert(
        "P", palette=Image.Palette.ADAPTIVE, colors=12), name)),
    "a GIF": ("a.gif", lambda name, seed: saved(noise((640, 480), seed).convert(
        "P", palette=Image.Palette.ADAPTIVE, colors=200), name)),
    "a BMP": ("a.bmp", lambda name, seed: saved(noise((640, 480), seed), name)),
    "a JPEG put in as it is": ("a.jpg", lambda name, seed: saved(noise((640, 480), seed), name, quality=90)),
}
WRITTEN_OVER["a TIFF given twice"] = WRITTEN_OVER["an uncompressed TIFF in strips"]


def shorter(seed):
    """The first version, or one of one colour, whose data is far shorter."""
    return noise((640, 480), seed) if seed == 5 else Image.new("RGB", (640, 480), "red")


# The other version shorter, which a reading of the first meets as the end of its data or as data
# of no known format.
WRITTEN_OVER.update({
    "a PNG written shorter": ("a.png", lambda name, seed: saved(shorter(seed), name)),
    "a GIF written shorter": ("a.gif", lambda name, seed: saved(shorter(seed).convert("P"), name)),
    "a Deflate TIFF written shorter": ("a.tif", lambda name, seed: saved(shorter(seed), name,
                                                                        compression="tiff_adobe_deflate")),
    "a JPEG written shorter": ("a.jpg", lambda name, seed: saved(shorter(seed), name, quality=90)),
    "a JPEG 2000 written shorter": ("a.jp2", lambda name, seed: saved(shorter(seed), name)),
    "a PCX written shorter": ("a.pcx", lambda name, seed: saved(shorter(seed), name)),
    # Wider, whose rows the second reading decodes into those of the first.
    "a JPEG put in as it is written larger": ("a.jpg", lambda name, seed: saved(
        noise((640, 480) if seed == 5 else (800, 600), seed), name, quality=90)),
})
# Turned by its Exif orientation, and so decoded whole, where the writer meets the other version as
# data of another size and codes the pixels anew.
WRITTEN_OVER.update({
    f"a JPEG of Exif Orientation {n} put in as it is written {how}": ("a.jpg", lambda name, seed, n=n, size=size: saved(
        noise((640, 480) if seed == 5 else size, seed), name, quality=90, exif=oriented(n)))
    for n, how, size in ((6, "larger", (800, 600)), (8, "shorter", (480, 360)), (3, "larger", (800, 600)))
})
# In CMYK, which is decoded whole as well.
WRITTEN_OVER["a CMYK JPEG put in as it is written shorter"] = ("a.jpg", lambda name, seed: saved(
    noise((640, 480) if seed == 5 else (480, 360), seed).convert("CMYK"), name, quality=90))
CHANGED = "The file has changed since it was opened"


@pytest.mark.parametrize("case", WRITTEN_OVER)
def test_a_picture_written_over_while_its_rows_are_read_is_whole_or_named(case):
    """Written over in place, with its times set back, at each read of the run in turn: each page
    shows one version whole, or the file is named, where rows of both would go in unsaid."""
    name, make = WRITTEN_OVER[case]
    other = pathlib.Path(make("b" + name[1:], 9)).read_bytes()
    first = pathlib.Path(make(name, 5)).read_bytes()
    versions = [Image.open(make(f"v{n}" + name[1:], seed)).convert("RGB").tobytes() for n, seed in ((1, 5), (2, 9))]
    after = 1
    while True:
        pathlib.Path(name).write_bytes(first)
        pathlib.Path("a.pdf").unlink(missing_ok=True)
        with HeldRead(name, after, lambda: write_in_place(name, other)) as held:
            said = korrin("ImagesToPDF", *[f"/i:{name}"] * (2 if "twice" in case else 1), "/o:a.pdf",
                          options="" if "as it is" in case else LOSSLESS, status=None)
        if not held.made:
            break
        # Named as changed, where what the reading met of the other version would be named as
        # damage of the file.
        errors = [line for line in said.stderr.splitlines() if name in line and "written without" not in line]
        assert all(CHANGED in line for line in errors), (after, said.stderr)
        assert said.returncode == (1 if errors else 0), (after, said.stderr)
        if pathlib.Path("a.pdf").exists():
            shell("rm -f got-*; pdfimages -png a.pdf got")
            for got in pathlib.Path().glob("got-*.png"):
                assert Image.open(got).convert("RGB").tobytes() in versions, f"read {after}: two versions mixed"
        after += 1
    assert after > 3, "the run read the picture in fewer pieces than it takes"
