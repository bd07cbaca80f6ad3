#include "base/text/text_decoding.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/text/utf16_evidence.h"

namespace {

// Enough of a text to tell by its zero bytes which half of each unit its ASCII characters fill.
constexpr size_t kSampleSize = 4096;

// Counts lines as the readers of options and lists do.
class CLineCounter {
 public:
  // Called for each unit of the decoded text in turn.
  void Step(WChar unit) {
    if (unit == '\n' && previous_ != '\r') ++line_;
    if (unit == '\r') ++line_;
    previous_ = unit;
  }
  size_t Line() const { return line_; }

 private:
  size_t line_ = 1;
  WChar previous_ = 0;
};

void AddLine(std::vector<size_t>* lines, size_t line) {
  if (lines->empty() || lines->back() != line) lines->push_back(line);
}

bool IsBlankOrLineEnd(uint8_t byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// Zeros in the high halves of many units, and few in the low ones: the ASCII letters, blanks and
// line ends of UTF-16. Text of another script has them in its blanks and line ends alone, each
// beside its zero. A stray zero byte in a text of bytes is not enough.
std::optional<ByteOrder> Utf16ByZeros(ByteSpan bytes) {
  constexpr size_t kUnitsPerZero = 8;
  const ByteSpan sample = bytes.first(std::min(bytes.size(), kSampleSize) & ~size_t{1});
  constexpr size_t kBytesPerOther = 4;
  size_t even = 0, odd = 0, others = 0;
  bool odd_beside_blanks = true, even_beside_blanks = true;
  for (size_t i = 0; i < sample.size(); ++i) {
    if (sample[i] != 0) {
      others += sample[i] >= 0x80 || (sample[i] < ' ' && !IsBlankOrLineEnd(sample[i]));
      continue;
    }
    (i % 2 ? odd : even) += 1;
    (i % 2 ? odd_beside_blanks : even_beside_blanks) &= IsBlankOrLineEnd(sample[i ^ 1]);
  }
  const size_t enough = std::max<size_t>(2, sample.size() / 2 / kUnitsPerZero);
  // Blanks alone tell UTF-16 where the other bytes are no ASCII text.
  const bool other_script = others * kBytesPerOther >= sample.size();
  if (odd > 2 * even && (odd >= enough || (odd > 0 && odd_beside_blanks && other_script)))
    return ByteOrder::kLittle;
  if (even > 2 * odd && (even >= enough || (even > 0 && even_beside_blanks && other_script)))
    return ByteOrder::kBig;
  return std::nullopt;
}

void DecodeUtf32(ByteSpan bytes, ByteOrder order, DecodedText* decoded) {
  CLineCounter lines;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    const ByteSpan unit = bytes.subspan(i, 4);
    const char32_t value =
        order == ByteOrder::kLittle
            ? unit[0] | unit[1] << 8 | unit[2] << 16 | static_cast<char32_t>(unit[3]) << 24
            : unit[3] | unit[2] << 8 | unit[1] << 16 | static_cast<char32_t>(unit[0]) << 24;
    const bool valid = value < 0x110000 && !(value >= 0xD800 && value < 0xE000);
    if (value < 0x10000) lines.Step(static_cast<WChar>(value));
    if (!valid) AddLine(&decoded->undecodable_lines, lines.Line());
    Str_AppendCodePoint(&decoded->text, valid ? value : kReplacementCharacter);
  }
  if (bytes.size() % 4) {
    decoded->text += kReplacementCharacter;
    AddLine(&decoded->undecodable_lines, lines.Line());
  }
}

void DecodeUtf16(ByteSpan bytes, ByteOrder order, DecodedText* decoded) {
  decoded->text = Str_FromUtf16Bytes(bytes, order);
  // The marks of files joined into one.
  std::erase(decoded->text, kByteOrderMark);
  CLineCounter lines;
  WString& text = decoded->text;
  for (size_t i = 0; i < text.size(); ++i) {
    lines.Step(text[i]);
    if (Str_IsHighSurrogate(text[i]) && i + 1 < text.size() && Str_IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (Str_IsHighSurrogate(text[i]) || Str_IsLowSurrogate(text[i])) {
      text[i] = kReplacementCharacter;
      AddLine(&decoded->undecodable_lines, lines.Line());
    }
  }
  if (bytes.size() % 2) {
    text += kReplacementCharacter;
    AddLine(&decoded->undecodable_lines, lines.Line());
  }
}

// A mark inside a text is that of a file joined to it, and no character of the text.
std::string WithoutMarks(std::string_view bytes) {
  std::string kept;
  for (size_t start = 0; start <= bytes.size();) {
    const size_t mark = std::min(bytes.find(kUtf8Mark, start), bytes.size());
    kept += bytes.substr(start, mark - start);
    start = mark + kUtf8Mark.size();
  }
  return kept;
}

// One line's bytes, or nothing when they do not decode.
std::optional<WString> DecodeLine(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) {
    const std::string unmarked = WithoutMarks(bytes);
    WString line = Str_Utf8ToUtf16(unmarked);
    if (Str_ToUtf8(line) != unmarked) return std::nullopt;
    return line;
  }
  std::optional<WString> line = Str_AnsiToWideStrict(bytes);
  // A control of C1 is no character that a code page's text means: the byte is one that the code
  // page leaves undefined.
  if (line && std::ranges::any_of(*line, [](WChar unit) { return unit >= 0x80 && unit < 0xA0; }))
    return std::nullopt;
  return line;
}

bool IsControl(WChar unit) {
  return unit < ' ' && unit != '\t' && unit != '\f' && unit != '\r' && unit != '\n';
}

// Line by line, so that a byte that does not decode is kept to its line.
void DecodeBytes(std::string_view bytes, DecodedText* decoded) {
  size_t line = 1;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    std::string_view piece = bytes.substr(start, end - start);
    // Files joined into one keep the mark of each, which is no character of the text.
    if (decoded->encoding == TextEncoding::kUtf8 && piece.starts_with(kUtf8Mark))
      piece.remove_prefix(kUtf8Mark.size());
    std::optional<WString> text = DecodeLine(piece, decoded->encoding);
    if (!text) {
      AddLine(&decoded->undecodable_lines, line);
      text =
          decoded->encoding == TextEncoding::kUtf8 ? Str_Utf8ToUtf16(piece) : Str_AnsiToWide(piece);
      for (WChar& unit : *text) {
        const bool is_c1 =
            decoded->encoding == TextEncoding::kCodePage && unit >= 0x80 && unit < 0xA0;
        if (is_c1 || Str_IsHighSurrogate(unit) || Str_IsLowSurrogate(unit))
          unit = kReplacementCharacter;
      }
    }
    if (std::ranges::any_of(*text, IsControl)) AddLine(&decoded->control_lines, line);
    decoded->text += *text;
    start = end;
    if (start == bytes.size()) break;
    const bool pair = bytes.substr(start).starts_with("\r\n");
    decoded->text += Str_FromLatin1(bytes.substr(start, pair ? 2 : 1));
    start += pair ? 2 : 1;
    ++line;
  }
}

