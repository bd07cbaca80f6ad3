#include "pdf/fonts/codes/glyph_names.h"

#include <algorithm>
#include <charconv>

#include "base/text/unicode.h"

namespace {

struct ListedGlyph {
  const char* name;
  uint16_t character;
};

#include "pdf/fonts/codes/tables/glyph_names.inc"

constexpr std::string_view kUnitPrefix = "uni";
constexpr size_t kUnitDigits = 4;
constexpr size_t kMaxDigits = 6;
constexpr char32_t kLastCharacter = 0x10FFFF;

std::optional<char32_t> ParseHex(std::string_view digits) {
  uint32_t value = 0;
  const char* end = digits.data() + digits.size();
  if (digits.size() < kUnitDigits || digits.size() > kMaxDigits ||
      std::from_chars(digits.data(), end, value, 16).ptr != end || value > kLastCharacter) {
    return std::nullopt;
  }
  return value;
}

std::string_view WithoutSuffix(std::string_view name) { return name.substr(0, name.find('.')); }

bool AppendComponent(std::string_view name, WString* text) {
  if (const auto character = Font_GlyphNameToCode(name)) {
    Str_AppendCodePoint(text, *character);
    return true;
  }
  if (!name.starts_with(kUnitPrefix)) return false;
  for (size_t i = kUnitPrefix.size(); i < name.size(); i += kUnitDigits) {
    const auto unit = ParseHex(name.substr(i, kUnitDigits));
    if (!unit) return false;
    text->push_back(static_cast<WChar>(*unit));
  }
  return true;
}

}  // namespace

std::optional<char32_t> Font_GlyphNameToCode(std::string_view name) {
  name = WithoutSuffix(name);
  const auto listed = std::ranges::lower_bound(
      kGlyphList, name, {}, [](const ListedGlyph& glyph) { return std::string_view(glyph.name); });
  if (listed != std::end(kGlyphList) && listed->name == name) return listed->character;
  if (name.starts_with(kUnitPrefix) && name.size() == kUnitPrefix.size() + kUnitDigits) {
    return ParseHex(name.substr(kUnitPrefix.size()));
  }
  return name.starts_with('u') ? ParseHex(name.substr(1)) : std::nullopt;
}

WString Font_GlyphNameToText(std::string_view name) {
  WString text;
  for (name = WithoutSuffix(name); !name.empty();) {
    const std::string_view component = name.substr(0, name.find('_'));
    if (!AppendComponent(component, &text)) return {};
    name.remove_prefix(std::min(name.size(), component.size() + 1));
  }
  return text;
}

std::span<const std::string_view> CffStandardStrings() { return kCffStrings; }

std::span<const std::string_view> Font_MacintoshGlyphNames() { return kMacintoshNames; }
