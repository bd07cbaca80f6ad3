"""Pictures whose file marks a colour or a palette entry as clear, on new pages and as watermarks.

Each picture is opaque on its left half and clear on its right; the clear pixels have the colour
of opaque ones, or lie right next to them, so that whatever maps pixels back by colour meets them.
The rendering of each half must be the picture laid over the page.
"""

import pathlib
import struct
import zlib

import pytest

from documents import korrin, page_texts, shell, work_folder  # noqa: F401

WIDTH, HEIGHT = 800, 400
PAGE_COLOUR = (0x33, 0x66, 0xCC)
KEY_LEVEL = 0x80


def png(depth, colour_type, rows, palette=b"", transparency=None, size=(WIDTH, HEIGHT)):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", *size, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + (chunk(b"PLTE", palette) if palette else b"")
            + (chunk(b"tRNS", transparency) if transparency is not None else b"")
            + chunk(b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows))) + chunk(b"IEND", b""))


def pack(indexes, bits):
    per_byte = 8 // bits
    padded = indexes + [0] * (-len(indexes) % per_byte)
    return bytes(sum(index << (8 - bits * (i + 1)) for i, index in enumerate(padded[at:at + per_byte]))
                 for at in range(0, len(padded), per_byte))


def half_clear_indexes(bits, clear_first):
    """Every entry is black; the clear one is the first or the last."""
    entries = 1 << bits
    clear = 0 if clear_first else entries - 1
    opaque = 1 if clear_first else 0
    return entries, clear, [opaque] * (WIDTH // 2) + [clear] * (WIDTH // 2)


def palette_png(bits, clear_first):
    entries, clear, row = half_clear_indexes(bits, clear_first)
    alpha = bytes(0 if entry == clear else 255 for entry in range(entries))
    return png(bits, 3, [pack(row, bits)] * HEIGHT, b"\0\0\0" * entries, alpha[:clear + 1])


def gif(bits, clear_first):
    """Codes of one width, with a clear code before the table would grow."""
    _, clear, row = half_clear_indexes(bits, clear_first)
    code_size = max(bits, 2)
    reset, end = 1 << code_size, (1 << code_size) + 1
    codes = []
    for n, index in enumerate(row * HEIGHT):
        if n % ((1 << code_size) - 2) == 0:
            codes.append(reset)
        codes.append(index)
    codes.append(end)
    width = code_size + 1
    number = sum(code << (width * i) for i, code in enumerate(codes))
    data = number.to_bytes((width * len(codes) + 7) // 8, "little")
    blocks = b"".join(bytes([len(data[at:at + 255])]) + data[at:at + 255] for at in range(0, len(data), 255))
    screen = struct.pack("<HHBBB", WIDTH, HEIGHT, 0x80 | (bits - 1), 0, 0)
    control = b"\x21\xf9\4\1\0\0" + bytes([clear]) + b"\0"
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
    return b"GIF89a" + screen + b"\0\0\0" * (1 << bits) + control + image + bytes([code_size]) + blocks + b"\0\x3b"


def gray_keyed(depth):
    """Levels next to the key on the left; a 16-bit one also has samples that round onto it."""
    if depth == 8:
        left = bytes(KEY_LEVEL + (-3, -2, -1, 1, 2, 3)[(x * 7) % 6] for x in range(WIDTH // 2))
        key = bytes([KEY_LEVEL])
        return png(8, 0, [left + key * (WIDTH // 2)] * HEIGHT, transparency=b"\0" + key)
    key = KEY_LEVEL << 8
    left = b"".join(struct.pack(">H", key + (-300, -1, 1, 300)[x % 4]) for x in range(WIDTH // 2))
    return png(16, 0, [left + struct.pack(">H", key) * (WIDTH // 2)] * HEIGHT, transparency=struct.pack(">H", key))


def rgb_keyed():
    key = b"\x10\x80\x30"
    left = b"".join(bytes([0x10, 0x7F + x % 2 * 2, 0x30]) for x in range(WIDTH // 2))
    return png(8, 2, [left + key * (WIDTH // 2)] * HEIGHT, transparency=b"\0\x10\0\x80\0\x30")


def written(name, content):
    pathlib.Path(name).write_bytes(content)
    return name


def with_alpha(name, colour="black", background="", kind=""):
    """Clear pixels of the opaque half's colour, as ImageMagick writes them; it can also name a
    background colour in the file."""
    shell(f"convert -size {WIDTH // 2}x{HEIGHT} xc:{colour} \\( +clone -alpha transparent \\) +append "
          f"{background} -define bmp:format=bmp4 {kind}{name}")
    return name


def jpeg_2000_alpha(kind):
    """A picture with alpha, as JPEG 2000 keeps it in a channel of its own."""
    with_alpha("a.png", kind=kind)
    shell("opj_compress -i a.png -o a.jp2 >/dev/null")
    return "a.jp2"


# The opaque half's colour, and how far smoothing may take it.
BLACK = ((0, 0, 0), 0)
NEAR_KEY = ((KEY_LEVEL,) * 3, 4)
GREEN = ((0x10, 0x80, 0x30), 2)

# Each maker writes its picture and gives its name.
PICTURES = {
    **{f"png{bits} clear {at}": (lambda bits=bits, at=at: written("a.png", palette_png(bits, at == "first")), BLACK)
       for bits in (1, 2, 4, 8) for at in ("first", "last")},
    **{f"gif{bits} clear {at}": (lambda bits=bits, at=at: written("a.gif", gif(bits, at == "first")), BLACK)
       for bits in (1, 8) for at in ("first", "last")},
    "gray key": (lambda: written("a.png", gray_keyed(8)), NEAR_KEY),
    "gray16 key": (lambda: written("a.png", gray_keyed(16)), NEAR_KEY),
    "rgb key": (lambda: written("a.png", rgb_keyed()), GREEN),
    "tiff alpha": (lambda: with_alpha("a.tif"), BLACK),
    "bmp alpha": (lambda: with_alpha("a.bmp"), BLACK),
    "png alpha, red background": (lambda: with_alpha("a.png", "'#108030'", "-background red", "PNG32:"), GREEN),
    "jp2 alpha": (lambda: jpeg_2000_alpha("PNG32:"), BLACK),
    "jp2 gray alpha": (lambda: jpeg_2000_alpha("-define png:color-type=4 PNG:"), BLACK),
}

SCALE = "{0}.Scale=1 / {0}.ScaleDPI=50 / {0}.ScaleMethod={1}"
CONVERT = "{0}.Convert=1 / {0}.ConvertMethod={1}"
SETTINGS = {
    **{f"indexed scaled {method}": SCALE.format("Indexed", method) for method in (0, 1, 2)},
    **{f"indexed to {name}": CONVERT.format("Indexed", method) for method, name in enumerate(("gray", "two", "b&w"))},
    "one bit scaled": SCALE.format("Monochrome", 0),
    **{f"colour scaled {method}": SCALE.format("Color", method) for method in (0, 2)},
    "colour scaled 2 to two": SCALE.format("Color", 2) + " / " + CONVERT.format("Color", 1),
}
INDEXED = [f"{kind} clear {at}" for kind in ("png2", "png4", "png8", "gif8") for at in ("first", "last")]
KEYED = ["gray key", "gray16 key", "rgb key"]

# Linear scaling meets every palette; the rest of the indexed settings, one palette of each format.
ROWS = ([(picture, "indexed scaled 0") for picture in INDEXED]
        + [(picture, setting) for picture in ("png8 clear first", "gif8 clear last")
           for setting in SETTINGS if setting.startswith("indexed") and setting != "indexed scaled 0"]
        + [(f"{kind} clear {at}", "one bit scaled") for kind in ("png1", "gif1") for at in ("first", "last")]
        + [(picture, setting) for picture in KEYED for setting in SETTINGS if setting.startswith("colour")]
        + [(picture, "colour scaled 2") for picture in ("tiff alpha", "bmp alpha", "jp2 alpha", "jp2 gray alpha")])
# A watermark's transparent colour, white unless it is given, is the key of the picture's own clear
# parts too; black is tried on pictures that have no black.
CASES = ([("ImagesToPDF", picture, setting) for picture, setting in ROWS]
         + [("watermark", picture, None) for picture in PICTURES]
         + [("watermark", picture, "Black") for picture in ("gray key", "rgb key", "png alpha, red background")])


def coloured_page(name):
    content = "{:.3f} {:.3f} {:.3f} rg 0 0 500 400 re f".format(*(level / 255 for level in PAGE_COLOUR))
    bodies = [
        "<</Type/Catalog/Pages 2 0 R>>",
        "<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox[0 0 500 400]>>",
        "<</Type/Page/Parent 2 0 R/Contents 4 0 R>>",
        f"<</Length {len(content)}>>stream\n{content}\nendstream",
    ]
    raw = "".join(f"{n} 0 obj {body} endobj\n" for n, body in enumerate(bodies, 1))
    pathlib.Path("raw.tmp").write_text(f"%PDF-1.4\n{raw}trailer <</Root 1 0 R/Size 5>>\n")
    shell(f"qpdf --warning-exit-0 raw.tmp {name}")


def rendering(file):
    """The first page at 72 dots an inch: width, height and RGB rows."""
    shell(f"pdftoppm -r 72 -f 1 -l 1 {file} page")
    data = next(pathlib.Path().glob("page*.ppm")).read_bytes()
    kind, width, height, _, pixels = data.split(maxsplit=4)
    assert kind == b"P6"
    return int(width), int(height), pixels


def region(image, left, top, right, bottom):
    width, _, pixels = image
    return {tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])
            for y in range(int(top), int(bottom)) for x in range(int(left), int(right))}


def opaque_box(image, below):
    """Left, top, right and bottom of what differs from the page."""
    width, height, pixels = image
    differs = [(x, y) for y in range(height) for x in range(width)
               if tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3]) != below]
    assert differs, "nothing of the picture is seen"
    xs, ys = [x for x, _ in differs], [y for _, y in differs]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


@pytest.mark.parametrize("tool, picture, setting", CASES, ids=[" ".join(filter(None, case)) for case in CASES])
def test_clear_parts_show_the_page_and_opaque_parts_keep_their_colour(tool, picture, setting):
    make, (colour, tolerance) = PICTURES[picture]
    name = make()
    if tool == "ImagesToPDF":
        korrin("ImagesToPDF", f"/i:{name}", "/o:out.pdf", options="[Document.Graphics] / " + SETTINGS[setting])
        below = (255, 255, 255)
    else:
        coloured_page("page.pdf")
        mark = ("[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground"
                f" / Type=Image / Image.FileName={name} / Image.TransparentColor={setting or 'White'}")
        korrin("OptimizePDF", "/i:page.pdf", "/o:out.pdf", options=mark)
        below = PAGE_COLOUR
    page_texts("out.pdf")
    image = rendering("out.pdf")
    # The picture stands in the middle of the page, and its left half is the first to differ from
    # it; a margin keeps clear of the smoothed edges.
    left, top, _, bottom = opaque_box(image, below)
    middle, margin = image[0] / 2, 4
    opaque = region(image, left + margin, top + margin, middle - margin, bottom - margin)
    clear = region(image, middle + margin, top + margin, 2 * middle - left - margin, bottom - margin)
    assert clear == {below}, "the clear half shows something else than the page"
    far = [pixel for pixel in opaque if max(abs(a - b) for a, b in zip(pixel, colour)) > tolerance]
    assert not far, f"opaque pixels off their colour, such as {sorted(far)[:3]}"


# A stamp is fitted to the page: one of 250 x 200 covers a page of 500 x 400 drawn at 36 dots an
# inch pixel for pixel. Each maker gives the picture and, for each pixel, its colour and opacity.
STAMP = (250, 200)


def gray_levels():
    levels = [[(x + y) * 255 // (sum(STAMP) - 2) for x in range(STAMP[0])] for y in range(STAMP[1])]
    return png(8, 0, [bytes(row) for row in levels], size=STAMP), [[((v,) * 3, 255) for v in row] for row in levels]


def one_bit():
    bits = [[(x // 8 + y // 8) % 2 for x in range(STAMP[0])] for y in range(STAMP[1])]
    rows = [bytes(sum(bit << (7 - i) for i, bit in enumerate(row[at:at + 8])) for at in range(0, STAMP[0], 8))
            for row in bits]
    return png(1, 0, rows, size=STAMP), [[((255 * bit,) * 3, 255) for bit in row] for row in bits]


def colour_alpha():
    """Red of every opacity, under a band of opaque white, the stamp's clear colour."""
    pixels = [[(255, 255, 255, 255) if y < 20 else (200, 30, 30, x * 255 // (STAMP[0] - 1)) for x in range(STAMP[0])]
              for y in range(STAMP[1])]
    shown = [[(pixel[:3], 0 if y < 20 else pixel[3]) for pixel in row] for y, row in enumerate(pixels)]
    return png(8, 6, [bytes(value for pixel in row for value in pixel) for row in pixels], size=STAMP), shown


def gray_alpha():
    alphas = [[(x + y) * 255 // (sum(STAMP) - 2) for x in range(STAMP[0])] for y in range(STAMP[1])]
    rows = [bytes(value for alpha in row for value in (40, alpha)) for row in alphas]
    return png(8, 4, rows, size=STAMP), [[((40,) * 3, alpha) for alpha in row] for row in alphas]


# The maker, the stamp's transparent colour and the depth that keeps the samples exact. A colour
# that no pixel has leaves a gray or 1-bit picture as it is; alpha between clear and opaque goes on
# as a soft mask, laid over the page.
STAMPS = {
    "gray, key in no pixel": (gray_levels, "Red", 8),
    "one bit, key in no pixel": (one_bit, "Red", 1),
    "colour with alpha and the key's colour": (colour_alpha, "White", None),
    "gray with alpha": (gray_alpha, "White", None),
}


def drawn(renderer, file):
    """The first page's pixels, as rows."""
    if renderer == "pdftoppm":
        shell(f"pdftoppm -r 36 -f 1 -l 1 {file} drawn")
        data = next(pathlib.Path().glob("drawn*.ppm")).read_bytes()
    else:
        shell(f"mutool draw -r 36 -o drawn.ppm {file} 1")
        data = pathlib.Path("drawn.ppm").read_bytes()
    _, width, height, _, pixels = data.split(maxsplit=4)
    assert (int(width), int(height)) == STAMP
    return [[tuple(pixels[3 * (y * STAMP[0] + x):3 * (y * STAMP[0] + x) + 3]) for x in range(STAMP[0])]
            for y in range(STAMP[1])]


def on_an_edge(want, x, y):
    """A renderer may smooth where the picture changes sharply."""
    return any(max(abs(a - b) for a, b in zip(want[near_y][near_x], want[y][x])) > 8
               for near_x, near_y in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))
               if 0 <= near_x < STAMP[0] and 0 <= near_y < STAMP[1])


@pytest.mark.parametrize("tool", ["OptimizePDF", "ImagesToPDF"])
@pytest.mark.parametrize("case", STAMPS)
def test_a_stamp_shows_its_picture_exactly_and_the_page_through_its_alpha(case, tool):
    make, clear, depth = STAMPS[case]
    content, shown = make()
    pathlib.Path("stamp.png").write_bytes(content)
    mark = ("[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground / Type=Image"
            f" / Image.FileName=stamp.png / Image.TransparentColor={clear}")
    if tool == "OptimizePDF":
        coloured_page("page.pdf")
        korrin(tool, "/i:page.pdf", "/o:out.pdf", options=mark)
        below = [[PAGE_COLOUR] * STAMP[0]] * STAMP[1]
    else:
        shell("convert -size 500x400 xc:'#{:02X}{:02X}{:02X}' page.png".format(*PAGE_COLOUR))
        page = "[Document.Page] / MediaBox=0,400,500,0"
        korrin(tool, "/i:page.png", "/o:bare.pdf", options=page)
        below = drawn("pdftoppm", "bare.pdf")
        korrin(tool, "/i:page.png", "/o:out.pdf", options=f"{page} / {mark}")
    shell("qpdf --check out.pdf")
    listed = [line.split() for line in shell("pdfimages -list out.pdf").splitlines()[2:]]
    stamp = next(line for line in listed if line[3:5] == [str(side) for side in STAMP] and line[2] == "image")
    if depth:
        assert int(stamp[7]) == depth and stamp[8] != "jpeg"
    else:
        assert any(line[2] == "smask" for line in listed), "the alpha went without a soft mask"
    want = [[tuple(round((level * alpha + under * (255 - alpha)) / 255) for level, under in zip(colour, below[y][x]))
             for x, (colour, alpha) in enumerate(row)] for y, row in enumerate(shown)]
    for renderer in ("pdftoppm", "mutool"):
        pixels = drawn(renderer, "out.pdf")
        off = [(x, y, pixels[y][x], want[y][x]) for y in range(STAMP[1]) for x in range(STAMP[0])
               if max(abs(a - b) for a, b in zip(pixels[y][x], want[y][x])) > 3 and not on_an_edge(want, x, y)]
        assert not off, f"{renderer}: {len(off)} pixels off, such as (x, y, drawn, shown) {off[:3]}"
