"""Usage: compare_subset.py ORIGINAL SUBSET FORM CHARACTER:CODE:WIDTH...

Fails unless fontTools finds each character's outline and width in the subset as in the original.
"""

import io
import sys

from fontTools import agl, cffLib, t1Lib, ttLib
from fontTools.pens.recordingPen import DecomposingRecordingPen


def draw(glyphs, name):
    pen = DecomposingRecordingPen(glyphs)
    glyph = glyphs[name]
    glyph.draw(pen)
    steps = [(verb, [point and (round(point[0], 2), round(point[1], 2)) for point in points])
             for verb, points in pen.value if points]
    return steps, glyph.width


def open_original(path):
    """Returns the glyphs, their names by character, and the units per em."""
    if path.endswith((".t1", ".pfb")):
        glyphs = t1Lib.T1Font(path, kind="PFB" if path.endswith(".pfb") else "OTHER").getGlyphSet()
        texts = {agl.toUnicode(name): name for name in glyphs.keys() if "." not in name}
        return glyphs, {ord(text): name for text, name in texts.items() if len(text) == 1}, 1000
    font = ttLib.TTFont(path, fontNumber=0)
    return font.getGlyphSet(), font.getBestCmap(), font["head"].unitsPerEm


def open_subset(path, two_byte):
    """Returns the glyphs and a function from a character and its code to the glyph's name."""
    data = open(path, "rb").read()
    if data[0] == 0:
        font = ttLib.TTFont(io.BytesIO(data), checkChecksums=2)
        assert ttLib.sfnt.calcChecksum(data) == 0xB1B0AFBA
        font.setGlyphOrder([f"g{number}" for number in range(font["maxp"].numGlyphs)])
        cmap = font.getBestCmap()
        return font.getGlyphSet(), lambda char, code: f"g{code}" if two_byte else cmap[char]
    fonts = cffLib.CFFFontSet()
    fonts.decompile(io.BytesIO(data), None)
    top = fonts[0]
    return top.CharStrings, lambda char, code: f"cid{code:05}" if two_byte else top.Encoding[code]


def main(original_path, subset_path, form, *entries):
    original, names, units = open_original(original_path)
    subset, name_in_subset = open_subset(subset_path, form == "2")
    for entry in entries:
        char, code, width = map(int, entry.split(":"))
        expected = draw(original, names[char])
        assert draw(subset, name_in_subset(char, code)) == expected, hex(char)
        assert abs(expected[1] * 1000 / units - width) <= 0.5, hex(char)


main(*sys.argv[1:])
