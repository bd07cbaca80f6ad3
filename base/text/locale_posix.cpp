#include <clocale>
#include <cwctype>

#include "base/text/string_util.h"
#include "base/text/unicode.h"

namespace {

// Code page 1252 differs from Latin-1 only in these bytes.
constexpr uint8_t kFirstSpecial = 0x80;
constexpr WStringView kSpecials =
    u"\u20AC\x81\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\x8D\u017D\x8F"
    u"\x90\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\x9D\u017E\u0178";

WString MapCase(WStringView text, wint_t (*map)(wint_t, locale_t)) {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  WString result(text);
  for (WChar& unit : result) unit = static_cast<WChar>(map(unit, locale));
  return result;
}

}  // namespace

WString Str_AnsiToWide(std::string_view text, uint32_t code_page) {
  if (code_page == kCodePageUtf8) return Str_Utf8ToUtf16(text);
  WString wide = Str_FromLatin1(text);
  for (WChar& unit : wide) {
    if (const size_t index = unit - kFirstSpecial; index < kSpecials.size())
      unit = kSpecials[index];
  }
  return wide;
}

std::optional<WString> Str_AnsiToWideStrict(std::string_view text, uint32_t code_page) {
  if (code_page == kCodePageUtf8) {
    WString wide = Str_Utf8ToUtf16(text);
    if (Str_ToUtf8(wide) != text) return std::nullopt;
    return wide;
  }
  // The bytes that code page 1252 leaves undefined stand for themselves in the table.
  WString wide = Str_AnsiToWide(text, code_page);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte >= kFirstSpecial && byte < kFirstSpecial + kSpecials.size() && wide[i] == byte)
      return std::nullopt;
  }
  return wide;
}

uint32_t Str_AnsiCodePage() { return 1252; }

std::string Str_WideToAnsi(WStringView text, uint32_t code_page) {
  if (code_page == kCodePageUtf8) return Str_ToUtf8(text);
  WString mapped(text);
  for (WChar& unit : mapped) {
    const size_t index = kSpecials.find(unit);
    if (index != WStringView::npos) unit = static_cast<WChar>(kFirstSpecial + index);
  }
  return Str_ToLatin1(mapped);
}

WString Str_ToLower(WStringView text) { return MapCase(text, towlower_l); }

WString Str_ToUpper(WStringView text) { return MapCase(text, towupper_l); }