// More sequences of two to four bytes that decode than bytes that do not: a UTF-8 text with a
// stray byte of the code page, whose line is named.
bool IsUtf8(std::string_view bytes) {
  size_t sequences = 0, strays = 0;
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    const std::string_view piece = bytes.substr(i, length);
    if (length > 1 && piece.size() == length &&
        (piece == kUtf8Mark || Str_ToUtf8(Str_Utf8ToUtf16(piece)) == piece)) {
      ++sequences;
      i += length;
    } else {
      strays += length != 1;
      ++i;
    }
  }
  return sequences > strays;
}

}  // namespace

DecodedText Str_DecodeText(ByteSpan bytes) {
  DecodedText decoded;
  const std::string_view text = AsText(bytes);
  if (text.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
      text.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
    decoded.has_mark = true;
    const ByteOrder order = text[0] == '\xFF' ? ByteOrder::kLittle : ByteOrder::kBig;
    decoded.encoding =
        order == ByteOrder::kLittle ? TextEncoding::kUtf32Little : TextEncoding::kUtf32Big;
    DecodeUtf32(bytes.subspan(4), order, &decoded);
    return decoded;
  }
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    decoded.has_mark = true;
    const ByteOrder order = text[0] == '\xFF' ? ByteOrder::kLittle : ByteOrder::kBig;
    decoded.encoding =
        order == ByteOrder::kLittle ? TextEncoding::kUtf16Little : TextEncoding::kUtf16Big;
    DecodeUtf16(bytes.subspan(2), order, &decoded);
    return decoded;
  }
  if (const std::optional<ByteOrder> order = Utf16ByZeros(bytes)) {
    decoded.encoding =
        *order == ByteOrder::kLittle ? TextEncoding::kUtf16Little : TextEncoding::kUtf16Big;
    DecodeUtf16(bytes, *order, &decoded);
    return decoded;
  }
  decoded.has_mark = text.starts_with(kUtf8Mark);
  const std::string_view body = decoded.has_mark ? text.substr(kUtf8Mark.size()) : text;
  // Most editors write UTF-8 without a mark, and text of the code page is seldom UTF-8 by chance;
  // plain ASCII is the same either way.
  const bool is_ascii =
      std::ranges::all_of(body, [](char byte) { return static_cast<uint8_t>(byte) < 0x80; });
  decoded.encoding = decoded.has_mark || (!is_ascii && IsUtf8(body)) ? TextEncoding::kUtf8
                                                                     : TextEncoding::kCodePage;
  DecodeBytes(body, &decoded);
  // Printable ASCII is never taken for UTF-16, though pairs of its letters are ideographs; nor is
  // UTF-8 that decodes whole, though short texts of it read as ideographs or Hangul too.
  const bool is_plain_ascii = is_ascii && decoded.control_lines.empty();
  const bool is_whole_utf8 = decoded.encoding == TextEncoding::kUtf8 &&
                             decoded.undecodable_lines.empty() && decoded.control_lines.empty();
  if (!decoded.has_mark && !is_plain_ascii && !is_whole_utf8) {
    Utf16Weighing weighing = Str_WeighUtf16(bytes, decoded.text);
    if (weighing.evidence == Utf16Evidence::kDecisive) {
      decoded = DecodedText();
      decoded.encoding = weighing.order == ByteOrder::kLittle ? TextEncoding::kUtf16Little
                                                              : TextEncoding::kUtf16Big;
      DecodeUtf16(bytes, weighing.order, &decoded);
    } else if (weighing.evidence == Utf16Evidence::kPossible) {
      decoded.utf16_lines = std::move(weighing.odd_lines);
      decoded.other_reading = weighing.order == ByteOrder::kLittle ? TextEncoding::kUtf16Little
                                                                   : TextEncoding::kUtf16Big;
    }
  }
  return decoded;
}

