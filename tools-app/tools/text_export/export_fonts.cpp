#include "tools-app/tools/text_export/export_fonts.h"

#include "base/text/string_util.h"
#include "tools-app/settings/font_list.h"
#include "tools-app/tools/text_export/layout/run_style.h"

namespace {

constexpr int kNormalWeight = 400;
constexpr double kLeastAscent = 0.1;
constexpr WStringView kMyungjo = W("Adobe Myungjo Std Acro M");

constexpr std::pair<WStringView, WStringView> kSubstitutions[] = {
    {W("ArialMT"), W("Arial")},
    {W("SymbolMT"), W("Symbol")},
    {W("Wingdings-Regular"), W("Wingdings")},
    {W("Wingdings Regular"), W("Wingdings")},
    {W("Univers-CondensedBold"), W("Univers Condensed")},
    {W("Univers-CondensedLight"), W("Univers Condensed")},
    {W("HYGoThic-Medium"), kMyungjo},
    {W("HYSMyeongJo-Medium"), kMyungjo},
    {W("HeiseiKakuGo-W5"), kMyungjo},
    {W("HeiseiKakuGo-W5,Italic"), kMyungjo},
    {W("HeiseiMin-W3"), kMyungjo},
    {W("HeiseiMin-W3,Bold"), kMyungjo},
    {W("HeiseiMin-W3,BoldItalic"), kMyungjo},
};

constexpr std::pair<WStringView, uint32_t> kStyleWords[] = {
    {W("BOLD"), kRunBold},     {W("HEAVY"), kRunBold},     {W("ЖИРН"), kRunBold},
    {W("ЖЫРН"), kRunBold},     {W("OBLIQUE"), kRunItalic}, {W("ITALIC"), kRunItalic},
    {W("КУРСИВ"), kRunItalic},
};

constexpr std::pair<uint32_t, uint32_t> kStyleOfFlag[] = {{kTextFontAllCaps, kRunAllCaps},
                                                          {kTextFontSmallCaps, kRunSmallCaps},
                                                          {kTextFontForceBold, kRunBold},
                                                          {kTextFontItalic, kRunItalic}};

WStringView LookupName(WStringView name) {
  for (const auto& [known, substitute] : kSubstitutions) {
    if (Str_EqualsNoCase(name, known)) return substitute;
  }
  return name;
}

uint32_t ReadStyle(uint32_t descriptor_flags, WStringView full_name) {
  uint32_t style = 0;
  for (const auto& [flag, bit] : kStyleOfFlag) {
    if (descriptor_flags & flag) style |= bit;
  }
  for (const auto& [word, bit] : kStyleWords) {
    if (Str_FindNoCase(full_name, word) != WStringView::npos) style |= bit;
  }
  return style;
}

}  // namespace

ExportFont Tool_ChooseExportFont(CPdfEditDocument* document, uint32_t index, CFontList* installed) {
  ExportFont font;
  TextFontInfoRecord info;
  if (Err_Failed(PDFE_GetTextFontInfo(document, index, &info))) return font;
  const double ratio = std::abs(info.ascent) / (std::abs(info.ascent) + std::abs(info.descent));
  // A font that states no descent would stand higher than its neighbours in the line.
  if (ratio >= kLeastAscent && ratio < 1) font.ascent_ratio = ratio;
  font.space_ratio = info.space_width / 1000;
  if (!installed) return font;

  WString name;
  WString style;
  PDFE_GetTextFontName(document, index, &name);
  PDFE_GetTextFontFamily(document, index, &style);
  font.style_flags = ReadStyle(info.flags, name + W(" ") + style);
  uint32_t traits = 0;
  if (info.flags & kTextFontSerif) traits |= kFontTraitSerif;
  if (info.flags & kTextFontFixedPitch) traits |= kFontTraitFixed;
  if (const InstalledFont* found = installed->ResolveFontName(LookupName(name), style, traits)) {
    font.name = found->face_name;
    if (found->weight > kNormalWeight) font.style_flags |= kRunBold;
    if (found->italic) font.style_flags |= kRunItalic;
  } else if (traits != 0) {
    font.name = traits & kFontTraitFixed ? W("Courier New") : W("Times New Roman");
  }
  return font;
}
