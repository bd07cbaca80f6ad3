#include "base/text/utf16_evidence.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/text/string_util.h"
#include "base/text/unicode.h"

namespace {

// Enough of the other reading to tell its words from noise.
constexpr size_t kSampleSize = 4096;
// The share of odd characters in the other reading above which UTF-16 is sure. Latin text
// that reads as UTF-16 of one script at all is a word or two of letters, which hold none.
constexpr double kOddShare = 0.15;
// The first of the CJK characters that code pages of two bytes a character hold.
constexpr WChar kFirstWideCharacter = 0x2E80;

enum class Script {
  kNone,
  kCommon,
  kGreek,
  kCyrillic,
  kArmenian,
  kHebrew,
  kArabic,
  kIndic,
  kThai,
  kGeorgian,
  kHangul,
  kHan,
};

struct ScriptRange {
  char32_t first;
  char32_t last;
  Script script;
};

// The assigned characters that texts of one script are written in, with the blanks, digits and
// punctuation that each may hold. Kana, bopomofo and ideographs are one script, as Japanese
// writes them together. Anything else is taken for no text: a control, a surrogate without its
// partner, a private or unassigned code point, a presentation form.
constexpr std::array kScripts = {
    ScriptRange{0x0009, 0x000A, Script::kCommon},   ScriptRange{0x000D, 0x000D, Script::kCommon},
    ScriptRange{0x0020, 0x007E, Script::kCommon},   ScriptRange{0x00A0, 0x00FF, Script::kCommon},
    ScriptRange{0x0370, 0x0377, Script::kGreek},    ScriptRange{0x037A, 0x037F, Script::kGreek},
    ScriptRange{0x0384, 0x038A, Script::kGreek},    ScriptRange{0x038C, 0x038C, Script::kGreek},
    ScriptRange{0x038E, 0x03A1, Script::kGreek},    ScriptRange{0x03A3, 0x03FF, Script::kGreek},
    ScriptRange{0x0400, 0x052F, Script::kCyrillic}, ScriptRange{0x0531, 0x0556, Script::kArmenian},
    ScriptRange{0x0559, 0x058A, Script::kArmenian}, ScriptRange{0x0591, 0x05C7, Script::kHebrew},
    ScriptRange{0x05D0, 0x05EA, Script::kHebrew},   ScriptRange{0x05F0, 0x05F4, Script::kHebrew},
    ScriptRange{0x0600, 0x06FF, Script::kArabic},   ScriptRange{0x0900, 0x0DFF, Script::kIndic},
    ScriptRange{0x0E01, 0x0E3A, Script::kThai},     ScriptRange{0x0E3F, 0x0E5B, Script::kThai},
    ScriptRange{0x10A0, 0x10FF, Script::kGeorgian}, ScriptRange{0x1100, 0x11FF, Script::kHangul},
    ScriptRange{0x2010, 0x2027, Script::kCommon},   ScriptRange{0x2030, 0x205E, Script::kCommon},
    ScriptRange{0x3000, 0x303F, Script::kCommon},   ScriptRange{0x3041, 0x3096, Script::kHan},
    ScriptRange{0x3099, 0x30FF, Script::kHan},      ScriptRange{0x3105, 0x312F, Script::kHan},
    ScriptRange{0x3131, 0x318E, Script::kHangul},   ScriptRange{0x3400, 0x4DBF, Script::kHan},
    ScriptRange{0x4E00, 0x9FFF, Script::kHan},      ScriptRange{0xAC00, 0xD7A3, Script::kHangul},
    ScriptRange{0xFF01, 0xFF60, Script::kCommon},   ScriptRange{0xFF61, 0xFF9F, Script::kHan},
    ScriptRange{0xFFA0, 0xFFDC, Script::kHangul},   ScriptRange{0xFFE0, 0xFFEE, Script::kCommon},
    ScriptRange{0x1F300, 0x1FAFF, Script::kCommon}, ScriptRange{0x20000, 0x3134F, Script::kHan},
};

Script ScriptOf(char32_t c) {
  const auto found = std::ranges::find_if(
      kScripts, [c](const ScriptRange& range) { return c >= range.first && c <= range.last; });
  return found == kScripts.end() ? Script::kNone : found->script;
}

// The one script of the units read in this byte order, or nothing when a unit is no character of
// a text or the units are of more than one.
std::optional<Script> ScriptAsUtf16(ByteSpan bytes, ByteOrder order) {
  const WString text = Str_FromUtf16Bytes(bytes, order);
  Script found = Script::kCommon;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = Str_NextCodePoint(text, &i);
    const Script script = ScriptOf(c);
    if (script == Script::kNone) return std::nullopt;
    if (script == Script::kCommon) continue;
    if (found != Script::kCommon && found != script) return std::nullopt;
    found = script;
  }
  if (found == Script::kCommon) return std::nullopt;
  return found;
}

bool IsUpper(WChar c) { return Str_ToLower(WStringView(&c, 1))[0] != c; }
bool IsLower(WChar c) { return Str_ToUpper(WStringView(&c, 1))[0] != c || c == 0xDF; }

