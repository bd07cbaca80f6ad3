"""Pictures as their file and their page mean them: a palette of the page over one of the picture's
data, the opacity that a mask or a component beyond the colour gives, a picture turned as its file
says, proportioned by its resolution, and only what a reader shows of a page's annotations.

Each expected picture is Pillow's reading of the source; the judges are pdfimages, mutool and
pdftoppm, which must agree with it before our file is held to it.
"""

import base64
import json
import pathlib
import struct

import pytest
from PIL import Image, ImageChops, ImageFilter

from documents import korrin, pfx, shell, work_folder, write_pdf  # noqa: F401
from test_create_tools import wmf
from test_pdf_tools import sign
from test_pictures_as_shown import picture_pdf, rtf_picture
from test_pictures_kept import jpx_indexes
from test_unusual_files import raw_pdf, stream

WHITE = (255, 255, 255)


def greatest(bands):
    """Of each pixel, its greatest level among the bands."""
    most = bands[0]
    for band in bands[1:]:
        most = ImageChops.lighter(most, band)
    return most


def far_pixels(ours, wanted, tolerance=0, edges=None):
    """The pixels of two pictures of one size that differ by more than `tolerance` in a channel,
    leaving out those that `edges` marks as next to a change of colour."""
    assert ours.size == wanted.size, (ours.size, wanted.size)
    a, b = ours.convert("RGB"), wanted.convert("RGB")
    far = greatest(ImageChops.difference(a, b).split()).point(lambda level: 255 if level > tolerance else 0)
    if edges is not None:
        far = ImageChops.subtract(far, edges)
    if not far.getbbox():
        return []
    a, b, marks = a.load(), b.load(), far.load()
    return [(x, y, a[x, y], b[x, y]) for y in range(ours.size[1]) for x in range(ours.size[0]) if marks[x, y]]


def over_white(picture):
    picture = picture.convert("RGBA")
    return Image.alpha_composite(Image.new("RGBA", picture.size, WHITE + (255,)), picture).convert("RGB")


def drawn(renderer, pdf, dpi=72, page=1):
    if renderer == "pdftoppm":
        shell(f"pdftoppm -r {dpi} -f {page} -l {page} -singlefile {pdf} drawn")
        return Image.open("drawn.ppm").convert("RGB")
    shell(f"mutool draw -q -N -r {dpi} -o drawn.png {pdf} {page}")
    return Image.open("drawn.png").convert("RGB")


# --- Pictures taken out of PDF files ---------------------------------------------------------

PDF_PALETTE = bytes(sum(([17 * i, 255 - 13 * i, (90 * i) % 256] for i in range(16)), []))
# The palette of the picture's own data, which the page's replaces: each colour another.
OWN_PALETTE = bytes(255 - value for value in PDF_PALETTE)


def box(kind, content):
    return struct.pack(">I", 8 + len(content)) + kind + content


def jp2_with_palette(code_stream, bits, entries=16):
    """A JP2 file around a code stream of indexes, with a palette of its own."""
    header = box(b"ihdr", struct.pack(">IIHBBBB", 16, 16, 1, bits - 1, 7, 0, 0))
    colour = box(b"colr", struct.pack(">BBBI", 1, 0, 0, 16))
    palette = box(b"pclr", struct.pack(">HB", entries, 3) + bytes([7, 7, 7]) + OWN_PALETTE[:3 * entries])
    mapping = box(b"cmap", b"".join(struct.pack(">HBB", 0, 1, column) for column in range(3)))
    return (box(b"jP  ", b"\r\n\x87\n") + box(b"ftyp", b"jp2 \0\0\0\0jp2 ")
            + box(b"jp2h", header + colour + palette + mapping) + box(b"jp2c", code_stream))


def indexed_jpx(bits):
    data, _ = jpx_indexes(bits)
    pathlib.Path("own.jp2").write_bytes(jp2_with_palette(data, bits))
    # Pillow reads the indexes from the code stream that the JP2 file holds.
    pathlib.Path("i.j2k").write_bytes(data)
    indexes = list(Image.open("i.j2k").getdata())
    indexes = [level >> (8 - bits) for level in indexes]  # Pillow gives them in the high bits
    colours = min(1 << bits, 16) - 1
    picture_pdf("a.pdf", b"/Subtype/Image/Width 16/Height 16/BitsPerComponent %d"
                         b"/ColorSpace[/Indexed/DeviceRGB %d<%s>]/Filter/JPXDecode"
                % (bits, colours, PDF_PALETTE[:3 * (colours + 1)].hex().encode()), pathlib.Path("own.jp2").read_bytes())
    wanted = Image.new("RGB", (16, 16))
    wanted.putdata([tuple(PDF_PALETTE[3 * i:3 * i + 3]) for i in indexes])
    return wanted


