#pragma once

// How text looks. Lengths are points and colours 0x00BBGGRR.

#include <memory>

#include "pdf/writer/pdfw_types.h"

class CNamedEntryNode;
class CSettingsTree;

// A text style's share in a font item.
using CItemRef = std::shared_ptr<CNamedEntryNode>;

struct CFontSpec {
  int32_t weight = 0;
  bool italic = false;
  WString name;

  bool operator==(const CFontSpec&) const = default;
};

enum class TextAlign : int32_t {
  kLeft = 0,
  kCenter = 1,
  kRight = 2,
  kJustify = 3,
  kFullJustify = 7
};

struct TextStyleValues {
  double size = 0;
  TextAlign align = TextAlign::kLeft;
  PdfwLineBreakMode new_line_mode = PdfwLineBreakMode::kParagraph;
  double char_space = 0;
  double word_space = 0;
  double line_space = 0;  // as for Tool_ResolveSize, of the line height
  double line_width = 0;
  double scale = 0;  // percent
  double paragraph_indent = 0;
  double paragraph_space = 0;
  PdfwRenderMode rendering_mode = PdfwRenderMode::kFill;
  uint32_t color = 0;
  bool detect_urls = false;

  bool operator==(const TextStyleValues&) const = default;
};

// Copies share the font item.
struct CTextStyle : TextStyleValues {
  CItemRef font;

  // True too when this style has no font.
  bool SameFont(const CTextStyle& other) const;
  bool operator==(const CTextStyle& other) const {
    return TextStyleValues::operator==(other) && SameFont(other);
  }
};

enum class TextLabelType : int32_t { kLine, kText };

// What separates one text file from the next.
struct CTextLabelSettings {
  bool enable = false;
  TextLabelType type = TextLabelType::kLine;
  TextAlign align = TextAlign::kLeft;
  double indent = 0;
  double space = 0;  // coded like a line spacing
  CTextStyle style;
  CFontSpec font;
  double line_width = 0;
  uint32_t line_color = 0;
  WString text;  // may hold macros

  bool operator==(const CTextLabelSettings&) const = default;
};

// How many documents a conversion makes.
enum class ConversionMode : int32_t { kAllToOne, kOneToOne, kOneFileToOne };

struct CTextFormatSettings {
  ConversionMode mode = ConversionMode::kAllToOne;
  int32_t column_count = 0;
  double column_space = 0;
  bool column_line = false;
  CFontSpec font;
  CTextStyle style;
  CTextLabelSettings label;

  bool operator==(const CTextFormatSettings&) const = default;
};

// The font item of a style is neither loaded nor saved.
void Set_LoadTextFormat(CTextStyle* style, const CSettingsTree& settings);
void Set_SaveTextFormat(const CTextStyle& style, CSettingsTree& settings);
void Set_LoadFont(CFontSpec* font, const CSettingsTree& settings);
void Set_SaveFont(const CFontSpec& font, CSettingsTree& settings);
void Set_LoadTextTag(CTextLabelSettings* label, const CSettingsTree& settings);
void Set_SaveTextTag(const CTextLabelSettings& label, CSettingsTree& settings);
void Set_LoadTextConversion(CTextFormatSettings* format, const CSettingsTree& settings);
void Set_SaveTextConversion(const CTextFormatSettings& format, CSettingsTree& settings);
