#pragma once

#include "base/types.h"

struct InstalledFont {
  WString face_name;
  // Without blanks, and without the style when the reported name ended with it.
  WString full_name;
  WString style;
  WString postscript_name;
  int32_t weight = 0;
  uint8_t pitch_and_family = 0;
  bool italic = false;
  bool style_removed = false;
};

// What is known of a font that is not installed.
enum FontTraits : uint32_t { kFontTraitSymbolic = 2, kFontTraitSerif = 4, kFontTraitFixed = 8 };

// The installed outline fonts, which are enumerated by the first search.
class CFontList {
 public:
  // Another style of the same font when this one is missing; null when the font is.
  const InstalledFont* FindFont(WStringView name, WStringView style);
  // Falls back to a standard family with the same traits.
  const InstalledFont* ResolveFontName(WStringView name, WStringView style, uint32_t traits);

 private:
  std::vector<InstalledFont> fonts_;
  bool built_ = false;
};

// From a font's 'name' table; empty when it has none.
WString App_ReadPostScriptName(ByteSpan table);
