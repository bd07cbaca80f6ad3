#include "base/text/unicode.h"

#include <bit>

#include "base/byte_writer.h"

namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

void AppendUtf8(std::string* text, char32_t c) {
  const int trailing = (c >= 0x80) + (c >= 0x800) + (c >= kFirstSupplementary);
  const unsigned lead = trailing == 0 ? 0 : 0xFF80 >> trailing;
  *text += static_cast<char>(lead | c >> 6 * trailing);
  for (int i = trailing - 1; i >= 0; --i) *text += static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
}

// Surrogates that were encoded one by one are let through, and so pair up again.
char32_t TakeUtf8(std::string_view text, size_t* index) {
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, kFirstSupplementary};
  const auto lead = static_cast<uint8_t>(text[(*index)++]);
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacementCharacter;
  char32_t c = lead & 0x7F >> length;
  for (int i = 1; i < length; ++i) {
    if (*index == text.size() || (text[*index] & 0xC0) != 0x80) return kReplacementCharacter;
    c = c << 6 | (text[(*index)++] & 0x3F);
  }
  return c < kShortest[length] ? kReplacementCharacter : c;
}

}  // namespace

char32_t Str_NextCodePoint(WStringView text, size_t* index) {
  const char32_t unit = text[(*index)++];
  if (!Str_IsHighSurrogate(unit) || *index == text.size() || !Str_IsLowSurrogate(text[*index])) {
    return unit;
  }
  return kFirstSupplementary + ((unit & 0x3FF) << 10 | (text[(*index)++] & 0x3FF));
}

void Str_AppendCodePoint(WString* text, char32_t code_point) {
  if (code_point > kLastCodePoint) code_point = kReplacementCharacter;
  if (code_point >= kFirstSupplementary) {
    *text += static_cast<WChar>(0xD800 + ((code_point - kFirstSupplementary) >> 10));
    code_point = 0xDC00 + (code_point & 0x3FF);
  }
  *text += static_cast<WChar>(code_point);
}

std::string Str_ToUtf8(WStringView text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t c = Str_NextCodePoint(text, &i);
    const bool is_lone = Str_IsHighSurrogate(c) || Str_IsLowSurrogate(c);
    AppendUtf8(&result, is_lone ? kReplacementCharacter : c);
  }
  return result;
}

std::string Str_Utf16ToUtf8(WStringView text) {
  if (text.empty() || text.front() == kByteOrderMark) return Str_ToUtf8(text);
  return std::string(kUtf8Mark) + Str_ToUtf8(text);
}

WString Str_Utf8ToUtf16(std::string_view text) {
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  WString result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) Str_AppendCodePoint(&result, TakeUtf8(text, &i));
  return result;
}

Bytes Str_ToUtf16Bytes(WStringView text, ByteOrder order) {
  Bytes bytes;
  bytes.reserve(text.size() * 2);
  CByteWriter writer(&bytes, order);
  for (const WChar unit : text) writer.U16(unit);
  return bytes;
}

WString Str_FromUtf16Bytes(ByteSpan bytes, ByteOrder order) {
  WString text(bytes.size() / 2, 0);
  CByteReader reader(bytes, order);
  for (WChar& unit : text) unit = reader.U16();
  return text;
}

WString Str_FromLatin1(std::string_view text) {
  const ByteSpan bytes = AsBytes(text);
  return {bytes.begin(), bytes.end()};
}

std::string Str_ToLatin1(WStringView text) {
  std::string result;
  for (const WChar unit : text) result += unit > 0xFF ? '?' : static_cast<char>(unit);
  return result;
}
