#include "tools-app/settings/font_list.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/win/scoped_gdi.h"

namespace {

constexpr uint16_t kPostScriptNameId = 6;
// GDI takes table tags with their first character in the lowest byte.
constexpr DWORD kNameTable = FourCC("eman");

// The kinds of name record, the most trusted first.
enum class NameKind { kMacintoshRoman, kWindowsUnicode, kUnicode, kWindowsOther };

std::optional<NameKind> KindOf(uint16_t platform, uint16_t encoding) {
  if (platform == 0) return NameKind::kUnicode;
  if (platform == 1 && encoding == 0) return NameKind::kMacintoshRoman;
  if (platform == 3) return encoding == 1 ? NameKind::kWindowsUnicode : NameKind::kWindowsOther;
  return std::nullopt;
}

int CALLBACK CollectFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM list) {
  if ((type & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)) && font->lfFaceName[0] != '@') {
    reinterpret_cast<std::vector<ENUMLOGFONTEXW>*>(list)->push_back(
        *reinterpret_cast<const ENUMLOGFONTEXW*>(font));
  }
  return TRUE;
}

// Each style of the face, or one of each face, once for every character set.
std::vector<ENUMLOGFONTEXW> Enumerate(HDC dc, WStringView face) {
  LOGFONTW wanted = {.lfCharSet = DEFAULT_CHARSET};
  Str_CopyW(wanted.lfFaceName, face);
  std::vector<ENUMLOGFONTEXW> found;
  EnumFontFamiliesExW(dc, &wanted, CollectFont, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

WString PostScriptNameOf(HDC dc, const LOGFONTW& description) {
  const CScopedFont font(CreateFontIndirectW(&description));
  const CScopedSelect selection(dc, font.Get());
  const DWORD size = GetFontData(dc, kNameTable, 0, nullptr, 0);
  if (size == GDI_ERROR) return {};
  Bytes table(size);
  GetFontData(dc, kNameTable, 0, table.data(), size);
  return App_ReadPostScriptName(table);
}

InstalledFont Describe(HDC dc, const ENUMLOGFONTEXW& found) {
  WStringView name = Str_FromBuffer(found.elfFullName);
  const WStringView style = Str_FromBuffer(found.elfStyle);
  const bool ends_with_style = style.size() < name.size() &&
                               Str_EqualsNoCase(name.substr(name.size() - style.size()), style);
  if (ends_with_style) name.remove_suffix(style.size());
  const LOGFONTW& font = found.elfLogFont;
  return {.face_name = font.lfFaceName,
          .full_name = Str_ReplaceAll(name, W(" "), {}),
          .style = Str_ReplaceAll(style, W(" "), {}),
          .postscript_name = PostScriptNameOf(dc, font),
          .weight = font.lfWeight,
          .pitch_and_family = font.lfPitchAndFamily,
          .italic = font.lfItalic != 0,
          .style_removed = ends_with_style};
}

std::vector<InstalledFont> ListInstalledFonts() {
  const CScopedDc dc(CreateCompatibleDC(nullptr));
  std::set<WString> faces;
  for (const ENUMLOGFONTEXW& found : Enumerate(dc.Get(), {}))
    faces.insert(found.elfLogFont.lfFaceName);
  std::vector<InstalledFont> fonts;
  for (const WString& face : faces) {
    std::set<WString> styles;
    for (const ENUMLOGFONTEXW& found : Enumerate(dc.Get(), face)) {
      if (styles.emplace(Str_FromBuffer(found.elfStyle)).second)
        fonts.push_back(Describe(dc.Get(), found));
    }
  }
  std::ranges::stable_sort(fonts, {}, &InstalledFont::full_name);
  return fonts;
}

}  // namespace

WString App_ReadPostScriptName(ByteSpan table) {
  CByteReader records(table);
  records.U16();  // format
  const uint16_t count = records.U16();
  const uint32_t storage = records.U16();
  std::map<NameKind, ByteSpan> names;
  for (uint16_t i = 0; i < count && records.Ok(); ++i) {
    const uint16_t platform = records.U16();
    const std::optional<NameKind> kind = KindOf(platform, records.U16());
    records.U16();  // language
    const uint16_t id = records.U16();
    const uint16_t length = records.U16();
    const ByteSpan text = records.Slice(storage + records.U16(), length).Data();
    if (!records.Ok() || id != kPostScriptNameId || !kind || text.empty()) continue;
    if (*kind < NameKind::kUnicode || !names.contains(*kind)) names[*kind] = text;
  }
  if (names.empty()) return {};
  const auto& [kind, text] = *names.begin();
  return kind == NameKind::kMacintoshRoman ? Str_AnsiToWide(AsText(text))
                                           : Str_FromUtf16Bytes(text, ByteOrder::kBig);
}

const InstalledFont* CFontList::FindFont(WStringView name, WStringView style) {
  if (!std::exchange(built_, true)) fonts_ = ListInstalledFonts();
  const InstalledFont* other_style = nullptr;
  for (const InstalledFont& font : fonts_) {
    if (!Str_EqualsNoCase(font.full_name, name)) continue;
    if (style.empty() ? !font.style_removed
                      : font.style_removed && Str_EqualsNoCase(font.style, style)) {
      return &font;
    }
    other_style = &font;
  }
  const WString wanted = style.empty() ? WString(name) : WString(name) + W("-") + WString(style);
  for (const InstalledFont& font : fonts_) {
    const WStringView own = font.postscript_name;
    if (own.empty() || own.size() != wanted.size()) continue;
    if (Str_EqualsNoCase(own, wanted)) return &font;
    if (Str_EqualsNoCase(own.substr(0, own.find('-')), name)) other_style = &font;
  }
  return other_style;
}

const InstalledFont* CFontList::ResolveFontName(WStringView name, WStringView style,
                                                uint32_t traits) {
  if (const InstalledFont* font = FindFont(name, style)) return font;
  if (traits & kFontTraitSymbolic) return FindFont(W("Symbol"), style);
  if (traits & kFontTraitSerif) return FindFont(W("TimesNewRoman"), style);
  return FindFont(traits & kFontTraitFixed ? W("CourierNew") : W("Arial"), style);
}