bool Str_IsPdfFile(ByteSpan bytes) {
  constexpr size_t kHeaderWindow = 1024;
  constexpr std::string_view kSignature = "%PDF-";
  const std::string_view text = AsText(bytes);
  for (size_t at = text.find(kSignature); at != text.npos && at < kHeaderWindow;
       at = text.find(kSignature, at + 1)) {
    const std::string_view version = text.substr(at + kSignature.size(), 3);
    if (version.size() < 3 || !Str_IsDigit(version[0]) || version[1] != '.' ||
        !Str_IsDigit(version[2]))
      continue;
    const std::string_view rest = text.substr(at);
    if (rest.find("endobj") != rest.npos) return true;
  }
  return false;
}

WString Str_EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8:
      return W("UTF-8");
    case TextEncoding::kUtf16Little:
    case TextEncoding::kUtf16Big:
      return W("UTF-16");
    case TextEncoding::kUtf32Little:
    case TextEncoding::kUtf32Big:
      return W("UTF-32");
    case TextEncoding::kCodePage:
      break;
  }
  return Str_Format(W("code page %d"), Str_AnsiCodePage());
}

WString Str_ReadingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf16Little:
    case TextEncoding::kUtf32Little:
      return Str_EncodingName(encoding) + W(" little-endian");
    case TextEncoding::kUtf16Big:
    case TextEncoding::kUtf32Big:
      return Str_EncodingName(encoding) + W(" big-endian");
    default:
      return Str_EncodingName(encoding);
  }
}

WString Str_DescribeGuess(const DecodedText& decoded, WStringView format) {
  if (!decoded.other_reading) return {};
  return Str_Format(format, Str_ReadingName(decoded.encoding),
                    Str_ReadingName(*decoded.other_reading));
}