bool IsLetter(WChar c) {
  // Scripts without cases, and the halves of characters beyond the first plane.
  const bool uncased = (c >= 0x0590 && c < 0x0700) || (c >= 0x0900 && c < 0x0E80) ||
                       (c >= 0x3040 && c < 0xA000) || (c >= 0xAC00 && c < 0xE000) || c == 0xAA ||
                       c == 0xBA;
  return uncased || IsUpper(c) || IsLower(c);
}

bool IsCased(WChar c) { return IsUpper(c) || IsLower(c); }

bool IsBlank(WChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The punctuation of running text, with that of Chinese, Japanese and Korean, in their full widths
// too; the rest of the signs are seldom in a text of words.
bool IsPlainPunctuation(WChar c) {
  constexpr WStringView kPlain =
      W(".,;:!?'\"()-/&%\u00AB\u00BB\u2013\u2014\u2018\u2019\u201C\u201D\u201E\u2026");
  const bool wide = (c >= 0x3000 && c < 0x3040) || (c >= 0xFF01 && c < 0xFF66 && !IsLetter(c));
  return wide || kPlain.find(c) != WStringView::npos;
}

// What no text of the code page or UTF-8 holds: a control, or a byte that did not decode.
bool IsImpossible(WChar c) {
  return c == kReplacementCharacter || (c < ' ' && !IsBlank(c)) || (c >= 0x7F && c < 0xA0);
}

// A character that a text of words seldom holds where it stands. Digits and punctuation stand
// between ideographs without a blank, but seldom between letters of a script with cases.
bool IsOdd(WStringView text, size_t i) {
  const WChar c = text[i];
  const WChar before = i > 0 ? text[i - 1] : ' ';
  const WChar after = i + 1 < text.size() ? text[i + 1] : ' ';
  if (IsImpossible(c)) return true;
  if (IsBlank(c)) return false;
  const bool inside_word = IsCased(before) && IsCased(after);
  if (Str_IsDigit(c)) return inside_word;
  if (IsLetter(c)) return IsUpper(c) && IsLower(before);
  if (!IsPlainPunctuation(c)) return true;
  return inside_word && c != '\'' && c != '-' && c != '.';
}

size_t AsciiPairs(ByteSpan bytes) {
  const auto printable = [](uint8_t byte) { return byte >= ' ' && byte < 0x7F; };
  size_t pairs = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    pairs += printable(bytes[i]) && printable(bytes[i + 1]);
  return pairs;
}

}  // namespace

Utf16Weighing Str_WeighUtf16(ByteSpan bytes, WStringView other_reading) {
  // A line end of one byte past the last unit, as a tool that writes bytes adds one, leaves UTF-16
  // possible, but no more than that. Any other odd byte makes the text no UTF-16.
  if (bytes.size() % 2 && (bytes.back() == '\n' || bytes.back() == '\r')) {
    Utf16Weighing weighing = Str_WeighUtf16(bytes.first(bytes.size() - 1), other_reading);
    if (weighing.evidence == Utf16Evidence::kDecisive) weighing.evidence = Utf16Evidence::kPossible;
    return weighing;
  }
  Utf16Weighing weighing;
  if (bytes.size() < 2 || bytes.size() % 2) return weighing;
  const std::optional<Script> little = ScriptAsUtf16(bytes, ByteOrder::kLittle);
  const std::optional<Script> big = ScriptAsUtf16(bytes, ByteOrder::kBig);
  if (!little && !big) return weighing;
  weighing.order = little ? ByteOrder::kLittle : ByteOrder::kBig;
  const WStringView sample = other_reading.substr(0, kSampleSize);
  size_t odd = 0, impossible = 0, line = 1;
  for (size_t i = 0; i < sample.size(); ++i) {
    impossible += IsImpossible(sample[i]);
    if (IsOdd(sample, i)) {
      ++odd;
      if (weighing.odd_lines.empty() || weighing.odd_lines.back() != line)
        weighing.odd_lines.push_back(line);
    }
    if (sample[i] == '\r' || (sample[i] == '\n' && (i == 0 || sample[i - 1] != '\r'))) ++line;
  }
  // Units of two printable ASCII bytes are what a text of the code page is made of: where they
  // are most of the units, and nothing in the other reading makes UTF-16 sure, the text is of
  // the code page, whatever script its pairs are.
  const bool mostly_ascii = AsciiPairs(bytes) * 2 > bytes.size() / 2;
  // A reading without noise is a text of its own, and the units of one script another: the bytes
  // do not decide between them. But a code page of two bytes a character reads its ideographs,
  // kana and Hangul from pairs that always read as such in UTF-16 too.
  if (odd == 0) {
    if (mostly_ascii) return weighing;
    const bool wide_reading =
        std::ranges::any_of(sample, [](WChar c) { return c >= kFirstWideCharacter; });
    if (!wide_reading) weighing.evidence = Utf16Evidence::kPossible;
    return weighing;
  }
  const bool one_order = !little || !big;
  const bool sure =
      one_order && bytes.size() >= 4 && impossible > 0 && odd >= kOddShare * sample.size();
  if (!sure && mostly_ascii) return {};
  weighing.evidence = sure ? Utf16Evidence::kDecisive : Utf16Evidence::kPossible;
  return weighing;
}