# A picture of 4 x 4 samples, ten points each, with the opacity of each.
SQUARE = b"/Subtype/Image/Width 4/Height 4/BitsPerComponent 8/ColorSpace/DeviceRGB"
COLOURS = bytes(sum(([40 * (i % 4) + 30, 200 - 30 * (i // 4), 90 + 10 * i] for i in range(16)), []))


def masked_pdf(mask_entries, mask_data, opacities, stored=COLOURS):
    objects = [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
               b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 40 40]/Contents 4 0 R/Resources<</XObject<</I 5 0 R>>>>>>",
               stream(b"", b"q 40 0 0 40 0 0 cm /I Do Q"),
               stream(SQUARE + mask_entries, stored),
               stream(b"/Subtype/Image/Width 4/Height 4" + mask_data[0], mask_data[1])]
    raw_pdf("a.pdf", objects)
    wanted = Image.new("RGBA", (4, 4))
    wanted.putdata([tuple(COLOURS[3 * i:3 * i + 3]) + (opacities[i],) for i in range(16)])
    return wanted


def soft_mask():
    levels = [0, 255, 128, 255, 255, 0, 255, 64] * 2
    return masked_pdf(b"/SMask 6 0 R", (b"/BitsPerComponent 8/ColorSpace/DeviceGray", bytes(levels)), levels)


def soft_mask_with_matte():
    """Colours blended with white by their opacity, as the soft mask's /Matte says."""
    levels = [0, 255, 128, 255, 255, 0, 255, 64] * 2
    blended = bytes(round(255 + levels[i // 3] * (value - 255) / 255) for i, value in enumerate(COLOURS))
    wanted = masked_pdf(b"/SMask 6 0 R", (b"/BitsPerComponent 8/ColorSpace/DeviceGray/Matte[1 1 1]", bytes(levels)),
                        levels, stored=blended)
    stored = Image.new("RGB", (4, 4))
    stored.putdata([tuple(blended[3 * i:3 * i + 3]) for i in range(16)])
    return wanted, stored


def stencil_mask(decode):
    """Bit 0 paints, unless the Decode array turns it."""
    bits = [0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1]
    rows = bytes(sum(bit << (7 - i) for i, bit in enumerate(bits[at:at + 4])) for at in range(0, 16, 4))
    painted = [bit == (1 if decode else 0) for bit in bits]
    entries = b"/ImageMask true" + (b"/Decode[1 0]" if decode else b"")
    return masked_pdf(b"/Mask 6 0 R", (entries, rows), [255 if paints else 0 for paints in painted])


def rendered_picture(renderer, pdf, side):
    """A picture drawn over a whole page, `side` points a sample: the middle of each sample as the
    page is drawn at a pixel a point, where a reader does not smooth it."""
    page = drawn(renderer, pdf)
    columns, rows = page.size[0] // side, page.size[1] // side
    picture = Image.new("RGB", (columns, rows))
    picture.putdata([page.getpixel((x * side + side // 2, y * side + side // 2))
                     for y in range(rows) for x in range(columns)])
    return picture


EXTRACTED = {
    "JPEG 2000 with a palette of its own, 4-bit indexes under /Indexed": (lambda: indexed_jpx(4), 10),
    "JPEG 2000 with a palette of its own, 8-bit indexes under /Indexed": (lambda: indexed_jpx(8), 10),
    "soft mask": (soft_mask, 10),
    "soft mask with a /Matte colour": (soft_mask_with_matte, 10),
    "stencil mask stream": (lambda: stencil_mask(False), 10),
    "stencil mask stream decoded inverted": (lambda: stencil_mask(True), 10),
}


@pytest.mark.parametrize("case", EXTRACTED)
def test_a_picture_taken_out_is_what_the_page_shows_of_it_in_bmp_and_rtf(case):
    make, side = EXTRACTED[case]
    wanted = make()
    # The samples as the stream holds them, which pdfimages gives.
    wanted, stored = wanted if isinstance(wanted, tuple) else (wanted, wanted.convert("RGB"))
    # The judges agree on the page first. MuPDF manages the colours of JPEG 2000 data, which stray
    # by less than the two palettes differ.
    for renderer, tolerance in (("pdftoppm", 1), ("mutool", 30)):
        assert not far_pixels(rendered_picture(renderer, "a.pdf", side), over_white(wanted), tolerance), renderer
    shell("pdfimages -png a.pdf theirs")
    theirs = Image.open("theirs-000.png")
    assert not far_pixels(theirs, stored), "pdfimages"
    korrin("ImagesFromPDF", "/i:a.pdf", "/o:a.bmp")
    ours = Image.open("a.bmp")
    # Colours taken back out of a blend round by a level.
    assert not far_pixels(over_white(ours), over_white(wanted), 1), "BMP over white"
    if wanted.mode == "RGBA":
        assert list(ours.convert("RGBA").getdata(3)) == list(wanted.getdata(3)), "BMP opacity"
    korrin("TextFromPDF", "/i:a.pdf", "/o:a.rtf")
    assert not far_pixels(over_white(Image.open(rtf_picture("a.rtf", "a-rtf"))), over_white(wanted), 1), "RTF"


def annotated_pdf(annotation, catalog=b""):
    """A page that draws one picture, and an annotation whose appearance draws another."""
    red = stream(b"/Subtype/Image/Width 2/Height 2/BitsPerComponent 8/ColorSpace/DeviceRGB", b"\xff\0\0" * 4)
    blue = stream(b"/Subtype/Image/Width 3/Height 3/BitsPerComponent 8/ColorSpace/DeviceRGB", b"\0\0\xff" * 9)
    objects = [b"<</Type/Catalog/Pages 2 0 R" + catalog + b">>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
               b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R/Annots[8 0 R]"
               b"/Resources<</XObject<</I 5 0 R>>>>>>",
               stream(b"", b"q 50 0 0 50 10 10 cm /I Do Q"), red,
               stream(b"/Type/XObject/Subtype/Form/BBox[0 0 1 1]/Resources<</XObject<</J 7 0 R>>>>", b"/J Do"),
               blue,
               b"<</Type/Annot/Subtype/Stamp/AP<</N 6 0 R>>" + annotation + b">>",
               b"<</Type/OCG/Name(Layer)>>"]
    raw_pdf("a.pdf", objects)


OFF_LAYER = b"/OCProperties<</OCGs[9 0 R]/D<</OFF[9 0 R]>>>>"
ON_LAYER = b"/OCProperties<</OCGs[9 0 R]/D<</ON[9 0 R]>>>>"
# The annotation, the catalog, and whether its picture shows.
ANNOTATIONS = {
    "shown": (b"/Rect[100 100 150 150]", b"", True),
    "in a layer that is on": (b"/Rect[100 100 150 150]/OC 9 0 R", ON_LAYER, True),
    "in a layer that is off": (b"/Rect[100 100 150 150]/OC 9 0 R", OFF_LAYER, False),
    "under a membership of a layer that is off": (
        b"/Rect[100 100 150 150]/OC<</Type/OCMD/OCGs[9 0 R]>>", OFF_LAYER, False),
    "wholly to the right of the page": (b"/Rect[300 100 350 150]", b"", False),
    "wholly below the page": (b"/Rect[100 -80 150 -30]", b"", False),
    "partly on the page": (b"/Rect[180 100 230 150]", b"", True),
}


@pytest.mark.parametrize("case", ANNOTATIONS)
def test_only_the_annotations_that_a_reader_shows_give_their_pictures(case):
    annotation, catalog, shows = ANNOTATIONS[case]
    annotated_pdf(annotation, catalog)
    page = drawn("pdftoppm", "a.pdf")
    assert (page.getpixel((124, 75)) == (0, 0, 255)) == (shows and b"180" not in annotation), "pdftoppm"
    korrin("ImagesFromPDF", "/i:a.pdf", r"/o:out\p<Auto Number>.bmp")
    sizes = sorted(Image.open(file).size for file in pathlib.Path("out").iterdir())
    assert sizes == ([(2, 2), (3, 3)] if shows else [(2, 2)])


# --- Pictures put into PDF files -------------------------------------------------------------

# Blocks of colours that stand far apart, none of them white, so that the drawn picture is found
# on the page and JPEG's loss stays within its blocks.
BLOCK_COLOURS = [(200, 30, 30), (30, 160, 40), (40, 40, 200), (220, 200, 20), (20, 20, 20), (150, 40, 160)]


def blocks(width, height, columns=3, rows=2):
    picture = Image.new("RGB", (width, height))
    for y in range(height):
        for x in range(width):
            picture.putpixel((x, y), BLOCK_COLOURS[(y * rows // height) * columns + x * columns // width])
    return picture


# What turns an upright picture into the rows that a file of each orientation stores.
TURNED_BACK = {2: Image.Transpose.FLIP_LEFT_RIGHT, 3: Image.Transpose.ROTATE_180, 4: Image.Transpose.FLIP_TOP_BOTTOM,
               5: Image.Transpose.TRANSPOSE, 6: Image.Transpose.ROTATE_90, 7: Image.Transpose.TRANSVERSE,
               8: Image.Transpose.ROTATE_270}


def tiff_turned(orientation, name="a.tif"):
    """Stored as the rows of the picture turned back, so that the orientation makes it upright."""
    blocks(120, 180).transpose(TURNED_BACK[orientation]).save(name, tiffinfo={274: orientation})
    return name


def gradient(width, height):
    """More colours than a palette holds, each pixel's its own, and none near white."""
    red = Image.linear_gradient("L").rotate(90).resize((width, height))
    green = Image.linear_gradient("L").resize((width, height))
    return Image.merge("RGB", (red.transpose(Image.Transpose.FLIP_LEFT_RIGHT), green, Image.new("L", (width, height), 60)))


def jpeg_turned(orientation, dpi=None, times=1, picture=blocks):
    """A JPEG whose rows, turned as its Exif orientation says, show the picture upright, each of its
    samples `times` pixels across and down."""
    exif = Image.Exif()
    exif[274] = orientation
    rows = picture(120, 180).resize((120 * times, 180 * times), Image.Resampling.NEAREST)
    if orientation in TURNED_BACK:
        rows = rows.transpose(TURNED_BACK[orientation])
    rows.save(f"o{orientation}.jpg", quality=95, exif=exif.tobytes(), **({"dpi": dpi} if dpi else {}))
    return f"o{orientation}.jpg"


def with_resolution(kind, dpi):
    picture = blocks(120, 90)
    picture.save(f"a.{kind}", dpi=dpi, **({"quality": 95} if kind == "jpg" else {}))
    return f"a.{kind}"


def fax_tiff():
    """A two-level fax page of 204 x 98 dots an inch."""
    picture = Image.new("1", (204, 98), 1)
    for y in range(98):
        for x in range(204):
            picture.putpixel((x, y), 0 if (x // 34 + y // 49) % 2 == 0 else 1)
    picture.save("a.tif", dpi=(204, 98), compression="group4")
    return "a.tif"


def jp2_with_extra_component(mode):
    """Pillow writes the opacity as a last component, without a channel definition box."""
    picture = blocks(120, 90).convert(mode[:-1]).convert(mode)
    alpha = Image.new("L", picture.size)
    alpha.putdata([0 if (x // 30 + y // 30) % 2 else 255 for y in range(90) for x in range(120)])
    picture.putalpha(alpha)
    picture.save("a.jp2", irreversible=False)
    return "a.jp2"


def jp2_with_resolution(box_type, dpi):
    """A JPEG 2000 file whose header gives its grid points per metre down and across."""
    blocks(120, 90).save("plain.jp2", irreversible=False)
    data = pathlib.Path("plain.jp2").read_bytes()
    per_metre = [round(value / 0.0254) for value in dpi[::-1]]
    resolution = box(b"res ", box(box_type, struct.pack(">HHHHbb", per_metre[0], 1, per_metre[1], 1, 0, 0)))
    at = data.index(b"jp2h") - 4
    length = struct.unpack(">I", data[at:at + 4])[0]
    header = struct.pack(">I", length + len(resolution)) + data[at + 4:at + length] + resolution
    pathlib.Path("a.jp2").write_bytes(data[:at] + header + data[at + length:])
    return "a.jp2"


# What makes stored rows upright, by the orientation that TIFF and Exif give.
UPRIGHT = {2: Image.Transpose.FLIP_LEFT_RIGHT, 3: Image.Transpose.ROTATE_180, 4: Image.Transpose.FLIP_TOP_BOTTOM,
           5: Image.Transpose.TRANSPOSE, 6: Image.Transpose.ROTATE_270, 7: Image.Transpose.TRANSVERSE,
           8: Image.Transpose.ROTATE_90}


def as_seen(name):
    """Pillow's reading of the source as it is meant to be seen: turned as its file says, over white,
    and stretched to the proportions of its size in inches."""
    source = Image.open(name)
    orientation = source.getexif().get(274)
    dpi = source.info.get("dpi")
    # Pillow turns a TIFF page upright as it loads it.
    source.load()
    if orientation in UPRIGHT and source.format != "TIFF":
        source = source.transpose(UPRIGHT[orientation])
    picture = over_white(source)
    if orientation in (5, 6, 7, 8) and dpi:
        dpi = dpi[::-1]
    if dpi and dpi[0] and dpi[1] and round(dpi[0]) != round(dpi[1]):
        picture = picture.resize((picture.size[0], round(picture.size[1] * dpi[0] / dpi[1])), Image.Resampling.NEAREST)
    return picture


def picture_on_page(page, lightest=250):
    """The part of the page that is not white, or lighter than `lightest`."""
    found = Image.eval(page.convert("L"), lambda level: 255 if level < lightest else 0).getbbox()
    assert found, "nothing is drawn"
    return page.crop(found)


def changes_near(picture, reach):
    """A mask of the pixels that have another colour within `reach` of them."""
    size = 2 * reach + 1
    bands = picture.convert("RGB").split()
    spread = [ImageChops.difference(band.filter(ImageFilter.MaxFilter(size)), band.filter(ImageFilter.MinFilter(size)))
              for band in bands]
    return greatest(spread).point(lambda level: 255 if level else 0)


# The maker of the source and how far JPEG's loss may take a pixel.
INTO_PDF = {
    **{f"TIFF of Orientation {n}": (lambda n=n: tiff_turned(n), 0) for n in (5, 6, 7, 8)},
    **{f"JPEG of Exif Orientation {n}": (lambda n=n: jpeg_turned(n), 40) for n in range(2, 9)},
    "fax TIFF of 204 x 98 dpi": (fax_tiff, 0),
    "PNG of 200 x 100 dpi": (lambda: with_resolution("png", (200, 100)), 0),
    "JPEG of 200 x 100 dpi": (lambda: with_resolution("jpg", (200, 100)), 40),
    "TIFF of 100 x 200 dpi": (lambda: with_resolution("tif", (100, 200)), 0),
    "BMP of 72 x 36 dpi": (lambda: with_resolution("bmp", (72, 36)), 0),
    "JPEG 2000 of 200 x 100 dpi as captured": (lambda: jp2_with_resolution(b"resc", (200, 100)), 0),
    "JPEG 2000 of RGBA without channel definitions": (lambda: jp2_with_extra_component("RGBA"), 0),
    "JPEG 2000 of gray with alpha without channel definitions": (lambda: jp2_with_extra_component("LA"), 0),
}


@pytest.mark.parametrize("case", INTO_PDF)
def test_a_picture_put_on_a_page_is_drawn_as_its_file_means_it(case):
    make, tolerance = INTO_PDF[case]
    name = make()
    wanted = as_seen(name)
    korrin("ImagesToPDF", f"/i:{name}", "/o:a.pdf")
    shell("qpdf --check a.pdf")
    for renderer in ("pdftoppm", "mutool"):
        shown = picture_on_page(drawn(renderer, "a.pdf"))
        ratio, wanted_ratio = shown.size[0] / shown.size[1], wanted.size[0] / wanted.size[1]
        assert abs(ratio / wanted_ratio - 1) < 0.02, f"{renderer}: drawn at {ratio:.3f}, meant {wanted_ratio:.3f}"
        scaled = wanted.resize(shown.size, Image.Resampling.NEAREST)
        off = far_pixels(shown, scaled, max(tolerance, 8), changes_near(scaled, 3))
        assert not off, f"{renderer}: {len(off)} pixels off, such as {off[:3]}"


def tiff_turned_with_resolution():
    """Turned a quarter, its rows of 100 dpi across and 200 down, as the file stores them."""
    blocks(120, 180).transpose(TURNED_BACK[6]).save("a.tif", tiffinfo={274: 6}, dpi=(100, 200))
    return "a.tif"


# A picture watermark, as a signature's picture, is fitted into its box in the picture's proportions.
WATERMARKS = {
    "fax TIFF of 204 x 98 dpi": fax_tiff,
    "PNG of 200 x 100 dpi": lambda: with_resolution("png", (200, 100)),
    "JPEG of 200 x 100 dpi": lambda: with_resolution("jpg", (200, 100)),
    "TIFF of 100 x 200 dpi": lambda: with_resolution("tif", (100, 200)),
    "BMP of 72 x 36 dpi": lambda: with_resolution("bmp", (72, 36)),
    "TIFF turned a quarter, of 100 x 200 dpi as stored": tiff_turned_with_resolution,
    "JPEG 2000 of 200 x 100 dpi": lambda: jp2_with_resolution(b"resc", (200, 100)),
}


@pytest.mark.parametrize("case", WATERMARKS)
def test_a_picture_watermark_is_drawn_as_its_file_means_it(case):
    name = WATERMARKS[case]()
    wanted = as_seen(name)
    raw_pdf("page.pdf", [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
                         b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 600 600]>>"])
    korrin("OptimizePDF", "/i:page.pdf", "/o:out.pdf", options="[Document.Watermarks] / Enable=Yes / Mode=2"
           " / [Document.Watermark] / Order=Foreground / Type=Image / Image.FileName=" + name)
    for renderer in ("pdftoppm", "mutool"):
        # A sliver of a pixel at an edge, drawn pale, is not the picture.
        shown = picture_on_page(drawn(renderer, "out.pdf"), lightest=215)
        ratio, wanted_ratio = shown.size[0] / shown.size[1], wanted.size[0] / wanted.size[1]
        assert abs(ratio / wanted_ratio - 1) < 0.02, f"{renderer}: drawn at {ratio:.3f}, meant {wanted_ratio:.3f}"
        scaled = wanted.resize(shown.size, Image.Resampling.NEAREST)
        off = far_pixels(shown, scaled, 40, changes_near(scaled, 3))
        assert not off, f"{renderer}: {len(off)} pixels off, such as {off[:3]}"


@pytest.mark.parametrize("case", ["fax TIFF of 204 x 98 dpi", "PNG of 200 x 100 dpi"])
def test_a_signatures_picture_is_fitted_into_its_box_as_its_file_means_it(pfx, case):
    name = WATERMARKS[case]()
    wanted = as_seen(name)
    raw_pdf("page.pdf", [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
                         b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 600 600]>>"])
    shown_alone = " / ".join(f"Show{part}=No" for part in ("Name", "Reason", "Date", "DName", "Location", "Labels"))
    korrin("OptimizePDF", "/i:page.pdf", "/o:out.pdf", options=sign(pfx) + f"Graphic.Mode=Image / Graphic.FileName={name}"
           f" / Left=100 / Top=500 / Width=300 / Height=300 / {shown_alone}")
    for renderer in ("pdftoppm", "mutool"):
        shown = picture_on_page(drawn(renderer, "out.pdf"), lightest=215)
        ratio, wanted_ratio = shown.size[0] / shown.size[1], wanted.size[0] / wanted.size[1]
        assert abs(ratio / wanted_ratio - 1) < 0.02, f"{renderer}: drawn at {ratio:.3f}, meant {wanted_ratio:.3f}"


def test_a_metafile_cut_short_as_a_picture_watermark_is_named():
    whole, ends = wmf([0x0000FF, 0xFF0000])
    pathlib.Path("cut.wmf").write_bytes(whole[:ends[4]])
    raw_pdf("page.pdf", [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
                         b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]>>"])
    mark = ("[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground"
            " / Type=Image / Image.FileName=cut.wmf")
    errors = korrin("OptimizePDF", "/i:page.pdf", "/o:out.pdf", options=mark)
    told = [line.split("\\")[-1] for line in errors.splitlines()]
    assert told == ["cut.wmf: Warning: [FormatBase] File corrupted"], errors
    shell("qpdf --check out.pdf")


def thumbnail_of_first_page(pdf):
    """The thumbnail's picture, as qpdf decodes its stream."""
    objects = json.loads(shell(f"qpdf --json --json-stream-data=inline --decode-level=all {pdf}"))["qpdf"][1]
    page = next(entry["value"] for entry in objects.values()
                if isinstance(entry, dict) and isinstance(entry.get("value"), dict) and "/Thumb" in entry["value"])
    thumbnail = objects["obj:" + page["/Thumb"]]["stream"]
    size = (thumbnail["dict"]["/Width"], thumbnail["dict"]["/Height"])
    assert thumbnail["dict"]["/ColorSpace"] == "/DeviceRGB" and thumbnail["dict"]["/BitsPerComponent"] == 8
    return Image.frombytes("RGB", size, base64.b64decode(thumbnail["data"]))


@pytest.mark.parametrize("case", ["PNG of 200 x 100 dpi", "TIFF turned a quarter, of 100 x 200 dpi as stored"])
def test_a_pages_thumbnail_keeps_the_proportions_that_its_picture_file_means(case):
    name = WATERMARKS[case]()
    wanted = as_seen(name)
    write_pdf("a.pdf", ["page"])
    korrin("PagesSetup", "/i:a.pdf", "/o:out.pdf", options=f"[Document.Page] / Thumbnail.FileName={name}")
    shown = thumbnail_of_first_page("out.pdf")
    ratio, wanted_ratio = shown.size[0] / shown.size[1], wanted.size[0] / wanted.size[1]
    assert max(shown.size) == 105 and abs(ratio / wanted_ratio - 1) < 0.02, (shown.size, wanted.size)
    scaled = wanted.resize(shown.size, Image.Resampling.BOX)
    assert not far_pixels(shown, scaled, 40, changes_near(scaled, 2))


@pytest.mark.parametrize("picture", ["cut.wmf", "cut.png"])
def test_a_picture_cut_short_as_a_signatures_picture_is_named(pfx, picture):
    whole, ends = wmf([0x0000FF, 0xFF0000])
    pathlib.Path("cut.wmf").write_bytes(whole[:ends[4]])
    blocks(64, 64).save("whole.png")
    whole = pathlib.Path("whole.png").read_bytes()
    pathlib.Path("cut.png").write_bytes(whole[:len(whole) * 6 // 10])
    raw_pdf("page.pdf", [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
                         b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]>>"])
    errors = korrin("OptimizePDF", "/i:page.pdf", "/o:out.pdf",
                    options=sign(pfx) + f"Graphic.Mode=Image / Graphic.FileName={picture}")
    assert [line.split("\\")[-1] for line in errors.splitlines()] == [f"{picture}: Warning: [FormatBase] File corrupted"]
    shell("qpdf --check out.pdf")


# --- Turned JPEG files under settings that change their pixels ----------------------------------

ZIP = "[Document.Compression] / Color.Type=ZIP"
GRAPHICS = " / [Document.Graphics] / "

# The settings, the picture, the resolution of the file, the pixels of a sample, the mode that the
# stored samples take and whether they are made fewer. The blocks have few enough colours for a
# palette, the gradient too many. A picture is fitted to its page.
TURNED_JPEG = {
    "default settings, the JPEG data as it is": ("", blocks, (72, 72), 1, "RGB", False),
    "default settings, a gradient": ("", gradient, (72, 72), 1, "RGB", False),
    "ZIP, the few colours in a palette": (ZIP, blocks, (72, 72), 1, "RGB", False),
    "ZIP, a gradient": (ZIP, gradient, (72, 72), 1, "RGB", False),
    "few colours, LZW": (ZIP + " / Indexed.Type=LZW", blocks, (72, 72), 1, "RGB", False),
    "not compressed": ("[Document.Compression] / Color.Type=No", gradient, (72, 72), 1, "RGB", False),
    "JPEG 2000": ("[Document.General] / Version=1.5 / [Document.Compression] / Color.Type=JPEG2000", gradient,
                  (72, 72), 1, "RGB", False),
    "ZIP, shrunk to 50 dpi": (ZIP + GRAPHICS + "Color.Scale=1 / Color.ScaleDPI=50", gradient, (72, 72), 5, "RGB", True),
    "JPEG coded anew, shrunk to 50 dpi": (GRAPHICS + "Color.Scale=1 / Color.ScaleDPI=50", blocks, (72, 72), 5, "RGB",
                                          True),
    "ZIP, gray": (ZIP + GRAPHICS + "Color.Convert=1 / Color.ConvertMethod=Grayscale", gradient, (72, 72), 1, "L", False),
    "JPEG coded anew, gray": (GRAPHICS + "Color.Convert=1 / Color.ConvertMethod=Grayscale", blocks, (72, 72), 1, "L",
                              False),
    "black and white, CCITT": (GRAPHICS + "Color.Convert=1 / Color.ConvertMethod=Black&White", blocks, (72, 72), 1, "1",
                               False),
    "black and white, JBIG2": ("[Document.Compression] / Monochrome.Type=JBIG2" + GRAPHICS
                               + "Color.Convert=1 / Color.ConvertMethod=Black&White", blocks, (72, 72), 1, "1", False),
    "ZIP at 200 x 100 dpi": (ZIP, gradient, (200, 100), 1, "RGB", False),
    "default settings at 200 x 100 dpi": ("", blocks, (200, 100), 1, "RGB", False),
}


def in_mode(picture, mode):
    """Two levels are told apart halfway, which none of the blocks' colours is near."""
    if mode == "1":
        return picture.convert("L").point(lambda level: 255 if level >= 128 else 0)
    return picture.convert(mode)


@pytest.mark.parametrize("case", TURNED_JPEG)
def test_a_turned_jpeg_is_stored_as_its_file_holds_it_and_drawn_as_it_is_meant(case):
    settings, picture, dpi, times, mode, shrunk = TURNED_JPEG[case]
    names = [jpeg_turned(orientation, dpi, times, picture) for orientation in range(1, 9)]
    # Each pixel of the gradient differs from the next: none is left out as next to a change.
    edges = (lambda wanted: changes_near(wanted, 2)) if picture is blocks else (lambda wanted: None)
    korrin("ImagesToPDF", *(f"/i:{name}" for name in names), "/o:a.pdf", options=settings)
    shell("qpdf --check a.pdf")
    shell("pdfimages -png a.pdf got")
    for page, name in enumerate(names, 1):
        # The samples are the file's rows, however few, not turned.
        stored = Image.open(f"got-{page - 1:03}.png")
        rows = in_mode(Image.open(name), mode)
        if shrunk:
            assert stored.size[0] < rows.size[0], name
            assert abs(stored.size[0] / stored.size[1] / (rows.size[0] / rows.size[1]) - 1) < 0.02, name
            rows = rows.resize(stored.size, Image.Resampling.BOX)
        assert stored.size == rows.size, name
        off = far_pixels(stored, rows, 12, edges(rows))
        assert not off, f"{name} stored: {len(off)} samples off, such as {off[:3]}"
        # The page shows them as the file means them, in the proportions of its size in inches.
        wanted = as_seen(name)
        wanted = in_mode(wanted.resize((wanted.size[0] // times, wanted.size[1] // times)), mode)
        shown = picture_on_page(drawn("pdftoppm", "a.pdf", page=page))
        ratio, wanted_ratio = shown.size[0] / shown.size[1], wanted.size[0] / wanted.size[1]
        assert abs(ratio / wanted_ratio - 1) < 0.02, f"{name}: drawn at {ratio:.3f}, meant {wanted_ratio:.3f}"
        off = far_pixels(shown.resize(wanted.size, Image.Resampling.BOX), wanted, 12, edges(wanted))
        assert not off, f"{name} drawn: {len(off)} pixels off, such as {off[:3]}"


def test_a_turned_tiff_is_stored_upright_as_its_readers_take_its_pixels():
    # A TIFF reader gives the page upright, as ImageMagick does, so that is the data of the picture.
    names = [tiff_turned(orientation, f"o{orientation}.tif") for orientation in range(2, 9)]
    korrin("ImagesToPDF", *(f"/i:{name}" for name in names), "/o:a.pdf", options=ZIP)
    shell("pdfimages -png a.pdf got")
    for page, name in enumerate(names, 1):
        assert not far_pixels(Image.open(f"got-{page - 1:03}.png"), blocks(120, 180)), name
        shown = picture_on_page(drawn("pdftoppm", "a.pdf", page=page))
        assert abs(shown.size[0] / shown.size[1] / (120 / 180) - 1) < 0.02, name
        off = far_pixels(shown.resize((120, 180), Image.Resampling.BOX), blocks(120, 180), 8,
                         changes_near(blocks(120, 180), 1))
        assert not off, f"{name} drawn: {len(off)} pixels off, such as {off[:3]}"


def block_levels(picture, columns, rows):
    """The mean gray of each block of a picture of `columns` by `rows` blocks."""
    return list(picture.convert("L").resize((columns, rows), Image.Resampling.BOX).getdata())


def test_a_turned_jpeg_dithered_to_black_and_white_keeps_its_blocks_where_they_were():
    # Dithered samples match no picture pixel for pixel; the mean of each block tells where it went.
    names = [jpeg_turned(orientation) for orientation in range(1, 9)]
    korrin("ImagesToPDF", *(f"/i:{name}" for name in names), "/o:a.pdf",
           options=GRAPHICS + "Color.Convert=1 / Color.ConvertMethod=Black&White / Color.Dithering=1")
    shell("pdfimages -png a.pdf got")
    for page, name in enumerate(names, 1):
        stored, rows = Image.open(f"got-{page - 1:03}.png"), Image.open(name)
        assert stored.size == rows.size, name
        grid = (3, 2) if rows.size[0] < rows.size[1] else (2, 3)
        assert set(stored.convert("L").getdata()) == {0, 255}, name
        for ours, wanted in zip(block_levels(stored, *grid), block_levels(rows, *grid)):
            assert abs(ours - wanted) < 12, (name, block_levels(stored, *grid), block_levels(rows, *grid))
        shown = picture_on_page(drawn("pdftoppm", "a.pdf", page=page))
        shown_levels, meant_levels = block_levels(shown, 3, 2), block_levels(as_seen(name), 3, 2)
        for ours, wanted in zip(shown_levels, meant_levels):
            assert abs(ours - wanted) < 12, (name, shown_levels, meant_levels)
