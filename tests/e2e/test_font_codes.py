"""Composite fonts whose codes are cut as their CMap says, and font streams that end early."""

import io
import pathlib
import zlib

import pytest

from documents import korrin, shell, work_folder  # noqa: F401
from test_unusual_files import raw_pdf, stream

PLAIN = "[Extraction.Text] / Type=Plain / Plain.CodePage=65001 / WordSpaceMode=Single / "
ONE_BYTE = b"<00> <FF>"
SHIFT_JIS = b"<00> <80> <8140> <9FFC> <A0> <DF> <E040> <FCFC>"
MIXED = b"Hi\x81\x40yo"


def cmap(codespace, extra=b"", name=b"Odd-H"):
    """An embedded CMap with the code space ranges `codespace` (none when empty); every code is
    CID 1, which is all that the judges need to read the text through ToUnicode."""
    ranges = codespace.split()
    body = b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    body += b"/CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> def\n"
    body += b"/CMapName /%s def /CMapType 1 def\n" % name
    if ranges:
        pairs = b"\n".join(b"%s %s" % (low, high) for low, high in zip(ranges[::2], ranges[1::2]))
        body += b"%d begincodespacerange\n%s\nendcodespacerange\n" % (len(ranges) // 2, pairs)
        body += b"%d begincidrange\n%s\nendcidrange\n" % (
            len(ranges) // 2, b"\n".join(b"%s %s 1" % (low, high) for low, high in zip(ranges[::2], ranges[1::2])))
    body += b"%s\nendcmap CMapName currentdict /CMap defineresource pop end end" % extra
    return body


def to_unicode(codespace, mapping):
    """`mapping` from the code's bytes to its text."""
    ranges = codespace.split()
    pairs = b"\n".join(b"%s %s" % (low, high) for low, high in zip(ranges[::2], ranges[1::2]))
    chars = b"\n".join(b"<%s> <%s>" % (code.hex().encode(), text.encode("utf-16-be").hex().encode())
                       for code, text in mapping.items())
    return (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
            b"%d begincodespacerange\n%s\nendcodespacerange\n%d beginbfchar\n%s\nendbfchar\n"
            b"endcmap CMapName currentdict /CMap defineresource pop end end"
            % (len(ranges) // 2, pairs, len(mapping), chars))


def ascii_map(text):
    return {character.encode(): character for character in text}


ORDERINGS = {b"/GBK2K-H": b"GB1", b"/GBK-EUC-H": b"GB1", b"/KSCms-UHC-H": b"Korea1", b"/KSC-EUC-H": b"Korea1",
             b"/B5pc-H": b"CNS1", b"/ETen-B5-H": b"CNS1", b"/HKscs-B5-H": b"CNS1", b"/UniCNS-UCS2-H": b"CNS1",
             b"/UniCNS-UTF16-H": b"CNS1"}


def type0_pdf(name, encoding, shown, mapping, codespace, extra=(), widths=b"", ordering=None):
    """One page that shows the bytes `shown`, or each of a list of them 30 apart, in a Type0 font
    with the Encoding `encoding` and, with `widths`, that W and a DW of 100; its ToUnicode
    (object 7) maps as `mapping` says, and without `mapping` it has none. `extra` are objects 9
    on."""
    ordering = ordering or ORDERINGS.get(encoding, b"Japan1")
    shows = b" 30 0 Td ".join(b"<%s> Tj" % part.hex().encode()
                              for part in (shown if isinstance(shown, list) else [shown]))
    raw_pdf(name, [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>>>",
        b"<</Type/Font/Subtype/Type0/BaseFont/Odd/Encoding %s/DescendantFonts[6 0 R]%s>>"
        % (encoding, b"/ToUnicode 7 0 R" if mapping else b""),
        b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>",
        stream(b"", b"BT /F 20 Tf 100 200 Td %s ET" % shows),
        b"<</Type/Font/Subtype/CIDFontType2/BaseFont/Odd/FontDescriptor 8 0 R"
        b"/DW %s/CIDSystemInfo<</Registry(Adobe)/Ordering(%s)/Supplement 2>>>>"
        % (b"100/W[%s]" % widths if widths else b"500", ordering),
        stream(b"", to_unicode(codespace, mapping)) if mapping else b"null",
        b"<</Type/FontDescriptor/FontName/Odd/Flags 4/FontBBox[0 0 1000 1000]/ItalicAngle 0/Ascent 800"
        b"/Descent -200/CapHeight 700/StemV 80>>",
        *extra])


def judged(file, with_mupdf):
    """The text of the only page, as poppler reads it, and MuPDF alike but for the spaces. MuPDF
    does not read the ToUnicode map of a font whose CMap uses a predefined one, or gives codes CIDs
    beyond the code space."""
    text = shell(f"pdftotext -raw {file} -").split()
    if with_mupdf:
        assert "".join(shell(f"mutool draw -q -F txt -o - {file} 2>/dev/null").split()) == "".join(text)
    return text


def korrin_text(file, status=0):
    """A run writes beside a file that is there already, rather than over it."""
    pathlib.Path("o.txt").unlink(missing_ok=True)
    message = korrin("TextFromPDF", f"/i:{file}", "/o:o.txt", options=PLAIN, status=status)
    return message, pathlib.Path("o.txt").read_text(encoding="utf-8-sig").split()


MIXED_MAP = {**ascii_map("Hiyo"), b"\x81\x40": "日"}


@pytest.mark.parametrize("encoding, shown, mapping, codespace, extra, words", [
    (b"9 0 R", b"Hello World", ascii_map("Hello World"), ONE_BYTE, [stream(b"/Type/CMap", cmap(ONE_BYTE))],
     ["Hello", "World"]),
    (b"9 0 R", MIXED, MIXED_MAP, SHIFT_JIS, [stream(b"/Type/CMap", cmap(SHIFT_JIS))], ["Hi日yo"]),
    (b"9 0 R", MIXED, MIXED_MAP, SHIFT_JIS, [stream(b"/Type/CMap/UseCMap/90ms-RKSJ-H", cmap(b""))], ["Hi日yo"]),
    (b"9 0 R", MIXED, MIXED_MAP, SHIFT_JIS, [stream(b"/Type/CMap", cmap(b"", b"/90ms-RKSJ-H usecmap"))],
     ["Hi日yo"]),
    (b"9 0 R", MIXED, MIXED_MAP, SHIFT_JIS,
     [stream(b"/Type/CMap/UseCMap 10 0 R", cmap(b"")), stream(b"/Type/CMap", cmap(SHIFT_JIS, name=b"Base-H"))],
     ["Hi日yo"]),
    (b"/90ms-RKSJ-H", MIXED, MIXED_MAP, SHIFT_JIS, [], ["Hi日yo"]),
    (b"/EUC-H", b"Hi\x8e\xb1yo\xa4\xa2", {**ascii_map("Hiyo"), b"\x8e\xb1": "ｱ", b"\xa4\xa2": "あ"},
     b"<00> <80> <8EA0> <8EDF> <A1A1> <FEFE>", [], ["Hiｱyoあ"]),
    (b"/GBK2K-H", b"Hi\xfe\x40yo", {**ascii_map("Hiyo"), b"\xfe\x40": "中"},
     b"<00> <7F> <8140> <FEFE> <81308130> <FE39FE39>", [], ["Hi中yo"]),
    (b"/KSCms-UHC-H", b"Hi\x81\x41yo", {**ascii_map("Hiyo"), b"\x81\x41": "갂"}, b"<00> <80> <8141> <FEFE>", [],
     ["Hi갂yo"]),
    (b"/B5pc-H", b"Hi\xa4\x40yo\xfd", {**ascii_map("Hiyo"), b"\xa4\x40": "一", b"\xfd": "©"},
     b"<00> <80> <A140> <FCFE> <FD> <FF>", [], ["Hi一yo©"]),
], ids=["one byte", "mixed", "UseCMap names one", "usecmap operator", "UseCMap stream", "Shift-JIS", "EUC",
        "GBK2K", "UHC", "Big5"])
def test_codes_are_cut_as_the_cmap_of_the_font_says(encoding, shown, mapping, codespace, extra, words):
    type0_pdf("a.pdf", encoding, shown, mapping, codespace, extra)
    assert judged("a.pdf", with_mupdf=b" R" in encoding and b"RKSJ" not in b"".join(extra)) == words
    assert korrin_text("a.pdf") == ("", words)


THREE_BYTES = b"<000000> <FFFFFF>"
FOUR_BYTES = b"<00000000> <FFFFFFFF>"
GB18030_LIKE = b"<00> <7F> <81308130> <FE39FE39>"


@pytest.mark.parametrize("codespace, shown, mapping, judge", [
    (THREE_BYTES, b"\0\1\x41\0\1\x42\0\2\x41", {b"\0\1\x41": "A", b"\0\1\x42": "B", b"\0\2\x41": "C"}, True),
    (FOUR_BYTES, b"\0\1\0\x41\0\1\0\x42", {b"\0\1\0\x41": "A", b"\0\1\0\x42": "B"}, False),
    (GB18030_LIKE, b"A\x81\x30\x81\x30\x81\x30\x81\x31", {b"A": "A", b"\x81\x30\x81\x30": "两", b"\x81\x30\x81\x31": "个"},
     False),
], ids=["three bytes", "four bytes", "one and four bytes"])
def test_codes_longer_than_two_bytes_are_told_apart_by_all_their_bytes(codespace, shown, mapping, judge):
    """Each pair of codes shares its first two bytes. Poppler reads no ToUnicode map of 4-byte
    codes."""
    words = ["".join(mapping.values())]
    type0_pdf("a.pdf", b"9 0 R", shown, mapping, codespace, [stream(b"/Type/CMap", cmap(codespace))])
    if judge:
        assert judged("a.pdf", with_mupdf=True) == words
    assert korrin_text("a.pdf") == ("", words)


def test_the_widths_of_codes_are_those_of_the_cids_that_an_embedded_cmap_gives_them():
    """Each code is a CID 1000 above it, 500 wide: the second string goes on where the first ends,
    and were its codes taken for CIDs it would stand apart."""
    codes = cmap(ONE_BYTE).replace(b"<00> <FF> 1\n", b"<00> <FF> 1000\n")
    type0_pdf("a.pdf", b"9 0 R", [b"Hel", b"lo"], ascii_map("Hello"), ONE_BYTE, [stream(b"/Type/CMap", codes)],
              widths=b"1000 1255 500")
    assert judged("a.pdf", with_mupdf=False) == ["Hello"]
    assert korrin_text("a.pdf") == ("", ["Hello"])


@pytest.mark.parametrize("encoding, shown, words", [
    (b"/90ms-RKSJ-H", b"Hi\x82\xa0\xb1", ["Hiあｱ"]),
    (b"/EUC-H", b"Hi\xa4\xa2", ["Hiあ"]),
    (b"/GBK-EUC-H", b"\xd6\xd0\xce\xc4", ["中文"]),
    (b"/ETen-B5-H", b"Hi\xa4\xa4", ["Hi中"]),
    (b"/KSC-EUC-H", b"Hi\xb0\xa1", ["Hi가"]),
    (b"/UniJIS-UCS2-H", "Hiあ".encode("utf-16-be"), ["Hiあ"]),
    # The Hong Kong set, which Big5 holds in its user-defined areas and Unicode text made through
    # them in private use, in each of those areas.
    (b"/HKscs-B5-H", b"Hi\x93\xc7\xfa\x40\x8e\x40\xc6\xa1\x87\x40\xa4\xa4", ["Hi𥕛𠕇𣻗①䏰中"]),
    (b"/UniCNS-UTF16-H", "Hi胡\ue687\ue000".encode("utf-16-be"), ["Hi胡𥕛𠕇"]),
    (b"/UniCNS-UCS2-H", "Hi\ue687\ue311".encode("utf-16-be"), ["Hi𥕛𣻗"]),
])
def test_codes_of_a_predefined_cmap_without_tounicode_are_read_as_its_characters(encoding, shown, words):
    type0_pdf("a.pdf", encoding, shown, None, b"")
    assert judged("a.pdf", with_mupdf=True) == words
    assert korrin_text("a.pdf") == ("", words)


def roman_cids(text):
    return b"".join((ord(character) - 0x1F).to_bytes(2, "big") for character in text)


@pytest.mark.parametrize("ordering, encoding, shown, extra, words", [
    (b"Japan1", b"/Identity-H", roman_cids("Hi \\5|"), [], ["Hi", "¥5¦"]),
    (b"GB1", b"/Identity-H", roman_cids("Hi \\5|"), [], ["Hi", "\\5|"]),
    (b"CNS1", b"/Identity-H", roman_cids("Hi \\5|"), [], ["Hi", "\\5|"]),
    (b"Korea1", b"/Identity-H", roman_cids("Hi \\5|"), [], ["Hi", "\\5|"]),
    (b"Japan1", b"9 0 R", b"Hi \\5|", [stream(b"/Type/CMap", cmap(b"<20> <7E>"))], ["Hi", "¥5¦"]),
    (b"Japan1", b"/Identity-H", bytes.fromhex("03da029403ad03bf03c403de03c303e7000105fd08c8"), [],
     ["マーケットモデル", "漢字"]),
    (b"GB1", b"/Identity-H", bytes.fromhex("11cf0ed312330e38"), [], ["中文字体"]),
    (b"CNS1", b"/Identity-H", bytes.fromhex("143f1717029502d6"), [], ["繁體中文"]),
    (b"Korea1", b"/Identity-H", bytes.fromhex("0ce004b409af000104d6051c"), [], ["한국어", "글꼴"]),
    # Half-width forms of Roman letters and digits, and an older form of an ideograph.
    (b"Japan1", b"/Identity-H", bytes.fromhex("010b012a013d00011deb"), [], ["Dcv", "祇"]),
    (b"CNS1", b"/Identity-H", bytes.fromhex("35683569"), [], ["89"]),
    (b"Korea1", b"/Identity-H", bytes.fromhex("1fa9"), [], ["+"]),
])
def test_cids_without_any_other_text_are_read_as_the_characters_of_their_collection(
        ordering, encoding, shown, extra, words):
    """A font of the Chinese, Japanese or Korean collection whose program gives no text: its CIDs are
    the characters of the collection."""
    type0_pdf("a.pdf", encoding, shown, None, b"", extra, ordering=ordering)
    assert judged("a.pdf", with_mupdf=True) == words
    assert korrin_text("a.pdf") == ("", words)


def test_a_glyph_of_several_characters_gives_them_all():
    """A square of "sec" and a double parenthesis; Poppler leaves such a glyph out."""
    for ordering, shown, text in [(b"Japan1", "1ffd", "sec"), (b"Korea1", "200f", "((")]:
        type0_pdf("a.pdf", b"/Identity-H", bytes.fromhex(shown), None, b"", ordering=ordering)
        assert shell("mutool draw -q -F txt -o - a.pdf 2>/dev/null").split() == [text]
        assert korrin_text("a.pdf") == ("", [text])


@pytest.mark.parametrize("ordering, shown", [
    # A glyph of the Japanese collection that stands for no character.
    (b"Japan1", "03da3c54029403ad"),
    # A character of Hong Kong that has no code point but a private one.
    (b"CNS1", "0cc044df0cc00cc0"),
])
def test_a_cid_of_no_known_character_gives_no_text_and_names_the_font(ordering, shown):
    type0_pdf("a.pdf", b"/Identity-H", bytes.fromhex(shown), None, b"", ordering=ordering)
    message, words = korrin_text("a.pdf")
    assert len(words) == 1 and len(words[0]) == 3
    # Poppler writes the private code point.
    assert "".join(c for c in "".join(judged("a.pdf", with_mupdf=False)) if not "\ue000" <= c <= "\uf8ff") == words[0]
    assert message.startswith("Z:") and message.count("\n") == 1
    assert message.endswith("a.pdf, page 1: Warning: [PDFqv Pro 35] Text of a font is not known: font /Odd draws "
                            "glyphs of its "
                            "character collection that stand for no known character, and they are left out\n")


@pytest.mark.parametrize("encoding, extra", [
    (b"/Potato-H", []),
    (b"9 0 R", [stream(b"/Type/CMap", cmap(b""))]),
    (b"9 0 R", [stream(b"/Type/CMap/UseCMap/Potato-H", cmap(b""))]),
], ids=["unknown name", "no code space", "uses an unknown one"])
def test_a_font_whose_code_lengths_are_not_known_is_named(encoding, extra):
    type0_pdf("a.pdf", encoding, MIXED, MIXED_MAP, SHIFT_JIS, extra)
    message, _ = korrin_text("a.pdf", status=1)
    [line] = [line.split("\\")[-1] for line in message.splitlines()]
    assert line.startswith("a.pdf, page 1: Error: ") and line.endswith(
        "Invalid font: the program does not know how long the codes of font /Odd are, and takes them as two bytes each")


LIBERATION = pathlib.Path("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf")
SHOWN = "ZYXWVUTSRQ"


def cut_flate(data):
    """Flate data that ends after two thirds."""
    packed = zlib.compress(data)
    return packed[:len(packed) * 2 // 3]


def long_to_unicode():
    """Codes a to j stand for SHOWN; the codes above 127 that follow fill the map."""
    mapping = {bytes([0x61 + i]): character for i, character in enumerate(SHOWN)}
    mapping.update({bytes([code]): chr(0x4E00 + code) for code in range(0x80, 0x100)})
    return to_unicode(ONE_BYTE, mapping)


def glyph_map():
    """A CIDToGIDMap in which CIDs 1 to 10 are the glyphs of SHOWN in LiberationSans, followed by
    enough others that two thirds of its Flate data hold the first ten."""
    from fontTools.ttLib import TTFont
    font = TTFont(LIBERATION)
    cmap = font.getBestCmap()
    gids = [0] + [font.getGlyphID(cmap[ord(character)]) for character in SHOWN]
    gids += [n * 7919 % len(font.getGlyphOrder()) for n in range(500)]
    return b"".join(gid.to_bytes(2, "big") for gid in gids)


def damaged_font_pdf(name, part):
    """One page that shows SHOWN in a font whose `part` ends early; any other `part` is whole."""
    shown_one_byte = b"(abcdefghij)"
    shown_cids = b"<" + b"".join(b"%04x" % cid for cid in range(1, 11)) + b">"
    if part == "ToUnicode map":
        font, shown = b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/ToUnicode 6 0 R>>", shown_one_byte
        extra = [stream(b"/Filter/FlateDecode", cut_flate(long_to_unicode()))]
    elif part == "CMap":
        filler = b"%d begincidrange\n%s\nendcidrange\n" % (
            100, b"\n".join(b"<%02x> <%02x> %d" % (code, code, code) for code in range(0x80, 0xE4)))
        font = (b"<</Type/Font/Subtype/Type0/BaseFont/Odd/Encoding 6 0 R/DescendantFonts[7 0 R]/ToUnicode 8 0 R>>")
        shown = shown_one_byte
        # Two thirds of the CMap hold its code space ranges.
        extra = [stream(b"/Type/CMap/Filter/FlateDecode", cut_flate(cmap(ONE_BYTE, extra=filler))),
                 b"<</Type/Font/Subtype/CIDFontType2/BaseFont/Odd/DW 500"
                 b"/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>>>",
                 stream(b"", long_to_unicode())]
    else:
        program = LIBERATION.read_bytes()
        cid_map = glyph_map()
        program_data = cut_flate(program) if part == "program" else zlib.compress(program)
        map_data = cut_flate(cid_map) if part == "CIDToGIDMap" else zlib.compress(cid_map)
        font = b"<</Type/Font/Subtype/Type0/BaseFont/Liberation/Encoding/Identity-H/DescendantFonts[7 0 R]>>"
        shown = shown_cids
        extra = [stream(b"/Filter/FlateDecode", program_data),
                 b"<</Type/Font/Subtype/CIDFontType2/BaseFont/Liberation/FontDescriptor 8 0 R/CIDToGIDMap 9 0 R"
                 b"/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>>>",
                 b"<</Type/FontDescriptor/FontName/Liberation/Flags 32/FontBBox[0 0 1000 1000]/ItalicAngle 0"
                 b"/Ascent 800/Descent -200/CapHeight 700/StemV 80/FontFile2 6 0 R>>",
                 stream(b"/Filter/FlateDecode", map_data)]
    raw_pdf(name, [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>>>",
        font, b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>",
        stream(b"", b"BT /F 20 Tf 100 200 Td %s Tj ET" % shown), *extra])


@pytest.mark.parametrize("part, font, judges", [
    ("ToUnicode map", "Helvetica", ["poppler", "MuPDF"]),
    ("CMap", "Odd", ["poppler"]),
    ("CIDToGIDMap", "Liberation", []),
    ("program", "Liberation", []),
])
def test_a_font_stream_that_ends_early_is_used_as_far_as_it_goes_and_named(part, font, judges):
    """Neither judge reads text through a TrueType program without a ToUnicode map."""
    damaged_font_pdf("whole.pdf", None)
    assert korrin_text("whole.pdf") == ("", [SHOWN])
    damaged_font_pdf("a.pdf", part)
    if judges:
        assert judged("a.pdf", with_mupdf="MuPDF" in judges) == [SHOWN]
    message, words = korrin_text("a.pdf")
    assert words == [SHOWN]
    [line] = [line.split("\\")[-1] for line in message.splitlines()]
    assert line.startswith("a.pdf, page 1: Warning: ") and line.endswith(
        f"Invalid font: the {part} of font /{font} is damaged or ends early, and what could be read of it is used")


def program_with_cmap(font, cmap):
    """The font with the one cmap subtable `cmap`: "Macintosh" (its own), or "symbol", which puts
    the characters of Latin-1 at 0xF000 above their codes."""
    from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
    if cmap == "Macintosh":
        font["cmap"].tables = [font["cmap"].getcmap(1, 0)]
    else:
        unicode = font["cmap"].getcmap(3, 1).cmap
        symbol = CmapSubtable.newSubtable(4)
        symbol.platformID, symbol.platEncID, symbol.language = 3, 0, 0
        symbol.cmap = {0xF000 | code: unicode[code] for code in range(0x20, 0x100) if code in unicode}
        font["cmap"].tables = [symbol]
    saved = io.BytesIO()
    font.save(saved)
    return saved.getvalue()


def true_type_pdf(name, kind, text, cmap="Unicode"):
    """One page that shows `text` in LiberationSans, embedded whole without a ToUnicode map, whose
    cmap gives '-' and U+00AD one glyph, and ' ' and U+00A0 another, named for the latter two;
    `cmap` names the only subtable the font keeps where it is not the Unicode one."""
    from fontTools.ttLib import TTFont
    font = TTFont(LIBERATION)
    data = LIBERATION.read_bytes() if cmap == "Unicode" else program_with_cmap(font, cmap)
    program = stream(b"/Filter/FlateDecode", zlib.compress(data))
    descriptor = (b"<</Type/FontDescriptor/FontName/Liberation/Flags %d/FontBBox[0 0 1000 1000]/ItalicAngle 0"
                  b"/Ascent 800/Descent -200/CapHeight 700/StemV 80/FontFile2 6 0 R>>"
                  % (4 if kind == "symbolic" else 32))
    if kind == "composite":
        cmap = font.getBestCmap()
        shown = b"<%s>" % b"".join(b"%04x" % font.getGlyphID(cmap[ord(c)]) for c in text)
        fonts = [b"<</Type/Font/Subtype/Type0/BaseFont/Liberation/Encoding/Identity-H/DescendantFonts[8 0 R]>>",
                 b"<</Type/Font/Subtype/CIDFontType2/BaseFont/Liberation/FontDescriptor 7 0 R/DW 600"
                 b"/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>>>"]
    else:
        shown = b"(%s)" % text.encode()
        fonts = [b"<</Type/Font/Subtype/TrueType/BaseFont/Liberation/FirstChar 32/LastChar 126/Widths[%s]"
                 b"/FontDescriptor 7 0 R>>" % b" ".join([b"600"] * 95)]
    raw_pdf(name, [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>>>",
        fonts[0], b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>",
        stream(b"", b"BT /F 20 Tf 30 200 Td %s Tj ET" % shown), program, descriptor, *fonts[1:]])


@pytest.mark.parametrize("kind, judge, cmap", [
    ("plain", True, "Unicode"), ("symbolic", True, "Unicode"), ("composite", False, "Unicode"),
    ("plain", True, "Macintosh"), ("symbolic", True, "Macintosh"), ("symbolic", True, "symbol"),
])
def test_a_glyph_that_several_characters_share_reads_as_the_plain_one(kind, judge, cmap):
    """MuPDF reads the glyphs by their names, and neither judge reads a composite TrueType font
    without a ToUnicode map."""
    text = "Well-known a-b words"
    true_type_pdf("a.pdf", kind, text, cmap)
    if judge:
        assert shell("pdftotext -raw a.pdf -").strip() == text
    message = korrin("TextFromPDF", "/i:a.pdf", "/o:o.txt", options=PLAIN)
    assert (message, pathlib.Path("o.txt").read_text(encoding="utf-8-sig").strip()) == ("", text)


def used_cmap(encoding, operator=False):
    """An embedded CMap of no ranges of its own that uses the predefined `encoding`, by its
    UseCMap entry or by the usecmap operator."""
    if operator:
        return stream(b"/Type/CMap", cmap(b"", b"/%s usecmap" % encoding))
    return stream(b"/Type/CMap/UseCMap/%s" % encoding, cmap(b""))


VERTICAL = "縦書きの文章"
BEYOND = "𠮟る"


@pytest.mark.parametrize("encoding, extra, ordering, shown, words, with_mupdf", [
    (b"9 0 R", [used_cmap(b"90ms-RKSJ-H")], b"Japan1", VERTICAL.encode("cp932"), [VERTICAL], False),
    (b"9 0 R", [used_cmap(b"90ms-RKSJ-V", operator=True)], b"Japan1", VERTICAL.encode("cp932"), [VERTICAL],
     False),
    (b"9 0 R", [used_cmap(b"EUC-H", operator=True)], b"Japan1", VERTICAL.encode("euc_jp"), [VERTICAL], False),
    (b"9 0 R", [used_cmap(b"GBK-EUC-H")], b"GB1", "中文字".encode("gbk"), ["中文字"], False),
    (b"9 0 R", [stream(b"/Type/CMap/UseCMap 10 0 R", cmap(b"")), used_cmap(b"90ms-RKSJ-H")], b"Japan1",
     VERTICAL.encode("cp932"), [VERTICAL], False),
    (b"9 0 R", [used_cmap(b"UniJIS-UTF16-H")], b"Japan1", BEYOND.encode("utf-16-be"), [BEYOND], False),
    (b"/UniJIS-UTF16-H", [], b"Japan1", BEYOND.encode("utf-16-be"), [BEYOND], True),
    (b"/UniJIS-UTF16-V", [], b"Japan1", BEYOND.encode("utf-16-be"), [BEYOND], True),
], ids=["UseCMap", "usecmap vertical", "usecmap EUC", "UseCMap GBK", "through another", "UseCMap UTF-16",
        "UTF-16", "UTF-16 vertical"])
def test_codes_of_an_embedded_cmap_that_uses_a_predefined_one_are_read_as_it_reads_them(
        encoding, extra, ordering, shown, words, with_mupdf):
    """Without a ToUnicode map. MuPDF reads no embedded CMap that uses a predefined one; poppler
    parts the characters of a column."""
    type0_pdf("a.pdf", encoding, shown, None, b"", extra, ordering=ordering)
    assert "".join(judged("a.pdf", with_mupdf=with_mupdf)) == "".join(words)
    assert korrin_text("a.pdf") == ("", words)


def cut_to_unicode(cut):
    """A map of codes a to j to SHOWN that ends early as `cut` says, or else is whole."""
    chars = b"".join(b"<%02x> <%04x>\n" % (0x61 + i, ord(c)) for i, c in enumerate(SHOWN))
    array = b"<61> <6a> [%s" % b" ".join(b"<%04x>" % ord(c) for c in SHOWN)
    head = b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n1 begincodespacerange\n<00> <FF>\n" \
           b"endcodespacerange\n"
    return head + {"in characters": b"11 beginbfchar\n%s<6b> <00" % chars,
                   "before the end of ranges": b"1 beginbfrange\n%s]\n" % array,
                   "in an array": b"1 beginbfrange\n%s <00" % array,
                   None: b"1 beginbfrange\n%s]\nendbfrange\nendcmap end end" % array}[cut]


def helvetica_pdf(name, to_unicode):
    raw_pdf(name, [
        b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>>>",
        b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/ToUnicode 6 0 R>>",
        b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>",
        stream(b"", b"BT /F 20 Tf 100 200 Td (abcdefghij) Tj ET"), stream(b"", to_unicode)])


@pytest.mark.parametrize("cut", ["in characters", "before the end of ranges", "in an array"])
def test_a_tounicode_map_that_ends_early_unpacked_is_used_as_far_as_it_goes_and_named(cut):
    """The judges read the whole map, and none of one that ends early."""
    helvetica_pdf("whole.pdf", cut_to_unicode(None))
    assert judged("whole.pdf", with_mupdf=True) == [SHOWN]
    assert korrin_text("whole.pdf") == ("", [SHOWN])
    helvetica_pdf("a.pdf", cut_to_unicode(cut))
    message, words = korrin_text("a.pdf")
    assert words == [SHOWN]
    [line] = [line.split("\\")[-1] for line in message.splitlines()]
    assert line.startswith("a.pdf, page 1: Warning: ") and line.endswith(
        "Invalid font: the ToUnicode map of font /Helvetica is damaged or ends early, and what could be read of "
        "it is used")


@pytest.mark.parametrize("cut", [b"<80> <F", b"<00> <7F> 1\n<80> <F"],
                         ids=["in the code space", "in the CID ranges"])
def test_an_embedded_cmap_that_ends_early_unpacked_is_used_as_far_as_it_goes_and_named(cut):
    """The first range of each section is whole: the codes are one byte, and stand for SHOWN
    through the ToUnicode map. Poppler reads the whole CMap, and MuPDF no CMap of ranges that
    overlap."""
    whole = cmap(b"<00> <7F> <80> <FF>")
    for name, data in (("whole.pdf", whole), ("a.pdf", whole[:whole.index(cut) + len(cut)])):
        raw_pdf(name, [
            b"<</Type/Catalog/Pages 2 0 R>>",
            b"<</Type/Pages/Count 1/Kids[4 0 R]/MediaBox[0 0 500 400]/Resources<</Font<</F 3 0 R>>>>>>",
            b"<</Type/Font/Subtype/Type0/BaseFont/Odd/Encoding 6 0 R/DescendantFonts[7 0 R]/ToUnicode 8 0 R>>",
            b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>",
            stream(b"", b"BT /F 20 Tf 100 200 Td (abcdefghij) Tj ET"), stream(b"/Type/CMap", data),
            b"<</Type/Font/Subtype/CIDFontType2/BaseFont/Odd/DW 500"
            b"/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>>>",
            stream(b"", long_to_unicode())])
    assert judged("whole.pdf", with_mupdf=False) == [SHOWN]
    assert korrin_text("whole.pdf") == ("", [SHOWN])
    message, words = korrin_text("a.pdf")
    assert words == [SHOWN]
    [line] = [line.split("\\")[-1] for line in message.splitlines()]
    assert line.startswith("a.pdf, page 1: Warning: ") and line.endswith(
        "Invalid font: the CMap of font /Odd is damaged or ends early, and what could be read of it is used")
