#include <gmock/gmock.h>

#include "base/text/text_decoding.h"
#include "base/text/unicode.h"
#include "base/text/utf16_evidence.h"

namespace {

// Each character that the code page and UTF-8 spell differently, and some that only UTF spells.
const WString kText = W("\u20AC \u201Cq\u201D \u2013 \u0152 \u00E9 \u041C\u0438\u0440 \u4E2D");
const WString kChinese = W("\u4E1C\u4EAC\u662F\u65E5\u672C\u7684\u9996\u90FD");
const WString kJapanese = W("\u3053\u3093\u306B\u3061\u306F\u4E16\u754C");
const WString kKorean = W("\uD55C\uAD6D\uC5B4\uD14D\uC2A4\uD2B8");
const WString kCodePageText = W("\u20AC \u201Cq\u201D \u2013 \u0152 \u00E9");

Bytes operator+(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

Bytes Utf16(WStringView text, ByteOrder order, bool mark) {
  return Str_ToUtf16Bytes((mark ? WString(1, kByteOrderMark) : WString()) + WString(text), order);
}

Bytes FromText(std::string_view text) { return ToBytes(AsBytes(text)); }

struct Case {
  const char* name;
  Bytes bytes;
  WString text;
  TextEncoding encoding;
  std::vector<size_t> undecodable_lines;
  std::vector<size_t> control_lines;
  std::vector<size_t> utf16_lines;
};

TEST(TextDecoding, OneRuleForEveryEncodingOfAText) {
  const std::string utf8 = Str_ToUtf8(kText);
  const WString lines = W("a\r\nb\u20AC\rc\nd");
  const Case cases[] = {
      {"UTF-8 with its mark", FromText(std::string(kUtf8Mark) + utf8), kText, TextEncoding::kUtf8},
      {"UTF-8 without one", FromText(utf8), kText, TextEncoding::kUtf8},
      {"UTF-16 LE, mark", Utf16(kText, ByteOrder::kLittle, true), kText,
       TextEncoding::kUtf16Little},
      {"UTF-16 BE, mark", Utf16(kText, ByteOrder::kBig, true), kText, TextEncoding::kUtf16Big},
      {"UTF-16 LE, none", Utf16(kText, ByteOrder::kLittle, false), kText,
       TextEncoding::kUtf16Little},
      {"UTF-16 BE, none", Utf16(kText, ByteOrder::kBig, false), kText, TextEncoding::kUtf16Big},
      {"code page", FromText("\x80 \x93q\x94 \x96 \x8C \xE9"), kCodePageText,
       TextEncoding::kCodePage},
      {"ASCII", FromText("plain"), W("plain"), TextEncoding::kCodePage},
      {"empty", {}, W(""), TextEncoding::kCodePage},
      // Bytes that do not decode are named by their line, whichever way lines end.
      {"UTF-8 mark, bad byte",
       FromText("\xEF\xBB\xBF"
                "a\r\nb\xE2\x82\xAC\rc\xE9\nd"),
       W("a\r\nb\u20AC\rc\uFFFD\nd"),
       TextEncoding::kUtf8,
       {3}},
      {"UTF-8 surrogate",
       FromText("\xEF\xBB\xBF"
                "a\n\xED\xA0\x80"),
       W("a\n\uFFFD"),
       TextEncoding::kUtf8,
       {2}},
      {"UTF-16 lone surrogate",
       Utf16(WString(W("a\nb")) + WChar(0xD800) + W("\nc") + WChar(0xDC00), ByteOrder::kLittle,
             true),
       W("a\nb\uFFFD\nc\uFFFD"),
       TextEncoding::kUtf16Little,
       {2, 3}},
      {"UTF-16 odd length",
       FromText(std::string_view("\xFF\xFE"
                                 "a\0b\0c",
                                 7)),
       W("ab\uFFFD"),
       TextEncoding::kUtf16Little,
       {1}},
      {"code page, undefined byte",
       FromText("a\r\nb\x81"),
       W("a\r\nb\uFFFD"),
       TextEncoding::kCodePage,
       {2}},
      // Not UTF-8 as a whole, so the UTF-8 in it is the code page's too.
      {"mixed", FromText("\xC3\xA9 \xE9"), W("\u00C3\u00A9 \u00E9"), TextEncoding::kCodePage},
      {"a stray zero byte",
       FromText(std::string_view("[section]\nkey=a value of some length\0\n", 38)),
       WString(W("[section]\nkey=a value of some length")) + WChar{0} + W("\n"),
       TextEncoding::kCodePage,
       {},
       {2}},
      {"line ends", Utf16(lines, ByteOrder::kBig, false), lines, TextEncoding::kUtf16Big},
      // Short texts whose zero bytes are few: a stray one is named by its line, and UTF-16 of
      // another script than Latin has them beside its blanks and line ends.
      {"a stray zero byte in a short text",
       FromText(std::string_view("Gr\xC3\xBC\xC3\x9F"
                                 "e\0 aus K\xC3\xB6ln",
                                 18)),
       WString(W("Gr\u00FC\u00DFe")) + WChar{0} + W(" aus K\u00F6ln"),
       TextEncoding::kUtf8,
       {},
       {1}},
      {"UTF-16 of Chinese, none", Utf16(W("\u4E2D\u6587\r\n\u4E2D"), ByteOrder::kLittle, false),
       W("\u4E2D\u6587\r\n\u4E2D"), TextEncoding::kUtf16Little},
      {"UTF-16 of Cyrillic, none",
       Utf16(W("\u041C\u0438\u0440 \u041C\u0438\u0440"), ByteOrder::kBig, false),
       W("\u041C\u0438\u0440 \u041C\u0438\u0440"), TextEncoding::kUtf16Big},
      // Without a zero byte, by the units of one script whose reading in the code page is noise.
      {"UTF-16 of Cyrillic, no blank",
       Utf16(W("\u041C\u0438\u0440\u041C"), ByteOrder::kLittle, false),
       W("\u041C\u0438\u0440\u041C"), TextEncoding::kUtf16Little},
      {"UTF-16 BE of Cyrillic, no blank",
       Utf16(W("\u041C\u043E\u0441\u043A\u0432\u0430"), ByteOrder::kBig, false),
       W("\u041C\u043E\u0441\u043A\u0432\u0430"), TextEncoding::kUtf16Big},
      {"UTF-16 of Chinese alone", Utf16(kChinese, ByteOrder::kLittle, false), kChinese,
       TextEncoding::kUtf16Little},
      {"UTF-16 BE of Chinese alone", Utf16(kChinese, ByteOrder::kBig, false), kChinese,
       TextEncoding::kUtf16Big},
      {"UTF-16 BE of kana and ideographs", Utf16(kJapanese, ByteOrder::kBig, false), kJapanese,
       TextEncoding::kUtf16Big},
      {"UTF-16 of ideographs, a zero byte",
       Utf16(W("\u4E00\u4E8C\u4E09"), ByteOrder::kLittle, false), W("\u4E00\u4E8C\u4E09"),
       TextEncoding::kUtf16Little},
      // Two syllables that read as Hangul in either order: the code page's reading is kept, and
      // named.
      {"possibly UTF-16",
       Utf16(W("\uC548\uB155"), ByteOrder::kLittle, false),
       W("H\u00C5U\u00B1"),
       TextEncoding::kCodePage,
       {},
       {},
       {1}},
      // Hangul whose other reading is letters and signs of the code page, each a character that a
      // text may hold: the code page is kept, and UTF-16 named.
      {"UTF-16 of Hangul, a reading of the code page",
       Utf16(kKorean, ByteOrder::kLittle, false),
       W("\\\u00D5m\u00AD\u00B4\u00C5M\u00D1\u00A4\u00C2\u00B8\u00D2"),
       TextEncoding::kCodePage,
       {},
       {},
       {1}},
      {"signs of the code page and a line end",
       FromText("\x95\x99\x80\n"),
       W("\u2022\u2122\u20AC\n"),
       TextEncoding::kCodePage,
       {},
       {},
       {1}},
      // UTF-8 that decodes whole is UTF-8, though its bytes read as ideographs or Hangul too.
      {"UTF-8 of Turkish", FromText("\xC4\x9F\xC4\xB1\xC4\xB1"), W("\u011F\u0131\u0131"),
       TextEncoding::kUtf8},
      {"UTF-8 of Turkish capitals", FromText("\xC4\xB0\xC5\x9E"), W("\u0130\u015E"),
       TextEncoding::kUtf8},
      {"UTF-8 of signs", FromText("\xC3\x97\xC3\xB7"), W("\u00D7\u00F7"), TextEncoding::kUtf8},
      {"UTF-8 of a doubled sign", FromText("\xC2\xA7\xC2\xA7"), W("\u00A7\u00A7"),
       TextEncoding::kUtf8},
      // Text of the code page and UTF-8 that read as UTF-16 of one script too, and are no noise.
      {"German of the code page", FromText("K\xF6ln"), W("K\u00F6ln"), TextEncoding::kCodePage},
      {"German of the code page, 2",
       FromText("Stra\xDF"
                "e"),
       W("Stra\u00DFe"), TextEncoding::kCodePage},
      {"German of the code page, 3", FromText("Z\xFCrich"), W("Z\u00FCrich"),
       TextEncoding::kCodePage},
      {"German of the code page, 4", FromText("G\xF6teborg"), W("G\u00F6teborg"),
       TextEncoding::kCodePage},
      {"UTF-8 of Chinese alone", FromText(Str_ToUtf8(kChinese)), kChinese, TextEncoding::kUtf8},
      {"ASCII of even length", FromText("ab.pdf"), W("ab.pdf"), TextEncoding::kCodePage},
      {"ASCII words of even length", FromText("hello world!"), W("hello world!"),
       TextEncoding::kCodePage},
      {"UTF-8 with a stray byte of the code page",
       FromText("Gr\xC3\xBC\xC3\x9F"
                "e\n\xE9t\xC3\xA9"),
       W("Gr\u00FC\u00DFe\n\uFFFDt\u00E9"),
       TextEncoding::kUtf8,
       {2}},
      // Files joined into one keep each one's mark, which is dropped.
      {"joined UTF-8 files",
       FromText("\xEF\xBB\xBF"
                "a.txt\r\n\xEF\xBB\xBF"
                "b.txt"),
       W("a.txt\r\nb.txt"), TextEncoding::kUtf8},
      {"joined UTF-16 files", Utf16(W("\uFEFFa\n\uFEFFb"), ByteOrder::kLittle, false), W("a\nb"),
       TextEncoding::kUtf16Little},
      {"UTF-32 LE, mark",
       FromText(std::string_view("\xFF\xFE\0\0"
                                 "a\0\0\0\x2D\x4E\0\0",
                                 12)),
       W("a\u4E2D"), TextEncoding::kUtf32Little},
      {"UTF-32 BE, mark", FromText(std::string_view("\0\0\xFE\xFF\0\x01\xF6\x00", 8)),
       W("\U0001F600"), TextEncoding::kUtf32Big},
      // The marks of files joined to the first are none of the text's characters.
      {"UTF-8 files joined, each with its mark",
       FromText(std::string(kUtf8Mark) + "one\n" + std::string(kUtf8Mark) + "two " +
                std::string(kUtf8Mark) + "\xC3\xA9"),
       W("one\ntwo \u00E9"), TextEncoding::kUtf8},
      {"an ASCII file joined to a UTF-8 one with its mark",
       FromText("one\n" + std::string(kUtf8Mark) + "two"), W("one\ntwo"), TextEncoding::kUtf8},
      {"UTF-16 files joined, each with its mark",
       Utf16(W("one\n\uFEFFtwo"), ByteOrder::kLittle, true), W("one\ntwo"),
       TextEncoding::kUtf16Little},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedText decoded = Str_DecodeText(c.bytes);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_EQ(decoded.undecodable_lines, c.undecodable_lines);
    EXPECT_EQ(decoded.control_lines, c.control_lines);
    EXPECT_EQ(decoded.utf16_lines, c.utf16_lines);
  }
}

// Short UTF-16 without its mark whose other reading is letters, digits and signs of the code page:
// the code page's reading is kept, and UTF-16 named in its byte order. A text whose bytes decide,
// or whose units are mostly pairs of ASCII letters, as a Latin word's are, is no guess.
TEST(TextDecoding, AReadingThatTheBytesLeftOpenIsNamed) {
  const struct {
    const char* name;
    Bytes bytes;
    std::optional<TextEncoding> other;
  } cases[] = {
      {"kana LE", Utf16(W("\u30AB\u30CA"), ByteOrder::kLittle, false), TextEncoding::kUtf16Little},
      {"kana BE", Utf16(W("\u30AB\u30CA"), ByteOrder::kBig, false), TextEncoding::kUtf16Big},
      {"ideographs BE", Utf16(W("\u65E5\u672C"), ByteOrder::kBig, false), TextEncoding::kUtf16Big},
      {"one kana", Utf16(W("\u30DA"), ByteOrder::kLittle, false), TextEncoding::kUtf16Little},
      {"three kana", Utf16(W("\u30EC\u30BA\u30E3"), ByteOrder::kLittle, false),
       TextEncoding::kUtf16Little},
      {"one syllable", Utf16(W("\uD5C5"), ByteOrder::kLittle, false), TextEncoding::kUtf16Little},
      {"two ideographs", Utf16(W("\u50DA\u6B77"), ByteOrder::kLittle, false),
       TextEncoding::kUtf16Little},
      {"hiragana", Utf16(W("\u3058\u3091"), ByteOrder::kLittle, false), TextEncoding::kUtf16Little},
      {"Latin word of the code page", FromText("Z\xFCrich"), std::nullopt},
      {"with its mark", Utf16(W("\u30AB\u30CA"), ByteOrder::kLittle, true), std::nullopt},
      {"UTF-16 by its zero bytes", Utf16(W("Kana \u30AB"), ByteOrder::kLittle, false),
       std::nullopt},
      {"whole UTF-8", FromText("\xE6\x97\xA5\xE6\x9C\xAC"), std::nullopt},
      {"odd length", FromText("Z\xFCrichs"), std::nullopt},
      {"kana and a stray byte", Utf16(W("\u30AB\u30CA"), ByteOrder::kLittle, false) + Bytes{'x'},
       std::nullopt},
      {"kana LE and a line end byte",
       Utf16(W("\u30AB\u30CA"), ByteOrder::kLittle, false) + Bytes{'\n'},
       TextEncoding::kUtf16Little},
      {"Cyrillic BE and a line end byte",
       Utf16(W("\u041C\u0438\u0440\u041C"), ByteOrder::kBig, false) + Bytes{'\r'},
       TextEncoding::kUtf16Big},
      {"plain ASCII", FromText("abcd"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedText decoded = Str_DecodeText(c.bytes);
    EXPECT_EQ(decoded.other_reading, c.other);
    EXPECT_EQ(Str_DescribeGuess(decoded).empty(), !c.other);
  }
  EXPECT_EQ(Str_DescribeGuess(Str_DecodeText(Utf16(W("\u65E5\u672C"), ByteOrder::kBig, false))),
            W("Read as code page 1252, though it may be UTF-16 big-endian without its byte-order "
              "mark: if it is, save it with its mark"));
}

// Text of a code page of two bytes a character, read as such a machine reads it, is no noise,
// though its pairs of bytes are ideographs or Hangul as UTF-16 too.
TEST(TextDecoding, TextOfATwoByteCodePageIsNotTakenForUtf16) {
  const struct {
    const char* name;
    std::string_view bytes;
    WString reading;
  } cases[] = {
      {"Chinese of code page 936", "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4",
       W("\u4E2D\u6587\u6D4B\u8BD5")},
      {"kana of code page 932", "\x82\xD0\x82\xE7\x82\xAA\x82\xC8", W("\u3072\u3089\u304C\u306A")},
      {"with an ideographic comma", "\x93\x8C\x8B\x9E\x81\x41\x83\x5E\x83\x8F\x81\x5B",
       W("\u6771\u4EAC\u3001\u30BF\u30EF\u30FC")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Str_WeighUtf16(AsBytes(c.bytes), c.reading).evidence, Utf16Evidence::kNone);
  }
}

}  // namespace
